// A scripted UCI engine for the tests. The script is the first argument or, when the program
// is started without arguments (as the window and lanx-tool start engines), the environment
// variable LANX_FAKE_UCI:
//   normal    options, readiness, a search that reports rising depths over real legal moves
//             (one line per MultiPV), "go infinite" runs until "stop"
//   swing     the normal search, but the position after White's second move is +4.00 for
//             Black (a blunder of that move)
//   swingstall  swing, but the search of the position after Black's second move reports its
//             first depth and falls silent
//   mate      the same with a mate score, and bounds on the way ("cp 20 lowerbound")
//   illegal   an info whose first move is illegal, one with an illegal second move, and an
//             illegal best move
//   crash     ends in the middle of the first search
//   hang      ignores "quit" and the end of its input
//   flood     "go infinite" writes info lines without pause until "stop"
//   nonsense  writes lines without meaning and never "uciok"
//   silent    never answers
//   stall     answers the start, then a search reports its first depth and falls silent
//   mute      answers the start, then nothing: no line for a search, "stop" and "quit" ignored
//   brief     ends right after "uciok"
//   unready   answers "uci", never "isready"
//   toga      the normal search under Toga II's option names ("Number of Threads", no MultiPV)
//   strength  the normal search, declaring UCI_LimitStrength, UCI_Elo and Skill Level
//   lost      the normal search, every position lost by 9 pawns for the side to move
//   nomove    the normal search, answered by "bestmove (none)"
// With LANX_FAKE_UCI_HEARD set, every "position" command is appended to that file; with
// LANX_FAKE_UCI_LOG set, every line the engine reads.

#include "engine/uci_move.h"
#include "rules/apply_move.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_script = "normal";
int g_lines = 1;
rules::PositionNode g_position = rules::InitialPosition();

void Say(const std::string& line) { std::cout << line << std::endl; }

// Reads "position fen <6 fields> [moves ...]" or "position startpos [moves ...]".
void SetPosition(const std::string& command)
{
    std::istringstream words(command);
    std::string word, fen;
    words >> word >> word;
    if (word == "fen") {
        for (int i = 0; i < 6 && words >> word; ++i)
            fen += (i ? " " : "") + word;
        g_position = *rules::NodeFromFen(fen).node;
    } else {
        g_position = rules::InitialPosition();
    }
    words >> word; // "moves"
    while (words >> word)
        rules::ApplyPackedMove(g_position, g_position, *engine::LegalMoveOf(g_position, word));
}

// A line of `length` legal moves starting with the position's `first`-th legal move.
std::vector<std::string> Line(int first, int length)
{
    std::vector<std::string> moves;
    rules::PositionNode node = g_position;
    for (int i = 0; i < length; ++i) {
        rules::MoveList list;
        const int count = rules::LegalMoves(node, list);
        if (count <= 0)
            break;
        const rules::PackedMove move = list.moves[i == 0 ? first % count : 0];
        moves.push_back(engine::UciText(move));
        rules::ApplyPackedMove(node, node, move);
    }
    return moves;
}

std::string Joined(const std::vector<std::string>& moves)
{
    std::string text;
    for (const std::string& move : moves)
        text += " " + move;
    return text;
}

void Info(int depth, int multipv, const std::string& score)
{
    Say("info depth " + std::to_string(depth) + " seldepth " + std::to_string(depth + 2)
        + " multipv " + std::to_string(multipv) + " score " + score + " nodes "
        + std::to_string(1000 * depth) + " nps 500000 time " + std::to_string(depth) + " pv"
        + Joined(Line(multipv - 1, 4)));
}

void Report(int depth)
{
    if (g_script == "illegal") {
        Say("info depth " + std::to_string(depth) + " score cp 10 pv a1a1 e2e4");
        Say("info depth " + std::to_string(depth) + " multipv 1 score cp 15 pv" + Joined(Line(0, 1))
            + " a1h8");
        return;
    }
    if (g_script == "mate" && depth == 1)
        Say("info depth 1 multipv 1 score cp 20 lowerbound nodes 10 pv" + Joined(Line(0, 1)));
    const bool swing = g_script.rfind("swing", 0) == 0 && g_position.sideToMove == rules::Black
        && rules::FullMoveOf(g_position) == 2;
    for (int k = 1; k <= g_lines; ++k)
        Info(depth, k,
            g_script == "mate"       ? "mate " + std::to_string(k + 1)
                : swing              ? "cp 400"
                : g_script == "lost" ? "cp -900"
                                     : "cp " + std::to_string(25 - 10 * k));
}

void BestMove()
{
    const std::vector<std::string> line = Line(0, 1);
    if (g_script == "illegal")
        Say("bestmove a1h8");
    else if (g_script == "nomove")
        Say("bestmove (none)");
    else
        Say("bestmove " + (line.empty() ? std::string("(none)") : line[0]));
}

// A search: "go depth D" reports D depths, "go movetime" 3, "go infinite" as many as fit
// until "stop" arrives.
void Go(const std::string& command)
{
    std::istringstream words(command);
    std::string word, kind;
    int value = 3;
    words >> word >> kind >> value;
    if (g_script == "crash") {
        Report(1);
        std::exit(3);
    }
    if (g_script == "stall"
        || (g_script == "swingstall" && g_position.sideToMove == rules::White
            && rules::FullMoveOf(g_position) == 3)) {
        Report(1);
        return;
    }
    if (kind != "infinite") {
        for (int depth = 1; depth <= (kind == "depth" ? value : 3); ++depth)
            Report(depth);
        BestMove();
        return;
    }
    Report(1);
    if (g_script == "flood") {
        // As fast as the pipe takes them, looking for input every hundred lines.
        for (int n = 0;; ++n) {
            Report(1 + n % 30);
            pollfd input { 0, POLLIN, 0 };
            if (n % 100 == 0 && ::poll(&input, 1, 0) > 0)
                break;
        }
    }
    std::string line;
    int depth = 1;
    while (std::getline(std::cin, line) && line != "stop")
        if (line == "isready")
            Say("readyok");
    Report(++depth);
    BestMove();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_script = argv[1];
    else if (const char* script = std::getenv("LANX_FAKE_UCI"))
        g_script = script;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (g_script == "silent")
            continue;
        if (g_script == "nonsense") {
            Say("Hello! ~~~ " + line + " ~~~ 42");
            continue;
        }
        if (const char* log = std::getenv("LANX_FAKE_UCI_LOG"))
            std::ofstream(log, std::ios::app) << line << '\n';
        if (line == "uci") {
            Say("id name Fake UCI " + g_script);
            if (g_script == "toga") {
                Say("option name Hash type spin default 16 min 4 max 1024");
                Say("option name Number of Threads type spin default 1 min 1 max 4");
            } else {
                Say("option name Threads type spin default 1 min 1 max 64");
                Say("option name Hash type spin default 16 min 1 max 1024");
                Say("option name MultiPV type spin default 1 min 1 max 3");
            }
            if (g_script == "strength") {
                Say("option name Skill Level type spin default 20 min 0 max 20");
                Say("option name UCI_LimitStrength type check default false");
                Say("option name UCI_Elo type spin default 1320 min 1320 max 3190");
            }
            Say("uciok");
            if (g_script == "brief")
                return 0;
        } else if (g_script == "mute" && line != "isready") {
            continue;
        } else if (line == "isready") {
            if (g_script != "unready")
                Say("readyok");
        } else if (line.rfind("setoption name MultiPV value ", 0) == 0) {
            g_lines = std::atoi(line.c_str() + 29);
        } else if (line.rfind("position ", 0) == 0) {
            if (const char* heard = std::getenv("LANX_FAKE_UCI_HEARD"))
                std::ofstream(heard, std::ios::app) << line << '\n';
            SetPosition(line);
        } else if (line.rfind("go", 0) == 0) {
            Go(line);
        } else if (line == "quit" && g_script != "hang") {
            return 0;
        }
    }
    while (g_script == "hang" || g_script == "mute")
        std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
}
