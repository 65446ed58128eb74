#include "platform/quoted_text.h"

#include <gtest/gtest.h>

namespace {

using platform::QuotedInput;

struct QuoteCase {
    std::string_view input;
    std::string_view quoted;
};

TEST(QuotedInput, EscapesWhatATerminalWouldActOn)
{
    const QuoteCase cases[] = {
        { "Nf3", "\"Nf3\"" },
        { "Lőrinc", "\"Lőrinc\"" },
        { "a\nb\r\tc", "\"a\\nb\\r\\tc\"" },
        { "\x1b"
          "c",
            "\"\\x1bc\"" }, // ESC c resets a terminal
        { std::string_view("a\0b", 3), "\"a\\x00b\"" },
        { "\x7f", "\"\\x7f\"" },
        { "\xC2\x9B"
          "2J",
            "\"\\u009b2J\"" }, // C1 CSI
        { "say \"hi\" \\", "\"say \\\"hi\\\" \\\\\"" },
        { "x\xFFy\xC3", "\"x\\xffy\\xc3\"" }, // not UTF-8
        { "", "\"\"" },
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(QuotedInput(c.input), c.quoted) << c.quoted;
}

TEST(QuotedInput, CutsLongInputToOneShortLine)
{
    const std::string huge(10u << 20, 'e');
    const std::string quoted = QuotedInput(huge);
    EXPECT_EQ(quoted, "\"" + std::string(60, 'e') + "…\"");
    // Exactly the limit is not cut; characters count, not bytes.
    EXPECT_EQ(QuotedInput(std::string(60, 'e')), "\"" + std::string(60, 'e') + "\"");
    std::string accents;
    for (int i = 0; i < 61; ++i)
        accents += "ő";
    EXPECT_EQ(QuotedInput(accents, 60), "\"" + accents.substr(0, 120) + "…\"");
    // Escapes count as the characters they print, so the line stays short for control bytes.
    const std::string controls(1000, '\x1b');
    std::string fifteenEscapes;
    for (int i = 0; i < 15; ++i)
        fifteenEscapes += "\\x1b";
    EXPECT_EQ(QuotedInput(controls), "\"" + fifteenEscapes + "…\"");
    EXPECT_EQ(QuotedInput(std::string(100, '\0'), 10), "\"\\x00\\x00…\"");
    EXPECT_EQ(QuotedInput("ab\n", 3), "\"ab…\"");
}

} // namespace
