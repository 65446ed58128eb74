#pragma once

// The lines of the UCI dialogue: what the program sends and what an engine's lines mean.
// Engine output is outside input: a line that does not have the documented shape is reported
// as malformed and never half-read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScoreKind { Centipawns, Mate };
// Whether the engine reported the exact value or only a bound of it.
enum class ScoreBound { Exact, Lower, Upper };

// An evaluation as the engine gives it: from the side to move's point of view.
struct Score {
    ScoreKind kind = ScoreKind::Centipawns;
    int value = 0; // centipawns, or moves to mate (negative: the side to move is mated)
    ScoreBound bound = ScoreBound::Exact;
    friend bool operator==(const Score&, const Score&) = default;
};

// The fields of one "info" line that the analysis uses; absent fields were not given.
struct InfoLine {
    std::optional<int> depth;
    std::optional<int> seldepth;
    std::optional<int> multipv;
    std::optional<Score> score;
    std::optional<std::uint64_t> nodes;
    std::optional<std::uint64_t> nps;
    std::optional<std::uint64_t> timeMs;
    std::vector<std::string> pv; // moves in the engine's long algebraic form ("e2e4", "e7e8q")
    bool text = false; // an "info string" line: free text, nothing to read
};

enum class LineKind {
    Empty,
    Id,
    UciOk,
    ReadyOk,
    Option,
    Info,
    BestMove,
    Other, // a line the dialogue does not use (copyright banners, unknown commands)
    Malformed, // a known line with a field that does not have its shape
};

// One line of the engine, read.
struct EngineLine {
    LineKind kind = LineKind::Empty;
    InfoLine info; // kind Info
    std::string bestMove; // kind BestMove: the move, empty for "(none)" or "0000"
    std::string name; // kind Id: the engine's name from "id name"
};

// Reads one line of the engine (without its line end).
EngineLine ParseEngineLine(std::string_view line);

// Tells whether a token has the shape of a move in the engine's notation.
bool LooksLikeUciMove(std::string_view token);

// How long a search runs.
struct SearchLimit {
    enum class Kind { Infinite, Depth, MoveTime } kind = Kind::Infinite;
    int value = 0; // plies for Depth, milliseconds for MoveTime
};

// The commands, each one line without its line end.
std::string SetOptionCommand(std::string_view name, std::string_view value);
std::string PositionCommand(std::string_view fen, const std::vector<std::string>& moves);
std::string GoCommand(SearchLimit limit);

} // namespace engine
