#pragma once

// The machine seated as the server's partner: `lanx-tool partner` run as a child process on
// this machine, logging in to the server's own port. Its output is read through the event
// loop; its one error line is kept for the user.

#include "platform/engine_channel.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board_ui {

// How the partner is started: the tool (empty: lanx-tool beside the running executable) and
// arguments added after the level (tests name their engine there).
struct MachinePartnerCommand {
    std::string tool;
    std::vector<std::string> extraArgs;
};

// lanx-tool in the running executable's folder.
std::string DefaultPartnerTool();

// The partner command's arguments for the server's port and the level.
std::vector<std::string> PartnerArguments(
    unsigned port, int level, const std::vector<std::string>& extra);

// The Hungarian line for a line the partner wrote before it ended: its error without the
// tool's prefix; empty for a line that is not its error.
QString PartnerErrorText(const std::string& line);

// Asks the partner's level (1-8 by their names) in a modal dialog over `parent`; nothing when
// cancelled.
std::optional<int> AskPartnerLevel(QWidget& parent);

class MachinePartner {
public:
    MachinePartner() = default;
    // Ends a partner still running.
    ~MachinePartner();
    MachinePartner(const MachinePartner&) = delete;
    MachinePartner& operator=(const MachinePartner&) = delete;

    // The partner ended by itself: with its error line, or an empty text when it said none.
    std::function<void(const QString& error)> onEnded;

    // Starts the partner; false with one Hungarian line when it cannot be started.
    bool Start(const MachinePartnerCommand& command, unsigned port, int level, QString& error);
    bool Running() const { return m_running; }
    // Ends it at once (the mode run ends or the window closes); onEnded is not called.
    void Stop();

private:
    void Closed();

    std::unique_ptr<platform::ChildChannel> m_channel;
    QString m_error;
    bool m_running = false;
};

} // namespace board_ui
