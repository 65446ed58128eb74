// Writes the desktop icon in the hicolor layout: scalable/apps/<name>.svg and
// <n>x<n>/apps/<name>.png for the usual sizes.

#include "icon_art.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QRawFont>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

namespace {

// Turns a UTF-8 literal into a QString for the option texts.
QString Arg(const char* text) { return QString::fromUtf8(text); }

void Save(const QString& path, const QByteArray& bytes)
{
    // Creates every folder before the last slash, for example root/48x48/apps for
    // root/48x48/apps/name.png.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier icon in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    // Loading raw fonts and painting on images need the GUI application object.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(Arg("Writes the Zori_Lanx desktop icon."));
    parser.addHelpOption();
    const QCommandLineOption font(Arg("font"), Arg("Font file with chess glyphs."), Arg("file"));
    const QCommandLineOption name(Arg("name"), Arg("Icon name."), Arg("name"));
    const QCommandLineOption output(Arg("out"), Arg("hicolor folder to write into."), Arg("dir"));
    parser.addOptions({ font, name, output });
    parser.process(app);
    // A missing option exits with 2, apart from the 1 returned for a failure while writing.
    for (const auto& required : { font, name, output }) {
        if (!parser.isSet(required)) {
            std::fprintf(stderr, "icongen: --%s is required\n",
                required.names().front().toUtf8().constData());
            return 2;
        }
    }
    try {
        // The 200-pixel size only sets the units of the glyph paths; the icon code rescales them
        // to its 64-unit square.
        const QRawFont glyphs(parser.value(font), 200, QFont::PreferNoHinting);
        if (!glyphs.isValid())
            throw std::runtime_error("cannot load the font " + parser.value(font).toStdString());
        const QString root = parser.value(output) + QLatin1Char('/');
        const QString file = parser.value(name);
        Save(root + QStringLiteral("scalable/apps/") + file + QStringLiteral(".svg"),
            packgen::IconSvg(glyphs).toUtf8());
        // Each raster size is drawn afresh from the shapes rather than shrunk from a larger image.
        for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            QByteArray png;
            {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                if (!packgen::IconImage(glyphs, size).save(&buffer, "PNG"))
                    throw std::runtime_error("cannot encode the icon");
            }
            Save(root + QStringLiteral("%1x%1/apps/").arg(size) + file + QStringLiteral(".png"),
                png);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "icongen: %s\n", error.what());
        return 1;
    }
    return 0;
}
