/*
 * Encodes pictures, samples and byte sections as whole files by appending fixed-width integers to
 * a std::string buffer. Bitmap and WAV headers are little-endian, while the pack's offset table is
 * big-endian. AssemblePack then frames a list of such encoded files behind a count and an offset
 * table.
 */
#include "pack_formats.h"

#include <QImage>

#include <stdexcept>

namespace packgen {

namespace {

// Writes the lowest `bytes` bytes of value, least significant first: 0x12345678 with 2 gives 78
// 56.
void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// Writes the most significant byte first: 0x105 gives 00 00 01 05.
void PutBig32(std::string& out, std::uint32_t value)
{
    for (int b = 3; b >= 0; --b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

} // namespace

std::string EncodeBmp(const QImage& source)
{
    // RGB32 makes every scanline an array of QRgb values, whose alpha is ignored below.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    // Each bitmap row is padded to a multiple of 4 bytes: width 23 gives 69 bytes, padded to 72,
    // and width 50 gives 150, padded to 152.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    // The 14-byte file header plus the 40-byte info header.
    constexpr std::uint32_t headersSize = 14 + 40;

    std::string out;
    out += "BM";
    PutLittle(out, headersSize + pixelBytes, 4);
    PutLittle(out, 0, 4); // reserved
    PutLittle(out, headersSize, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<std::uint32_t>(width), 4);
    PutLittle(out, static_cast<std::uint32_t>(height), 4); // positive: rows bottom-up
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    PutLittle(out, 0, 4); // no compression
    PutLittle(out, pixelBytes, 4);
    PutLittle(out, 3780, 4); // 96 dpi in pixels per metre
    PutLittle(out, 3780, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    // The last scanline is written first, to match the positive height.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<char>(qBlue(line[x])));
            out.push_back(static_cast<char>(qGreen(line[x])));
            out.push_back(static_cast<char>(qRed(line[x])));
        }
        out.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    return out;
}

std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate)
{
    // Each sample takes 2 bytes. The 36 is the header bytes between the RIFF size field and the
    // samples: "WAVE", the 8-byte fmt chunk header, 16 bytes of format and the 8-byte data header.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2); // PCM
    PutLittle(out, 1, 2); // mono
    PutLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Byte rate is the sample rate times 2 bytes per mono 16-bit frame; block align 2 and 16 bits
    // follow.
    PutLittle(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    PutLittle(out, 2, 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    for (const std::int16_t sample : samples)
        PutLittle(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

std::string AssemblePack(const std::vector<std::string>& sections)
{
    // The section count must fit in the single leading byte.
    if (sections.empty() || sections.size() > 255)
        throw std::runtime_error("a pack holds 1 to 255 sections");
    std::string out;
    out.push_back(static_cast<char>(sections.size()));
    // The table starts after the count byte and N+1 four-byte offsets. The last offset is the end
    // of the pack, so section k spans offset k to offset k+1. For sections of 10 and 5 bytes, the
    // offsets are 13, 23 and 28.
    std::uint64_t offset = 1 + 4 * (sections.size() + 1);
    for (std::size_t k = 0; k <= sections.size(); ++k) {
        // Checked before each write, including the final end offset.
        if (offset > 0xFFFFFFFFu)
            throw std::runtime_error("the pack outgrows its 32-bit offsets");
        PutBig32(out, static_cast<std::uint32_t>(offset));
        if (k < sections.size())
            offset += sections[k].size();
    }
    for (const auto& section : sections)
        out += section;
    return out;
}

} // namespace packgen
