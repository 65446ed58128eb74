#include "shell/file_dialog.h"

#include <QFileDialog>

namespace shell {

std::string DialogFilter(std::string_view filter)
{
    std::string out;
    std::size_t start = 0;
    int index = 0;
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::string_view part = filter.substr(
            start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (index % 2 == 0 && !part.empty()) {
            if (!out.empty())
                out += ";;";
            out += part;
        }
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
        ++index;
    }
    return out;
}

std::optional<std::string> ShowFileDialog(
    QWidget* parent, const files::FileDialogSetup& setup, bool save)
{
    // Qt's own title would be English.
    const QString title = !setup.title.empty() ? QString::fromStdString(setup.title)
        : save                                 ? QStringLiteral("Mentés")
                                               : QStringLiteral("Megnyitás");
    QFileDialog dialog(parent, title, QString::fromStdString(setup.initialDirectory.string()),
        QString::fromStdString(DialogFilter(setup.filter)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!setup.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
    if (!setup.fileName.empty())
        dialog.selectFile(QString::fromStdString(setup.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace shell
