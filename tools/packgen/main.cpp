// Writes the resource pack "Zori_Lanx.add": piece pictures, help texts, the launcher text
// and the sounds. The output depends only on the inputs, so a rebuild gives the same bytes.

#include "pack_formats.h"
#include "piece_art.h"
#include "platform/codepage1250.h"
#include "sounds.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QRawFont>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into a QString for the option texts.
QString Arg(const char* text) { return QString::fromUtf8(text); }

// Reads the raw bytes with no text-mode conversion, so PackText sees the line ends as they are
// stored.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A UTF-8 source text as the program shows it: code page 1250 with CR LF line ends.
std::string PackText(const QString& path)
{
    // Every CR is dropped and every LF becomes CR LF. An LF source and a CR LF source therefore
    // both give "a\r\nb" for two lines; a lone CR with no LF is lost.
    std::string text;
    for (const char c : ReadFile(path)) {
        if (c == '\r')
            continue;
        if (c == '\n')
            text += '\r';
        text += c;
    }
    // A text that does not convert back unchanged holds characters the code page can't show, so it
    // is rejected rather than packed.
    const std::string bytes = platform::ToCp1250(text);
    if (platform::FromCp1250(bytes) != text)
        throw std::runtime_error(
            path.toStdString() + " holds characters that code page 1250 lacks");
    return bytes;
}

// The bitmaps are joined in the order RenderPieceSet returns them; each one's header carries its
// own file size.
std::string PieceSection(const std::vector<QImage>& pictures)
{
    std::string section;
    for (const QImage& picture : pictures)
        section += packgen::EncodeBmp(picture);
    return section;
}

void WriteFile(const QString& path, const std::string& bytes)
{
    // QSaveFile replaces the target only on commit, so a failed run leaves the previous pack
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size()))
            != static_cast<qint64>(bytes.size())
        || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    // Loading raw fonts and painting on images need the GUI application object.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(Arg("Writes the Zori_Lanx resource pack."));
    parser.addHelpOption();
    const QCommandLineOption font(Arg("font"), Arg("Font file with chess glyphs."), Arg("file"));
    const QCommandLineOption analyserHelp(
        Arg("analyser-help"), Arg("Analyser help text (UTF-8)."), Arg("file"));
    const QCommandLineOption networkHelp(
        Arg("network-help"), Arg("Network play help text (UTF-8)."), Arg("file"));
    const QCommandLineOption launcherText(
        Arg("launcher-text"), Arg("Launcher text (UTF-8)."), Arg("file"));
    const QCommandLineOption output(Arg("out"), Arg("Pack file to write."), Arg("file"));
    const QCommandLineOption preview(
        Arg("preview"), Arg("Also write a magnified PNG of the pictures."), Arg("file"));
    parser.addOptions({ font, analyserHelp, networkHelp, launcherText, output, preview });
    parser.process(app);
    // A missing option exits with 2, apart from the 1 returned for failures below.
    for (const auto& required : { font, analyserHelp, networkHelp, launcherText, output }) {
        if (!parser.isSet(required)) {
            std::fprintf(stderr, "packgen: --%s is required\n",
                required.names().front().toUtf8().constData());
            return 2;
        }
    }

    try {
        // Loaded from the file itself, not by family name, so no other installed font can
        // stand in and change the pictures.
        const QRawFont glyphs(parser.value(font), 200, QFont::PreferNoHinting);
        if (!glyphs.isValid())
            throw std::runtime_error("cannot load the font " + parser.value(font).toStdString());
        const std::vector<QImage> pictures = packgen::RenderPieceSet(glyphs);
        // The preview is written before the pack, so failing to save it aborts the run and no pack
        // is written.
        if (parser.isSet(preview) && !packgen::PreviewSheet(pictures).save(parser.value(preview)))
            throw std::runtime_error("cannot write the preview");

        // A section's position in this list is its index in the pack: 0 holds the pictures, 1 to 3
        // the three texts and 4 to 7 the four sounds. Reordering the list changes those indexes.
        const std::vector<std::string> sections {
            PieceSection(pictures),
            PackText(parser.value(analyserHelp)),
            PackText(parser.value(networkHelp)),
            PackText(parser.value(launcherText)),
            packgen::EncodeWav(packgen::CheckSound(), packgen::SampleRate),
            packgen::EncodeWav(packgen::GameEndSound(), packgen::SampleRate),
            packgen::EncodeWav(packgen::PartnerMoveSound(), packgen::SampleRate),
            packgen::EncodeWav(packgen::ChatSound(), packgen::SampleRate),
        };
        // Any step above that throws skips this write, so no partial pack is written.
        WriteFile(parser.value(output), packgen::AssemblePack(sections));
    } catch (const std::exception& error) {
        // Each failure ends the run with a message and exit code 1.
        std::fprintf(stderr, "packgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
