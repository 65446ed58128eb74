/*
 * Checks the basic layout of a position. It covers the square codes and board indices, the byte
 * image written by ToBytes and read back by FromBytes, the standard and empty analyser set-ups,
 * guarded reads and writes of off-board squares, and the order of SquareGrid entries.
 */
#include "rules/position.h"
#include "test_squares.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::At;
using test::S;

TEST(PositionNode, SquareCodesMatchTheBoardIndex)
{
    struct Row {
        const char* name;
        SquareCode code;
        int index;
    };
    // The code keeps the file in the high nibble and the rank in the low nibble, while the index
    // is file*8+rank; for e1 (file 4, rank 0) these give 0x40 and 32.
    const Row rows[] = {
        { "a1", 0x00, 0 },
        { "a8", 0x07, 7 },
        { "b1", 0x10, 8 },
        { "e1", 0x40, 32 },
        { "e8", 0x47, 39 },
        { "g1", 0x60, 48 },
        { "h8", 0x77, 63 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(S(row.name), row.code) << row.name;
        EXPECT_EQ(BoardIndex(row.code), row.index) << row.name;
        EXPECT_EQ(SquareOfIndex(row.index), row.code) << row.name;
    }
    // A nibble of 8 in either half puts the code off the board.
    EXPECT_FALSE(IsOnBoard(SquareCode { 0x08 }));
    EXPECT_FALSE(IsOnBoard(SquareCode { 0x80 }));
}

TEST(PositionNode, BytesLieWhereFilesExpectThem)
{
    PositionNode node = InitialPosition();
    node.next = 0x04030201;
    node.nextPiece = 3;
    const NodeBytes bytes = ToBytes(node);
    // The first four bytes hold the next link, least significant byte first.
    EXPECT_EQ(bytes[0], 0x01); // links are little-endian words on every supported host
    EXPECT_EQ(bytes[3], 0x04);
    // The board starts at byte 8 and follows the board index, so a1 is at byte 8 and a2 at byte 9.
    EXPECT_EQ(bytes[8], Rook); // a1
    EXPECT_EQ(bytes[9], Pawn); // a2
    // Index 39 is e8; 0xFA is the byte pattern of -6, the black king's code.
    EXPECT_EQ(bytes[8 + 39], 0xFA); // e8: black king
    EXPECT_EQ(bytes[79], 0x40);
    EXPECT_EQ(bytes[80], 0x47);
    EXPECT_EQ(bytes[81], 1);
    EXPECT_EQ(bytes[85], 3);
    // Converting to bytes and back must keep every byte.
    EXPECT_EQ(ToBytes(FromBytes(bytes)), bytes);
}

TEST(PositionNode, InitialPositionIsTheStandardSetUp)
{
    const PositionNode node = InitialPosition();
    EXPECT_EQ(At(node, "a1"), Rook);
    EXPECT_EQ(At(node, "b1"), Knight);
    EXPECT_EQ(At(node, "c1"), Bishop);
    EXPECT_EQ(At(node, "d1"), Queen);
    EXPECT_EQ(At(node, "e1"), King);
    EXPECT_EQ(At(node, "h2"), Pawn);
    EXPECT_EQ(At(node, "d8"), -Queen);
    EXPECT_EQ(At(node, "g8"), -Knight);
    EXPECT_EQ(At(node, "e7"), -Pawn);
    EXPECT_EQ(At(node, "e4"), Empty);
    EXPECT_EQ(node.castleWhiteShort + node.castleWhiteLong, 2);
    EXPECT_EQ(node.castleBlackShort + node.castleBlackLong, 2);
    EXPECT_EQ(node.whiteKing, Sq::E1);
    EXPECT_EQ(node.blackKing, Sq::E8);
    EXPECT_EQ(node.sideToMove, White);
    EXPECT_EQ(node.moveNumber, 0);
    EXPECT_EQ(node.epSquare, 0);
    EXPECT_EQ(node.result, 0);
}

TEST(PositionNode, AnalyserStartsFromAnEmptyBoardWithWhiteToMove)
{
    const NodeBytes bytes = ToBytes(EmptyAnalyserPosition());
    // Every byte is zero except byte 81.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], i == 81 ? 1 : 0) << "byte " << i;
}

TEST(PositionNode, OffBoardSquaresReadEmptyAndIgnoreWrites)
{
    PositionNode node = InitialPosition();
    const PositionNode before = node;
    // 0x08 has rank nibble 8, so the read gives 0 instead of touching another square.
    EXPECT_EQ(PieceAt(node, 0x08), 0);
    SetPiece(node, 0x88, Queen);
    SetPiece(node, 0xFF, Queen);
    // Neither write may change any byte of the node.
    EXPECT_EQ(ToBytes(node), ToBytes(before));
}

TEST(SquareGrid, CellsThenLabels)
{
    // Entries 0 to 63 are cells in board-index order, column i/8 and row i%8; for example 58 gives
    // column 7, row 2. Entries from 64 on come after the cells.
    const auto grid = SquareGrid();
    EXPECT_EQ(grid[0].column, 0);
    EXPECT_EQ(grid[9].column, 1);
    EXPECT_EQ(grid[9].row, 1);
    EXPECT_EQ(grid[63].column, 7);
    EXPECT_EQ(grid[63].row, 7);
    EXPECT_EQ(grid[58].column, 7);
    EXPECT_EQ(grid[58].row, 2);
    EXPECT_EQ(grid[69].column, 5);
    EXPECT_EQ(grid[69].row, 5);
}

} // namespace
} // namespace rules
