/*
 * Tests that FormatClock writes seconds as two-digit hours, minutes and seconds, wrapping at 100
 * hours. It also tests that ParseClock reads such text back, from the start or from a given
 * position, and gives no value for anything else.
 */
#include "game/clock_text.h"

#include <gtest/gtest.h>

namespace {

struct ClockCase {
    int seconds;
    const char* text;
};

class ClockText : public testing::TestWithParam<ClockCase> { };

TEST_P(ClockText, FormatsAndParsesBack)
{
    EXPECT_EQ(game::FormatClock(GetParam().seconds), GetParam().text);
    // The parse is compared with the seconds modulo 360000, because 360000 formats as "00:00:00"
    // and reads back as 0.
    EXPECT_EQ(game::ParseClock(GetParam().text), GetParam().seconds % (100 * 3600));
}

INSTANTIATE_TEST_SUITE_P(Values, ClockText,
    testing::Values(ClockCase { 0, "00:00:00" }, ClockCase { 3661, "01:01:01" },
        ClockCase { 59, "00:00:59" }, ClockCase { 100 * 3600 - 1, "99:59:59" },
        ClockCase { 100 * 3600, "00:00:00" }));

TEST(ClockText, ParsesFromAPositionInsideAMessage)
{
    const std::string message = "LVAAAEAMGAAEe2-e4  00:12:34";
    EXPECT_EQ(game::ParseClock(message, 20), 12 * 60 + 34);
    EXPECT_EQ(game::ParseClock("01:01:01", 0), 3661);
}

TEST(ClockText, RejectsTextsThatAreNotClocks)
{
    // Each field needs two digits with colons between the fields, so a one-digit hour, letters,
    // dashes or a short seconds field all fail.
    for (const char* bad : { "", "1:01:01", "aa:bb:cc", "01-01-01", "01:01:0" })
        EXPECT_FALSE(game::ParseClock(bad).has_value()) << bad;
    // From position 2, too few characters remain for a full clock.
    EXPECT_FALSE(game::ParseClock("00:00:00", 2).has_value());
}

} // namespace
