#pragma once

// The machine as a player: one engine, a strength level, the game so far in, its move (or its
// resignation, or a fault) out. No process and no waiting: the caller sends the lines it is
// given, feeds the engine's lines back, and reports the engine's end or silence, so the window
// and the command line play through one implementation. Every move it yields is legal in the
// game's position; anything else is a fault, and the game stays as it stands.

#include "engine/engine_problem.h"
#include "engine/strength.h"
#include "engine/uci_dialogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MachinePlayer {
public:
    // What one engine line (or the caller's report) brought.
    struct Event {
        std::vector<std::string> send; // lines for the engine, in order
        bool ready = false; // the engine has started and may be asked
        std::optional<rules::PackedMove> move; // the machine's legal move
        bool resigns = false; // the machine gives the game up instead of moving
        std::optional<EngineProblem> fault; // the engine failed; no move will come
    };

    // `options`: threads and hash (the lines are always one: a player needs its best move).
    MachinePlayer(int level, EngineOptions options = {});

    // The engine has just been started: the first lines to send.
    std::vector<std::string> Begin();
    // Asks for the move in the position the game reached; the search waits for readiness.
    // Nothing is asked (and nothing sent) when the position has no move to make. A search still
    // running is stopped and its answer ignored; evaluations of positions taken back since
    // are forgotten.
    std::vector<std::string> Think(const PlayedLine& game);
    // Stops thinking (a move taken back, analysis turned on); the answer that still comes is
    // ignored.
    std::vector<std::string> Cancel();
    // One line of the engine.
    Event Take(std::string_view line);
    // The engine's output ended (it crashed or quit), or it stayed silent past AnswerTimeMs.
    Event Ended();
    Event Silent();
    // The lines that end the engine.
    std::vector<std::string> Quit();

    // Whether a move is being thought about (or waits for readiness).
    bool Thinking() const { return m_thinking; }
    bool Failed() const { return m_fault.has_value(); }
    // How long the engine may take to answer once asked: start or move, with room to spare.
    int AnswerTimeMs() const;
    // Whether the machine takes a draw offered now, by its latest evaluation.
    bool AcceptsDrawOffer() const;
    int Level() const { return m_level; }
    const std::string& EngineName() const { return m_dialogue.EngineName(); }
    // The game's name of this player: the engine's name with the level.
    std::string PlayerName() const { return MachinePlayerName(EngineName(), m_level); }

private:
    Event Fail(EngineProblem problem);
    bool AnsweredUci() const;

    UciDialogue m_dialogue;
    int m_level;
    bool m_thinking = false;
    bool m_ready = false;
    std::optional<EngineProblem> m_fault;
    // The machine's view after each of its searches, with the plies played before it.
    std::vector<std::pair<std::size_t, Score>> m_evaluations;
    std::size_t m_plies = 0; // plies played before the current search
};

} // namespace engine
