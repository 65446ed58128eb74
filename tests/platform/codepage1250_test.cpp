/*
 * Converts text between UTF-8 and code page 1250 in both directions. It also checks the UTF-8
 * helpers around the conversion: counting and cutting by characters, strict validation, and
 * finding the first character the code page cannot hold. A character with no byte in the code page
 * becomes a question mark on conversion.
 */
#include "platform/codepage1250.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage1250, HungarianLettersAreOneByteEach)
{
    const std::string bytes = platform::ToCp1250("Elemző ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
    // 26 characters give 26 bytes, and the ő at index 5 is a single byte.
    EXPECT_EQ(bytes.size(), 26u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0xF5); // ő
    EXPECT_EQ(platform::FromCp1250(bytes), "Elemző ÁÉÍÓÖŐÚÜŰ áéíóöőúüű");
}

TEST(CodePage1250, UnmappableCharactersBecomeQuestionMarks)
{
    // The chess king has no byte in the code page, and a lone lead byte cannot be decoded; each
    // becomes one question mark.
    EXPECT_EQ(platform::ToCp1250("a♔b"), "a?b");
    EXPECT_EQ(platform::ToCp1250("x\xC3"), "x?"); // truncated UTF-8 sequence
}

TEST(CodePage1250, EveryByteDecodesToSomething)
{
    std::string all;
    // Bytes 1 to 255, with zero left out, each decode to exactly one character, so the count is
    // 255.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string text = platform::FromCp1250(all);
    EXPECT_EQ(platform::CharCount(text), 255u);
}

TEST(CodePage1250, CharacterCountsAndCutsIgnoreUtf8Width)
{
    EXPECT_EQ(platform::CharCount("Ip_cím"), 6u);
    // LeftChars counts characters, so two É keep four bytes. Asking for more characters than there
    // are returns the text unchanged.
    EXPECT_EQ(platform::LeftChars("ÉÉÉÉ", 2), "ÉÉ");
    EXPECT_EQ(platform::LeftChars("ab", 5), "ab");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(CodePage1250, Utf8IsCheckedStrictly)
{
    const Utf8Case cases[] = {
        { "Ascii", "Matt két lépésben", true },
        { "Emoji", "\xF0\x9F\x98\x80", true },
        { "Empty", "", true },
        { "StrayContinuation", "ab\x80", false },
        { "Latin1Byte", "\xE9t\xE9", false },
        { "CutSequence", "x\xC3", false },
        { "Overlong", "\xC0\xAF", false },
        { "Surrogate", "\xED\xA0\x80", false },
        { "AboveUnicode", "\xF4\x90\x80\x80", false },
        { "ContinuationMissing", "\xE2\x82x", false },
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(CodePage1250, FindsTheFirstCharacterTheCodePageLacks)
{
    // An empty result means every character fits. Literal question marks count as fitting, which
    // the last case shows by passing over them to reach ж.
    EXPECT_EQ(platform::FirstCharOutsideCp1250("Árvíztűrő tükörfúrógép?"), "");
    EXPECT_EQ(platform::FirstCharOutsideCp1250("ab😀c♔"), "😀");
    EXPECT_EQ(platform::FirstCharOutsideCp1250("Мат в два хода"), "М");
    EXPECT_EQ(platform::FirstCharOutsideCp1250("?é?ж"), "ж");
}

} // namespace
