#pragma once

// One outside engine spoken to from a part of the window without waiting: found and started
// as the engine settings choose, its lines read through the UCI dialogue, and every way it can
// fail at the start (missing, not runnable, ended or silent before "uciok") told as one
// problem. The engine panel and the game graph each keep one.

#include "engine/engine_problem.h"
#include "engine/engine_settings.h"
#include "engine/uci_dialogue.h"
#include "platform/engine_channel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board_ui {

class EngineLink {
public:
    // `onReply`: a line of the engine, taken by the dialogue (the lines it asks for are sent);
    // `onProblem`: the engine ended, or did not answer the start in time.
    EngineLink(QObject& owner, std::function<void(const engine::UciDialogue::Reply&)> onReply,
        std::function<void(engine::EngineProblem)> onProblem);

    // Starts the engine `settings` choose, looked up on `searchPath`, with `options`; a
    // problem when it cannot be found or run. An engine started before is let go.
    std::optional<engine::EngineProblem> Start(const engine::EngineSettings& settings,
        const engine::EngineOptions& options, const std::string& searchPath);
    void Send(const std::vector<std::string>& lines);
    // Tells the engine to quit and ends it after the grace period.
    void End();

    bool Started() const { return m_channel != nullptr; }
    engine::UciDialogue& Dialogue() { return m_dialogue; }
    const engine::UciDialogue& Dialogue() const { return m_dialogue; }
    // The chosen engine's name, quoted for the messages.
    const std::string& Name() const { return m_name; }

private:
    void OnLine(const std::string& line);

    std::function<void(const engine::UciDialogue::Reply&)> m_onReply;
    std::function<void(engine::EngineProblem)> m_onProblem;
    engine::UciDialogue m_dialogue;
    std::string m_name;
    std::unique_ptr<platform::ChildChannel> m_channel;
    // An engine let go, given its grace period.
    std::unique_ptr<platform::ChildChannel> m_retiring;
    QTimer m_startTimer;
};

// The PATH engines are looked up on: `searchPath` when given, else the process's.
std::string EngineSearchPath(const std::function<std::string()>& searchPath);

} // namespace board_ui
