#pragma once

// What the save commands write and decide: the analyser's file of a game or a start position,
// and the server's save of a network game with its compulsory and optional cases.

#include "game/mode_run_state.h"

#include <cstdint>
#include <string>

namespace game {

// The analyser's file: a game with its header (a start position when no move was made).
// `header`: the header as the save dialog left it, which the game itself does not take.
// `withComment`: the user keeps the header's comment lines (games only).
std::string AnalyserSaveBytes(
    const ModeRunState& state, const files::GameHeader& header, bool withComment);

// How the server's save command treats the current position.
enum class ServerSaveCase {
    NotStarted, // nothing to save yet
    RunningGame, // optional: a cancelled dialog changes nothing
    EndedGame, // optional: a cancelled dialog leaves the save to later
    DrawnGame, // compulsory: a declared draw is stored as a game to be continued
};

// The network game file with the players' names and clocks and the given result code.
std::string NetworkGameBytes(const ModeRunState& state, std::uint8_t resultCode);

} // namespace game
