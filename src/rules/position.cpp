#include "rules/position.h"

#include <cstring>

namespace rules {

// Copies a node into its 88-byte image.
NodeBytes ToBytes(const PositionNode& node)
{
    NodeBytes bytes {};
    std::memcpy(bytes.data(), &node, sizeof node);
    return bytes;
}

// Builds a node from its 88-byte image.
PositionNode FromBytes(const NodeBytes& bytes)
{
    PositionNode node {};
    std::memcpy(&node, bytes.data(), sizeof node);
    return node;
}

// Piece code on a square; 0 for a square off the board.
PieceCode PieceAt(const PositionNode& node, SquareCode sq)
{
    return IsOnBoard(sq) ? node.board[BoardIndex(sq)] : PieceCode { 0 };
}

// Puts a piece on a square; a square off the board is left alone.
void SetPiece(PositionNode& node, SquareCode sq, int code)
{
    if (IsOnBoard(sq))
        node.board[BoardIndex(sq)] = static_cast<PieceCode>(code);
}

// King square of a side (+1 white, anything else black).
SquareCode KingSquare(const PositionNode& node, int side)
{
    return side == White ? node.whiteKing : node.blackKing;
}

// Stores the king square of a side.
void SetKingSquare(PositionNode& node, int side, SquareCode sq)
{
    if (side == White)
        node.whiteKing = sq;
    else
        node.blackKing = sq;
}

// The standard initial position, white to move, links and move bytes zero.
PositionNode InitialPosition()
{
    static constexpr int BackRank[8] = { Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook };
    PositionNode node {};
    for (int file = 0; file < 8; ++file) {
        node.board[BoardIndex(file, 0)] = static_cast<PieceCode>(BackRank[file]);
        node.board[BoardIndex(file, 1)] = Pawn;
        node.board[BoardIndex(file, 6)] = -Pawn;
        node.board[BoardIndex(file, 7)] = static_cast<PieceCode>(-BackRank[file]);
    }
    node.castleWhiteShort = node.castleWhiteLong = 1;
    node.castleBlackShort = node.castleBlackLong = 1;
    node.whiteKing = Sq::E1;
    node.blackKing = Sq::E8;
    node.sideToMove = White;
    return node;
}

// The analyser's empty first position: every byte 0 except sideToMove = +1.
PositionNode EmptyAnalyserPosition()
{
    PositionNode node {};
    node.sideToMove = White;
    return node;
}

// The 72 square objects of the drawn board.
std::array<TFeld, 72> SquareGrid()
{
    std::array<TFeld, 72> grid {};
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row)
            grid[static_cast<std::size_t>(column * 8 + row)] = TFeld { column, row };
    }
    for (int label = 0; label < 8; ++label)
        grid[static_cast<std::size_t>(64 + label)] = TFeld { label, label };
    return grid;
}

} // namespace rules
