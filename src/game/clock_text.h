#pragma once

// Thinking-time clocks as "hh:mm:ss" texts.

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Whole seconds as "hh:mm:ss"; hours wrap at 100.
std::string FormatClock(int seconds);

// Reads "hh:mm:ss" from the 8 characters at 1-based `start` (below 1 counts as 1);
// nothing when they are not of that form.
std::optional<int> ParseClock(std::string_view text, int start = 1);

} // namespace game
