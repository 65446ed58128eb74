#include "rules/movegen.h"

namespace rules {

namespace {

struct Step {
    int file;
    int rank;
};

constexpr Step RookSteps[] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
constexpr Step BishopSteps[] = { { -1, -1 }, { 1, 1 }, { -1, 1 }, { 1, -1 } };
constexpr Step QueenSteps[]
    = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 }, { 1, 1 }, { -1, -1 }, { -1, 1 }, { 1, -1 } };
constexpr Step KnightSteps[]
    = { { 2, 1 }, { 2, -1 }, { -2, 1 }, { -2, -1 }, { 1, 2 }, { -1, 2 }, { 1, -2 }, { -1, -2 } };
constexpr Step KingSteps[]
    = { { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 }, { 0, 1 }, { 0, -1 }, { 1, 0 }, { -1, 0 } };
constexpr int PromotionKinds[] = { Queen, Rook, Knight, Bishop };

// Everything one generator run needs about the moving piece.
struct Mover {
    const PositionNode& node;
    MoveBuffer& buffer;
    SquareCode from;
    int file;
    int rank;
    int side;
    int piece;
};

// Piece code on an on-board file/rank.
int CodeAt(const PositionNode& node, int file, int rank)
{
    return node.board[BoardIndex(file, rank)];
}

// Appends a move of the mover's own piece.
void Add(const Mover& m, int file, int rank, int piece, MoveKind kind = MoveKind::Normal)
{
    AppendEntry(m.buffer, m.from, MakeSquare(file, rank), piece, kind);
}

// Walks each direction outward, adding empty squares and the first enemy.
template <std::size_t N> void AddSlides(const Mover& m, const Step (&steps)[N])
{
    for (const Step& step : steps) {
        int f = m.file + step.file;
        int r = m.rank + step.rank;
        for (; IsOnBoard(f, r); f += step.file, r += step.rank) {
            const int target = m.side * CodeAt(m.node, f, r);
            if (target > 0)
                break;
            Add(m, f, r, m.piece);
            if (target < 0)
                break;
        }
    }
}

// Adds each offset square that is empty or enemy-occupied.
template <std::size_t N> void AddLeaps(const Mover& m, const Step (&steps)[N])
{
    for (const Step& step : steps) {
        const int f = m.file + step.file;
        const int r = m.rank + step.rank;
        if (IsOnBoard(f, r) && m.side * CodeAt(m.node, f, r) <= 0)
            Add(m, f, r, m.piece);
    }
}

// Tells whether the listed squares of the first rank of a side (file list) are empty.
bool FilesEmpty(const PositionNode& node, int rank, std::initializer_list<int> files)
{
    for (int file : files) {
        if (CodeAt(node, file, rank) != 0)
            return false;
    }
    return true;
}

// Adds the castling moves the flags and the empty squares allow.
void AddCastling(const Mover& m)
{
    const int rank = m.side == White ? 0 : 7;
    const bool shortRight
        = (m.side == White ? m.node.castleWhiteShort : m.node.castleBlackShort) == 1;
    const bool longRight = (m.side == White ? m.node.castleWhiteLong : m.node.castleBlackLong) == 1;
    const SquareCode kingFrom = MakeSquare(4, rank);
    if (shortRight && FilesEmpty(m.node, rank, { 5, 6 }))
        AppendEntry(m.buffer, kingFrom, MakeSquare(6, rank), m.side * King, MoveKind::Castling);
    if (longRight && FilesEmpty(m.node, rank, { 1, 2, 3 }))
        AppendEntry(m.buffer, kingFrom, MakeSquare(2, rank), m.side * King, MoveKind::Castling);
}

// Adds a pawn move to (file, rank), as four promotions when it reaches the last rank.
void AddPawnTarget(const Mover& m, int file, int rank)
{
    if (rank == 7 || rank == 0) {
        for (int kind : PromotionKinds)
            Add(m, file, rank, m.side * kind, MoveKind::Promotion);
    } else {
        Add(m, file, rank, m.piece);
    }
}

// Adds the pawn's forward step, captures, double step and en-passant capture.
void AddPawnMoves(const Mover& m)
{
    const int ahead = m.rank + m.side;
    if (ahead < 0 || ahead > 7)
        return;
    if (CodeAt(m.node, m.file, ahead) == 0)
        AddPawnTarget(m, m.file, ahead);
    for (int file : { m.file - 1, m.file + 1 }) {
        if (file >= 0 && file <= 7 && m.side * CodeAt(m.node, file, ahead) < 0)
            AddPawnTarget(m, file, ahead);
    }
    const int startRank = m.side == White ? 1 : 6;
    const int twoAhead = m.rank + 2 * m.side;
    if (m.rank == startRank && CodeAt(m.node, m.file, ahead) == 0
        && CodeAt(m.node, m.file, twoAhead) == 0)
        Add(m, m.file, twoAhead, m.piece, MoveKind::DoubleStep);
    const int epRank = m.side == White ? 4 : 3;
    const int epFile = FileOf(m.node.epSquare);
    if (m.rank == epRank && m.node.epSquare != 0 && epFile <= 7
        && (epFile - m.file == 1 || m.file - epFile == 1))
        Add(m, epFile, ahead, m.piece, MoveKind::EnPassant);
}

} // namespace

// Clears the buffer and appends every pseudo-legal move of the piece on `square`.
int GeneratePieceMoves(const PositionNode& position, SquareCode square, MoveBuffer& buffer)
{
    buffer.count = 0;
    if (!IsOnBoard(square))
        return 0;
    const int piece = position.board[BoardIndex(square)];
    const int side = piece > 0 ? White : Black;
    const Mover m { position, buffer, square, FileOf(square), RankOf(square), side, piece };
    switch (KindOf(piece)) {
    case Rook:
        AddSlides(m, RookSteps);
        break;
    case Bishop:
        AddSlides(m, BishopSteps);
        break;
    case Queen:
        AddSlides(m, QueenSteps);
        break;
    case Knight:
        AddLeaps(m, KnightSteps);
        break;
    case King:
        AddLeaps(m, KingSteps);
        AddCastling(m);
        break;
    case Pawn:
        AddPawnMoves(m);
        break;
    default:
        break;
    }
    return buffer.count;
}

} // namespace rules
