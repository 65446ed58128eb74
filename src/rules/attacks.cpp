#include "rules/attacks.h"

#include "rules/castling.h"

namespace rules {

namespace {

struct Step {
    int file;
    int rank;
};

constexpr Step LineSteps[] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
constexpr Step DiagonalSteps[] = { { 1, 1 }, { -1, -1 }, { -1, 1 }, { 1, -1 } };
constexpr Step KnightSteps[]
    = { { 2, 1 }, { 2, -1 }, { -2, 1 }, { -2, -1 }, { 1, 2 }, { -1, 2 }, { 1, -2 }, { -1, -2 } };

// A neighbour square and the pawn (if any) of the attacking side that attacks from there.
struct Neighbour {
    Step step;
    int pawnOfSide; // +1: a white pawn attacks from here, -1: a black pawn, 0: none
};

constexpr Neighbour Neighbours[]
    = { { { 1, 1 }, Black }, { { 1, -1 }, White }, { { -1, 1 }, Black }, { { -1, -1 }, White },
          { { 0, 1 }, 0 }, { { 0, -1 }, 0 }, { { 1, 0 }, 0 }, { { -1, 0 }, 0 } };

// Visits every attacker of the square in scan order; stops when the visitor returns true.
template <typename Visit>
void ScanAttackers(const PositionNode& node, SquareCode square, int side, Visit visit)
{
    if (!IsOnBoard(square))
        return;
    const int file = FileOf(square);
    const int rank = RankOf(square);
    auto lines = [&](const Step(&steps)[4], int kind) {
        for (const Step& step : steps) {
            int f = file + step.file;
            int r = rank + step.rank;
            while (IsOnBoard(f, r) && node.board[BoardIndex(f, r)] == 0) {
                f += step.file;
                r += step.rank;
            }
            if (!IsOnBoard(f, r))
                continue;
            const int own = side * node.board[BoardIndex(f, r)];
            if ((own == kind || own == Queen) && visit(f, r))
                return true;
        }
        return false;
    };
    if (lines(LineSteps, Rook) || lines(DiagonalSteps, Bishop))
        return;
    for (const Step& step : KnightSteps) {
        const int f = file + step.file;
        const int r = rank + step.rank;
        if (IsOnBoard(f, r) && side * node.board[BoardIndex(f, r)] == Knight && visit(f, r))
            return;
    }
    for (const Neighbour& n : Neighbours) {
        const int f = file + n.step.file;
        const int r = rank + n.step.rank;
        if (!IsOnBoard(f, r))
            continue;
        const int own = side * node.board[BoardIndex(f, r)];
        if ((own == King || (own == Pawn && n.pawnOfSide == side)) && visit(f, r))
            return;
    }
}

} // namespace

// Lists every piece of `side` that attacks `square`.
int AttackersOf(const PositionNode& position, SquareCode square, int side, MoveBuffer& buffer)
{
    buffer.count = 0;
    const int s = SideOf(side);
    ScanAttackers(position, square, s, [&](int f, int r) {
        AppendEntry(
            buffer, MakeSquare(f, r), square, position.board[BoardIndex(f, r)], MoveKind::Normal);
        return false;
    });
    return buffer.count;
}

// Tells whether any piece of `side` attacks `square`.
bool IsAttacked(const PositionNode& position, SquareCode square, int side)
{
    bool found = false;
    ScanAttackers(position, square, SideOf(side), [&found](int, int) { return found = true; });
    return found;
}

// Tells whether the side to move is in check.
bool IsInCheck(const PositionNode& node)
{
    const int side = SideOf(node.sideToMove);
    return IsAttacked(node, KingSquare(node, side), -side);
}

// Tells whether the king of the side to move would be attacked after the move.
bool KingTargetAttacked(
    SquareCode from, SquareCode to, const MoveBuffer& moves, int index, const PositionNode& node)
{
    if (!IsOnBoard(from) || !IsOnBoard(to))
        return true;
    const int side = SideOf(node.sideToMove);
    PositionNode copy = node;
    const int king = copy.board[BoardIndex(from)];
    copy.board[BoardIndex(from)] = 0;
    copy.board[BoardIndex(to)] = static_cast<PieceCode>(king);
    ClearCastlingRights(copy, side);
    const bool castling = index >= 0 && index < MoveBufferCapacity
        && moves.kind[index] == static_cast<std::uint8_t>(MoveKind::Castling);
    if (castling)
        PlaceCastlingRook(copy, from, to, side);
    SetKingSquare(copy, side, to);
    return IsAttacked(copy, to, -side);
}

} // namespace rules
