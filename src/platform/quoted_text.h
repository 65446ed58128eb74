#pragma once

// Input text as a message may show it: one short line, whatever the input holds.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Characters of input a message quotes before it cuts.
constexpr std::size_t QuotedInputLength = 60;

// The text in double quotes for a one-line message: control characters (C0, DEL, C1), '"' and
// '\' escaped as in C ("\n", "\x1b", "\u009b"), bytes that are not UTF-8 escaped as "\xNN",
// and cut with "…" once `limit` characters are printed (an escape counts as the characters it
// prints). The result never holds a line break or a byte a terminal would act on.
std::string QuotedInput(std::string_view text, std::size_t limit = QuotedInputLength);

} // namespace platform
