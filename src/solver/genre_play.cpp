/*
 * Chooses the defender's move in a self- or reflex-mate and writes a help-mate line as text.
 * GenreDefence turns the node into a search board, takes the solver's defender choices and tests
 * each by searching the attacker's replies. HelpLineText replays the packed moves from the start
 * node to name each one.
 */
#include "solver/genre_play.h"

#include "rules/apply_move.h"
#include "rules/notation.h"
#include "solver/search_board.h"

namespace solver {

std::optional<rules::PackedMove> GenreDefence(
    GenreSolver& solver, const rules::PositionNode& node, int movesLeft)
{
    const std::optional<SearchBoard> board = BoardFromNode(node, nullptr);
    if (!board || movesLeft < 1)
        return std::nullopt;
    // Begin clears any stop left by an earlier search; without it, Stopped could end this search
    // at once.
    solver.Begin();
    const std::vector<Move> choices = solver.DefenderChoices(*board);
    std::optional<Move> quiet;
    for (const Move m : choices) {
        if (GenreSolver::Mates(*board, m))
            continue;
        if (!quiet)
            quiet = m;
        // The last move left: any move that does not mate escapes.
        if (movesLeft == 1)
            return PackedOf(m);
        SearchBoard after;
        MakeMove(*board, after, m);
        // The attacker gets one defender move fewer: with movesLeft 3 it must force the mate
        // within 2.
        const bool lost = solver.AttackerWithin(after, movesLeft - 1);
        if (solver.Stopped())
            return std::nullopt;
        if (!lost)
            return PackedOf(m);
    }
    if (quiet)
        return PackedOf(*quiet);
    // Every choice mates, so the first is played.
    if (!choices.empty())
        return PackedOf(choices.front());
    return std::nullopt;
}

std::string HelpLineText(
    const rules::PositionNode& start, const std::vector<rules::PackedMove>& line, bool setPlay)
{
    std::string text;
    rules::PositionNode position = start;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Move pairs are counted from the side that begins, whichever colour it is.
        const std::size_t ply = setPlay ? i + 1 : i;
        if (ply % 2 == 0)
            text += (i == 0 ? "" : " ") + std::to_string(ply / 2 + 1) + ".";
        else if (i == 0)
            text += "1...";
        else
            text += ' ';
        rules::PositionNode next {};
        rules::ApplyPackedMove(position, next, line[i]);
        std::string move = rules::PackedMoveNotation(position, line[i], next);
        move.erase(move.find_last_not_of(' ') + 1);
        position = next;
        if (i + 1 == line.size()) {
            // A final check mark gives way to " #".
            if (!move.empty() && move.back() == '+')
                move.pop_back();
            move += " #";
        }
        text += move;
    }
    return text;
}

} // namespace solver
