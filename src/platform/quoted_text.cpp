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
    // `shown` counts what is printed: an escape takes as many places as its characters.
    std::string quoted = "\"";
    std::size_t shown = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::string piece;
        std::size_t width = 1;
        std::size_t length = 1;
        if (byte < 0x80) {
            piece = AsciiEscape(byte);
            if (piece.empty())
                piece = std::string(1, text[at]);
            else
                width = piece.size();
        } else if (length = CharLength(text.substr(at)); length == 0) {
            length = 1;
            piece = ByteEscape(byte);
            width = piece.size();
        } else if (const auto second = static_cast<unsigned char>(text[at + 1]);
                   length == 2 && byte == 0xC2 && second < 0xA0) {
            // C1 controls (U+0080..U+009F) start terminal sequences too.
            piece = std::string("\\u00") + Hex[second >> 4] + Hex[second & 15];
            width = piece.size();
        } else {
            piece = std::string(text.substr(at, length));
        }
        if (shown + width > limit)
            break;
        quoted += piece;
        shown += width;
        at += length;
    }
    if (at < text.size())
        quoted += "…";
    return quoted + "\"";
}

} // namespace platform
