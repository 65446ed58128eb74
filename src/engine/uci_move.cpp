/*
 * Converts between move text in long algebraic form and the rules' packed moves. Reading text
 * never builds a move itself. It generates the position's legal moves and returns the one whose
 * from, to and promotion kind match, so the result is a listed legal move or nothing. Writing goes
 * the other way, from the squares and, for a promotion, the promoted kind.
 */
#include "engine/uci_move.h"

#include "engine/uci_line.h"
#include "rules/legal_moves.h"

namespace engine {

namespace {

// The promoted kind a suffix letter stands for; 0 for none.
int PromotionKind(char letter)
{
    switch (letter) {
    case 'q':
        return rules::Queen;
    case 'r':
        return rules::Rook;
    case 'b':
        return rules::Bishop;
    case 'n':
        return rules::Knight;
    default:
        // Any other letter gives 0, which matches no promotion.
        return 0;
    }
}

char PromotionLetter(int kind)
{
    switch (kind) {
    case rules::Queen:
        return 'q';
    case rules::Rook:
        return 'r';
    case rules::Bishop:
        return 'b';
    default:
        // Every kind other than queen, rook or bishop is written as 'n'.
        return 'n';
    }
}

} // namespace

std::optional<rules::PackedMove> LegalMoveOf(const rules::PositionNode& node, std::string_view text)
{
    if (!LooksLikeUciMove(text))
        return std::nullopt;
    // Letters and digits map to 0 to 7. For example, "e2" gives file 4 and rank 1.
    const rules::SquareCode from = rules::MakeSquare(text[0] - 'a', text[1] - '1');
    const rules::SquareCode to = rules::MakeSquare(text[2] - 'a', text[3] - '1');
    const int promoted = text.size() == 5 ? PromotionKind(text[4]) : 0;
    rules::MoveList list;
    const int count = rules::LegalMoves(node, list);
    for (int i = 0; i < count; ++i) {
        const rules::PackedMove move = list.moves[i];
        if (move.from != from || move.to != to)
            continue;
        const bool promotion = move.kind == rules::MoveKind::Promotion;
        // A promotion matches only its own letter, and any other move matches only when no letter
        // was given. So "e7e8" names nothing where only promotions lead there.
        if (promotion ? rules::KindOf(move.piece) == promoted : promoted == 0)
            return move;
    }
    return std::nullopt;
}

std::string UciText(rules::PackedMove move)
{
    std::string text;
    text += static_cast<char>('a' + rules::FileOf(move.from));
    text += static_cast<char>('1' + rules::RankOf(move.from));
    text += static_cast<char>('a' + rules::FileOf(move.to));
    text += static_cast<char>('1' + rules::RankOf(move.to));
    // The piece field is read as the promoted kind, just as LegalMoveOf compares it.
    if (move.kind == rules::MoveKind::Promotion)
        text += PromotionLetter(rules::KindOf(move.piece));
    return text;
}

} // namespace engine
