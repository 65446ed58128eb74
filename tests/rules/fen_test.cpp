#include "rules/fen.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

    using test::At;
    using test::Fen;
    using test::S;

    TEST(NodeFromFen, StartPositionEqualsTheInitialPosition)
    {
        const PositionNode node = Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        EXPECT_EQ(ToBytes(node), ToBytes(InitialPosition()));
    }

    struct FieldCase {
        const char* name;
        const char* fen;
        int sideToMove;
        int moveNumber;
        SquareCode epSquare;
        int castling; // bits: 8 white short, 4 white long, 2 black short, 1 black long
    };

    class FenFields : public testing::TestWithParam<FieldCase> { };

    TEST_P(FenFields, MapOntoTheRecord)
    {
        const FieldCase& c = GetParam();
        const PositionNode node = Fen(c.fen);
        EXPECT_EQ(node.sideToMove, c.sideToMove);
        EXPECT_EQ(node.moveNumber, c.moveNumber);
        EXPECT_EQ(node.epSquare, c.epSquare);
        EXPECT_EQ(node.castleWhiteShort * 8 + node.castleWhiteLong * 4 + node.castleBlackShort * 2
                + node.castleBlackLong,
            c.castling);
    }

    const FieldCase FieldCases[] = {
        { "AfterE4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", Black, 1, 0x42,
            15 },
        { "AfterE5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", White, 1,
            0x45, 15 },
        { "ClocksLeftOut", "4k3/8/8/8/8/8/8/4K3 b - -", Black, 1, 0, 0 },
        { "MoveNumberClamped", "4k3/8/8/8/8/8/8/4K3 b - - 0 999", Black, 255, 0, 0 },
        { "RightsNeedKingAndRook", "r3k3/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", White, 0, 0, 5 },
        { "UnusableEnPassantIgnored", "4k3/8/8/8/8/8/8/4K3 w - e6 0 1", White, 0, 0, 0 },
    };

    INSTANTIATE_TEST_SUITE_P(Table, FenFields, testing::ValuesIn(FieldCases),
        [](const testing::TestParamInfo<FieldCase>& param) {
            return std::string(param.param.name);
        });

    TEST(NodeFromFen, FindsBothKings)
    {
        const PositionNode node = Fen("8/8/3k4/8/8/8/1K6/8 w - - 0 1");
        EXPECT_EQ(node.whiteKing, S("b2"));
        EXPECT_EQ(node.blackKing, S("d6"));
        EXPECT_EQ(At(node, "b2"), King);
    }

    struct BadCase {
        const char* name;
        const char* fen;
        const char* error;
    };

    class BadFen : public testing::TestWithParam<BadCase> { };

    TEST_P(BadFen, IsRefusedWithAMessage)
    {
        const FenResult result = NodeFromFen(GetParam().fen);
        EXPECT_FALSE(result.node.has_value());
        EXPECT_EQ(result.error, GetParam().error);
    }

    const BadCase BadCases[] = {
        { "Empty", "", "FEN needs 4 to 6 fields, got 0" },
        { "TooManyFields", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "FEN needs 4 to 6 fields, got 7" },
        { "ShortRank", "4k3/8/8/8/8/8/8/4K2 w - - 0 1",
            "FEN board must have 8 ranks of 8 squares" },
        { "LongRank", "4k3/8/8/8/8/8/8/4K4 w - - 0 1", "FEN rank 1 has more than 8 squares" },
        { "NineRanks", "4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", "FEN board has more than 8 ranks" },
        { "UnknownPiece", "4k3/8/8/8/8/8/8/4K2X w - - 0 1",
            "FEN board has an unknown character 'X'" },
        { "NoBlackKing", "8/8/8/8/8/8/8/4K3 w - - 0 1",
            "FEN needs exactly one white king and one black king" },
        { "TwoWhiteKings", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",
            "FEN needs exactly one white king and one black king" },
        { "PawnOnLastRank", "4k2P/8/8/8/8/8/8/4K3 w - - 0 1",
            "FEN has a pawn on the first or last rank" },
        { "BadSide", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "FEN side to move must be 'w' or 'b'" },
        { "BadCastling", "4k3/8/8/8/8/8/8/4K3 w KK - 0 1",
            "FEN castling field must be '-' or letters of KQkq, each once" },
        { "EnPassantWrongRank", "4k3/8/8/8/8/8/8/4K3 w - e3 0 1",
            "FEN en-passant square must be '-' or a square on rank 6" },
        { "BadHalfMoves", "4k3/8/8/8/8/8/8/4K3 w - - x 1",
            "FEN half-move clock must be a whole number" },
        { "ZeroFullMove", "4k3/8/8/8/8/8/8/4K3 w - - 0 0",
            "FEN full-move number must be a whole number from 1" },
        { "OpponentInCheck", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
            "FEN side not to move is in check" },
    };

    INSTANTIATE_TEST_SUITE_P(Table, BadFen, testing::ValuesIn(BadCases),
        [](const testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

    TEST(FenFromNode, RoundTripsStandardPositions)
    {
        const char* const fens[] = {
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q2/PPPBBPPP/R3K2R w KQkq - 0 1",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 12",
        };
        for (const char* fen : fens)
            EXPECT_EQ(FenFromNode(Fen(fen)), fen);
    }

    TEST(FenFromNode, WritesMalformedBytesSafely)
    {
        PositionNode node {};
        for (int i = 0; i < 64; ++i)
            node.board[i] = static_cast<PieceCode>(i * 37 - 100);
        node.epSquare = 0x99;
        node.sideToMove = 5;
        const std::string fen = FenFromNode(node);
        EXPECT_NE(fen.find(" b - - 0 1"), std::string::npos) << fen;
    }

} // namespace
} // namespace rules
