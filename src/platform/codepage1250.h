#pragma once

// Conversion between the program's in-memory UTF-8 text and the 8-bit Central European
// code page (1250) that every file, log, resource text and network message uses.

#include <string>
#include <string_view>

namespace platform {

// Encodes UTF-8 text as code page 1250; characters the code page lacks become '?'.
std::string ToCp1250(std::string_view utf8);

// Decodes code-page-1250 bytes to UTF-8; the five unassigned bytes become U+FFFD.
std::string FromCp1250(std::string_view bytes);

// Number of characters of UTF-8 text, which is its length in code page 1250.
std::size_t CharCount(std::string_view utf8);

// The first n characters of UTF-8 text (never splits a character).
std::string LeftChars(std::string_view utf8, std::size_t n);

// Tells whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The first character of valid UTF-8 text that code page 1250 lacks (as UTF-8), or empty when
// the code page has every one of them.
std::string FirstCharOutsideCp1250(std::string_view utf8);

} // namespace platform
