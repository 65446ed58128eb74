#include "shell/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace shell {

namespace {

// The columns of Qt's file list: name, size, kind, date modified.
constexpr int NameColumn = 0;
constexpr int SizeColumn = 1;
constexpr int KindColumn = 2;
constexpr int DateColumn = 3;

// Qt's file list writes sizes and dates in the system's locale, which on a fresh machine is
// English, calls a folder "Folder" (its Hungarian catalogue lacks that word) and knows
// nothing of the program's own files; the program's Hungarian is written here instead.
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
            return QString::fromStdString(FileSizeText(files->size(source)));
        case KindColumn:
            if (files->isDir(source))
                return QStringLiteral("Mappa");
            if (const std::string kind
                = FileKindText(files->fileName(source.siblingAtColumn(0)).toStdString());
                !kind.empty())
                return QString::fromStdString(kind);
            break;
        case DateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Size, kind and date as wide as what they show; the name takes the rest, so that no column
// starts hidden behind a horizontal scroll bar.
void FitColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    if (header->count() <= DateColumn)
        return;
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (const int column : { SizeColumn, KindColumn, DateColumn })
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

std::string FileSizeText(std::int64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(std::max<std::int64_t>(bytes, 0)) + " bájt";
    static constexpr const char* Units[] = { "kB", "MB", "GB", "TB", "PB" };
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // 999 950 bytes read "1,0 MB", not "1000,0 kB".
    while (value >= 999.95 && unit + 1 < std::size(Units)) {
        value /= 1000;
        ++unit;
    }
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    return hungarian.toString(value, 'f', 1).toStdString() + " " + Units[unit];
}

std::string FileKindText(std::string_view fileName)
{
    static constexpr struct {
        std::string_view suffix;
        const char* kind;
    } Kinds[] = {
        { ".lanx", "Zori_Lanx játszma" },
        { ".rejt", "Zori_Lanx rejtvény" },
        { ".pgn", "PGN játszma" },
    };
    for (const auto& [suffix, kind] : Kinds) {
        if (fileName.size() > suffix.size()
            && std::equal(suffix.begin(), suffix.end(), fileName.end() - suffix.size(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return kind;
    }
    return {};
}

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
    FitColumns(dialog);
    // Room for every column beside a name of some length.
    dialog.resize(760, 460);
    if (!setup.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
    if (!setup.fileName.empty())
        dialog.selectFile(QString::fromStdString(setup.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace shell
