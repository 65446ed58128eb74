#include "platform/quoted_text.h"

#include "platform/codepage1250.h"

namespace platform {

namespace {

constexpr char Hex[] = "0123456789abcdef";

std::string ByteEscape(unsigned char byte)
{
    return std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
}

// The C escape of an ASCII control character, '"' or '\', or empty for any other byte.
std::string AsciiEscape(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    default:
        return byte < 0x20 || byte == 0x7F ? ByteEscape(byte) : std::string();
    }
}

// Length of the well-formed UTF-8 character at the start of `text`, or 0 when none starts
// there.
std::size_t CharLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 0 || length > text.size() || !IsValidUtf8(text.substr(0, length)))
        return 0;
    return length;
}

} // namespace

std::string QuotedInput(std::string_view text, std::size_t limit)
{
    std::string quoted = "\"";
    std::size_t shown = 0;
    std::size_t at = 0;
    for (; at < text.size() && shown < limit; ++shown) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            const std::string escape = AsciiEscape(byte);
            quoted += escape.empty() ? std::string(1, text[at]) : escape;
            ++at;
            continue;
        }
        const std::size_t length = CharLength(text.substr(at));
        if (length == 0) {
            quoted += ByteEscape(byte);
            ++at;
        } else if (const auto second = static_cast<unsigned char>(text[at + 1]);
                   length == 2 && byte == 0xC2 && second < 0xA0) {
            // C1 controls (U+0080..U+009F) start terminal sequences too.
            quoted += std::string("\\u00") + Hex[second >> 4] + Hex[second & 15];
            at += 2;
        } else {
            quoted.append(text.substr(at, length));
            at += length;
        }
    }
    if (at < text.size())
        quoted += "…";
    return quoted + "\"";
}

} // namespace platform
