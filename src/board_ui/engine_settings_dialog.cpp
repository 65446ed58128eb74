/*
 * A dialog edits one EngineSettings value: the engine path with a browse button, and spin boxes
 * for threads, hash, line count and graph depth, with their ranges set from the given settings.
 * Settings() reads the fields back into a new value. OpenEngineSettings creates the dialog, passes
 * Settings() to the caller's callback on accept, and lets Qt delete the dialog when it closes.
 */
#include "board_ui/engine_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

namespace board_ui {

namespace {

QSpinBox* Spin(QWidget* parent, int low, int high, int value)
{
    auto* spin = new QSpinBox(parent);
    // The range is set before the value, so the value is clamped to these bounds and not to
    // QSpinBox's default 0 to 99.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

EngineSettingsDialog::EngineSettingsDialog(QWidget* parent, const engine::EngineSettings& settings)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EngineSettings"));
    setWindowTitle(QStringLiteral("Elemzőmotor beállításai"));
    m_path = new QLineEdit(QString::fromStdString(settings.path), this);
    m_path->setObjectName(QStringLiteral("EnginePath"));
    m_path->setPlaceholderText(QStringLiteral("stockfish (magától)"));
    m_path->setMinimumWidth(260);
    auto* browse = new QPushButton(QStringLiteral("Tallózás …"), this);
    // Without this, Enter in the dialog could press the browse button instead of accepting.
    browse->setAutoDefault(false);
    QObject::connect(browse, &QPushButton::clicked, this, [this] {
        const QString file
            = QFileDialog::getOpenFileName(this, QStringLiteral("UCI sakkmotor"), m_path->text());
        if (!file.isEmpty())
            m_path->setText(file);
    });
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(browse);
    const int cores = std::max(1, QThread::idealThreadCount());
    // The top is at least the saved count, so a value above this machine's core count is not
    // clamped away.
    m_threads = Spin(this, 1, std::max(cores, settings.options.threads), settings.options.threads);
    m_hash = Spin(this, 1, 65536, settings.options.hashMb);
    m_hash->setSuffix(QStringLiteral(" MB"));
    m_lines = Spin(this, 1, engine::MaxLines, settings.options.lines);
    m_graphDepth = Spin(this, 1, 60, settings.graphDepth);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Motor:"), pathRow);
    form->addRow(QStringLiteral("Szálak:"), m_threads);
    form->addRow(QStringLiteral("Hash:"), m_hash);
    form->addRow(QStringLiteral("Változatok:"), m_lines);
    form->addRow(QStringLiteral("Grafikon mélysége:"), m_graphDepth);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Rendben"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

engine::EngineSettings EngineSettingsDialog::Settings() const
{
    engine::EngineSettings settings;
    // The path is trimmed, so a field holding only spaces saves as empty.
    settings.path = m_path->text().trimmed().toStdString();
    // The values are taken in EngineOptions' member order: threads, hash, then lines.
    settings.options = { m_threads->value(), m_hash->value(), m_lines->value() };
    settings.graphDepth = m_graphDepth->value();
    return settings;
}

void OpenEngineSettings(QWidget* parent, const engine::EngineSettings& settings,
    std::function<void(const engine::EngineSettings&)> accepted)
{
    auto* dialog = new EngineSettingsDialog(parent, settings);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is the context, so the connection ends with it; the callback gets a fresh
    // Settings() read at accept time.
    QObject::connect(dialog, &QDialog::accepted, dialog,
        [dialog, accepted = std::move(accepted)] { accepted(dialog->Settings()); });
    // open() returns at once instead of blocking like exec().
    dialog->open();
}

} // namespace board_ui
