#include "rules/castling.h"

namespace rules {

// Clears both castling rights of a side.
void ClearCastlingRights(PositionNode& node, int side)
{
    if (side == White)
        node.castleWhiteShort = node.castleWhiteLong = 0;
    else
        node.castleBlackShort = node.castleBlackLong = 0;
}

// Clears the right of every corner the move starts or ends on.
void ClearCornerRights(PositionNode& node, SquareCode from, SquareCode to)
{
    for (SquareCode sq : { from, to }) {
        if (sq == Sq::A1)
            node.castleWhiteLong = 0;
        else if (sq == Sq::H1)
            node.castleWhiteShort = 0;
        else if (sq == Sq::A8)
            node.castleBlackLong = 0;
        else if (sq == Sq::H8)
            node.castleBlackShort = 0;
    }
}

// Moves the castling rook next to the king's target.
void PlaceCastlingRook(PositionNode& node, SquareCode from, SquareCode to, int side)
{
    const int rookFile = FileOf(to) > FileOf(from) ? 7 : 0;
    SetPiece(node, MakeSquare((FileOf(from) + FileOf(to)) / 2, RankOf(to)), side * Rook);
    SetPiece(node, MakeSquare(rookFile, RankOf(to)), Empty);
}

} // namespace rules
