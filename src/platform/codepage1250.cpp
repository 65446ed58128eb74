/*
 * Converts text between UTF-8 and code page 1250 through iconv, and counts, cuts and checks UTF-8
 * text by its lead bytes. ToCp1250 and FromCp1250 both run Convert and differ only in direction,
 * replacement and how far a bad input is skipped. FirstCharOutsideCp1250 relies on ToCp1250 giving
 * one byte per character, so it walks the encoded bytes and the UTF-8 characters side by side.
 * CharCount and LeftChars treat every byte that is not a continuation byte (10xxxxxx) as the start
 * of a character.
 */
#include "platform/codepage1250.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// One iconv conversion; an unconvertible input sequence is replaced and skipped.
std::string Convert(const char* to, const char* from, std::string_view in,
    std::string_view replacement, std::size_t badInputStep)
{
    iconv_t cd = iconv_open(to, from);
    // When the conversion cannot be opened, the input comes back unchanged rather than empty.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    const char* src = in.data();
    std::size_t srcLeft = in.size();
    std::array<char, 512> buf {};
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        // iconv's interface takes char** although it never writes the input.
        const std::size_t rc = iconv(cd, const_cast<char**>(&src), &srcLeft, &dst, &dstLeft);
        // Output goes through the 512-byte buffer: after each call the bytes iconv filled (512
        // minus what is left) are appended. E2BIG only means the buffer was full, so the loop
        // calls again from where iconv stopped.
        out.append(buf.data(), buf.size() - dstLeft);
        if (rc != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip one offending unit (a whole UTF-8 sequence where possible).
        std::size_t step = badInputStep;
        // With badInputStep 0 the step is read from the lead byte and then cut back to the
        // continuation bytes actually present. For E4 B8 41, the E4 asks for 3 but only 2 bytes
        // are skipped, so the 41 is converted next.
        if (badInputStep == 0) {
            const auto lead = static_cast<unsigned char>(*src);
            step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            std::size_t k = 1;
            while (k < step && k < srcLeft && (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80)
                ++k;
            step = k;
        }
        // Keeps a fixed step from passing the end of the input.
        if (step > srcLeft)
            step = srcLeft;
        src += step;
        srcLeft -= step;
        out.append(replacement);
    }
    iconv_close(cd);
    return out;
}

} // namespace

// Each unconvertible UTF-8 sequence becomes a single '?', so the output keeps one byte per input
// character.
std::string ToCp1250(std::string_view utf8) { return Convert("CP1250", "UTF-8", utf8, "?", 0); }

std::string FromCp1250(std::string_view bytes)
{
    // Step 1, because every code-page byte is one character, so an unassigned byte is replaced
    // alone.
    return Convert("UTF-8", "CP1250", bytes, "\xEF\xBF\xBD", 1);
}

std::size_t CharCount(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts lead bytes only, so "é" (two bytes) counts once and "aé" gives 2.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string LeftChars(std::string_view utf8, std::size_t n)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // The cut falls at the lead byte of character n+1. For "aéb" and n 2 it stops at byte
            // 3 and returns "aé". An n of 0 gives empty text, and text with n or fewer characters
            // comes back whole.
            if (seen == n)
                return std::string(utf8.substr(0, i));
            ++seen;
        }
    }
    return std::string(utf8);
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        char32_t value = lead;
        char32_t least = 0;
        // Lead bytes C0, C1 and F5 to FF reach the last branch and fail; C0 and C1 could only
        // begin overlong two-byte forms.
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            least = 0x10000;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0x80) {
            return false;
        }
        // A sequence cut off by the end of the text fails, for example a lone E2 as the last byte.
        if (length > bytes.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // least rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string FirstCharOutsideCp1250(std::string_view utf8)
{
    // The encoder gives one byte per character, '?' for each it lacks.
    const std::string encoded = ToCp1250(utf8);
    // at moves one UTF-8 character per encoded byte. A '?' byte counts only when the character
    // itself was not a '?'.
    std::size_t at = 0;
    for (const char byte : encoded) {
        std::size_t length = 1;
        while (at + length < utf8.size()
            && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
            ++length;
        if (byte == '?' && utf8.substr(at, length) != "?")
            return std::string(utf8.substr(at, length));
        at += length;
        // Stops once the UTF-8 text is used up, even if encoded bytes remain.
        if (at >= utf8.size())
            break;
    }
    return {};
}

} // namespace platform
