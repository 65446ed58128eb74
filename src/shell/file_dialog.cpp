#include "shell/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace shell {

namespace {

// Qt's file list writes sizes and dates in the system's locale, which on a fresh machine is
// English, and calls a folder "Folder" (its Hungarian catalogue lacks that word); the
// program's own (Hungarian) locale and word are written here instead.
class LocalisedFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (files->isDir(source))
                break;
            return QLocale().formattedDataSize(files->size(source));
        case KindColumn:
            if (files->isDir(source))
                return QStringLiteral("Mappa");
            break;
        case DateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The columns of Qt's file list: name, size, kind, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int KindColumn = 2;
    static constexpr int DateColumn = 3;
};

} // namespace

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
    dialog.setProxyModel(new LocalisedFileColumns(&dialog));
    if (!setup.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
    if (!setup.fileName.empty())
        dialog.selectFile(QString::fromStdString(setup.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace shell
