#pragma once

// Random legal games for tests and benchmarks: moves chosen at random until the game ends or
// the ply limit is reached, each position judged as the program judges a made move.

#include "rules/game_history.h"
#include "rules/legal_moves.h"
#include "rules/make_move.h"
#include "rules/verdict.h"

#include <random>
#include <string>

namespace testsupport {

// False when a chosen legal move was not made (the rules disagree with themselves).
[[nodiscard]] inline bool PlayRandomMoves(rules::GameHistory& game, std::mt19937& rng, int plies)
{
    for (int ply = 0; ply < plies && game.Last().result == 0; ++ply) {
        rules::MoveList list;
        const int count = rules::LegalMoves(game.Current(), list);
        if (count <= 0)
            break;
        const rules::PackedMove move
            = list.moves[std::uniform_int_distribution<int>(0, count - 1)(rng)];
        const rules::MoveOutcome made
            = rules::MakeMove(game, move.from, move.to, rules::KindOf(move.piece));
        if (made.result != rules::MoveResult::Made)
            return false;
        std::string text;
        rules::ApplyVerdict(rules::JudgePosition(*made.linked), *made.linked, text);
        game.StepNext();
    }
    return true;
}

} // namespace testsupport
