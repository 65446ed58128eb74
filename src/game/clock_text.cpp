/*
 * Converts between whole seconds and "hh:mm:ss" clock texts. Formatting goes through snprintf, and
 * parsing reads three fixed two-digit fields.
 */
#include "game/clock_text.h"

#include <cstdio>

namespace game {

namespace {

std::optional<int> TwoDigits(std::string_view text, std::size_t at)
{
    // The caller has already made sure that both characters exist.
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

std::string FormatClock(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[16];
    // 3725 seconds gives "01:02:05", and 360000 seconds (100 hours) wraps to "00:00:00". Negative
    // input has already been clamped to 0.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", (seconds / 3600) % 100,
        (seconds % 3600) / 60, seconds % 60);
    return text;
}

std::optional<int> ParseClock(std::string_view text, int start)
{
    // start is 1-based, so start 10 reads from offset 9.
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (from + 8 > text.size())
        return std::nullopt;
    const std::string_view clock = text.substr(from, 8);
    if (clock[2] != ':' || clock[5] != ':')
        return std::nullopt;
    const auto h = TwoDigits(clock, 0);
    const auto m = TwoDigits(clock, 3);
    const auto s = TwoDigits(clock, 6);
    if (!h || !m || !s)
        return std::nullopt;
    // Fields are not range-checked: "00:99:99" gives 99*60+99 = 6039.
    return *h * 3600 + *m * 60 + *s;
}

} // namespace game
