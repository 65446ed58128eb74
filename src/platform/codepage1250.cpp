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
            out.append(buf.data(), buf.size() - dstLeft);
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one offending unit (a whole UTF-8 sequence where possible).
            std::size_t step = badInputStep;
            if (badInputStep == 0) {
                const auto lead = static_cast<unsigned char>(*src);
                step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                std::size_t k = 1;
                while (
                    k < step && k < srcLeft && (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80)
                    ++k;
                step = k;
            }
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

std::string ToCp1250(std::string_view utf8) { return Convert("CP1250", "UTF-8", utf8, "?", 0); }

std::string FromCp1250(std::string_view bytes)
{
    return Convert("UTF-8", "CP1250", bytes, "\xEF\xBF\xBD", 1);
}

std::size_t CharCount(std::string_view utf8)
{
    std::size_t n = 0;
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
            if (seen == n)
                return std::string(utf8.substr(0, i));
            ++seen;
        }
    }
    return std::string(utf8);
}

} // namespace platform
