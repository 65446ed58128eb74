#include "board_ui/machine_partner.h"

#include "engine/strength.h"
#include "platform/program_folders.h"

#include <QInputDialog>
#include <QStringList>

#include <string_view>

namespace board_ui {

namespace {

constexpr std::string_view ErrorPrefix = "lanx-tool partner: ";

} // namespace

std::string DefaultPartnerTool()
{
    std::string folder = platform::SystemFolderSources().executableDirectory;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "lanx-tool";
}

std::vector<std::string> PartnerArguments(
    unsigned port, int level, const std::vector<std::string>& extra)
{
    std::vector<std::string> args { "partner", "localhost:" + std::to_string(port), "--level",
        std::to_string(level) };
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

QString PartnerErrorText(const std::string& line)
{
    if (!line.starts_with(ErrorPrefix))
        return {};
    return QString::fromStdString(line.substr(ErrorPrefix.size())).trimmed();
}

std::optional<int> AskPartnerLevel(QWidget& parent)
{
    // The partner's own default level is offered first.
    constexpr int Offered = 4;
    QStringList names;
    for (int level = engine::MinLevel; level <= engine::MaxLevel; ++level)
        names << QStringLiteral("%1 - %2").arg(level).arg(
            QString::fromUtf8(engine::LevelOf(level).name));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(&parent, QStringLiteral("Gép mint partner"),
        QStringLiteral("A gép erőssége:"), names, Offered - engine::MinLevel, false, &ok);
    const qsizetype index = names.indexOf(chosen);
    if (!ok || index < 0)
        return std::nullopt;
    return engine::MinLevel + static_cast<int>(index);
}

MachinePartner::~MachinePartner() { Stop(); }

bool MachinePartner::Start(
    const MachinePartnerCommand& command, unsigned port, int level, QString& error)
{
    Stop();
    const std::string tool = command.tool.empty() ? DefaultPartnerTool() : command.tool;
    auto channel = std::make_unique<platform::ChildChannel>();
    // Its event log is the server's own log again; only its error line is kept.
    channel->onLine = [this](const std::string& line) {
        const QString text = PartnerErrorText(line);
        if (!text.isEmpty())
            m_error = text;
    };
    channel->onClosed = [this] { Closed(); };
    std::string reason;
    if (!channel->Start(tool, PartnerArguments(port, level, command.extraArgs), reason,
            platform::ErrorOutput::WithOutput)) {
        // The reason is the system's English; the user gets the file it looked for.
        error = QStringLiteral("A gép mint partner nem indítható: a lanx-tool nem található vagy "
                               "nem futtatható: \"%1\"")
                    .arg(QString::fromStdString(tool));
        return false;
    }
    m_error.clear();
    m_channel = std::move(channel);
    m_running = true;
    return true;
}

void MachinePartner::Stop()
{
    // The channel kills a child still running and reaps it.
    m_running = false;
    m_channel.reset();
}

void MachinePartner::Closed()
{
    // The channel stays until the next start: this runs inside its own call.
    m_running = false;
    m_channel->End(std::chrono::milliseconds(0));
    if (onEnded)
        onEnded(m_error);
}

} // namespace board_ui
