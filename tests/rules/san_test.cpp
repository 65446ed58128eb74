// Standard algebraic notation: every form players write is read, one form is written.

#include "rules/legal_moves.h"
#include "rules/san.h"
#include "test_squares.h"

#include <string>

#include <gtest/gtest.h>

namespace rules {
namespace {

using test::Fen;

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Knights b1 and f3 reach d2; rooks a1 and a5 reach a3; queens a1, a3, c1 reach b2.
constexpr const char* Knights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
constexpr const char* Rooks = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1";
constexpr const char* Queens = "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1";
// e8=Q checks and is answered by Rxe8; exd8=Q mates.
constexpr const char* Promotion = "3r3k/4P1pp/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* EnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
// Both sides keep every castling right and the a- and h-files are open, so Rxa8+ captures with
// check and Kg1 is short castling.
constexpr const char* Castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// Qh4 mates, so the # sign is optional when reading and is always written.
constexpr const char* FoolsMate = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2";
// No white pawn can reach d3, so d3 fits nothing; e3 takes on d4, and c2 can make its double step
// to c4.
constexpr const char* PawnOrCapture = "4k3/8/8/8/3p4/4P3/2P5/4K3 w - - 0 1";

struct SanCase {
    const char* name;
    const char* fen;
    const char* text;
    // 0 means no legal move fits, and more than 1 means the text is ambiguous.
    int count; // legal moves the text fits
    const char* written; // SanOfMove of the one move, when count is 1
};

class ReadSan : public testing::TestWithParam<SanCase> { };

TEST_P(ReadSan, FindsTheMoveAndWritesItBack)
{
    const SanCase& c = GetParam();
    const PositionNode node = Fen(c.fen);
    const SanMatch match = MatchSan(node, c.text);
    // Well-formed is expected even when the text fits no move or several, because shape and
    // legality are judged apart.
    EXPECT_TRUE(match.wellFormed);
    ASSERT_EQ(match.count, c.count);
    if (c.count == 1) {
        EXPECT_EQ(SanOfMove(node, match.move), c.written);
    }
}

// A from-to pair with no piece letter is read as a pawn move, so g1f3 fits nothing while e2e4
// fits. A letter-free pawn step with a square given is read as a capture only if it names another
// file. When a file or rank is needed, the written form prefers the file, so N3d2 comes back as
// Nfd2. Queens on a1, a3 and c1 share both a file and a rank, so b2 from a1 needs the full square.
// A promotion without a piece letter fits all four promotions.
const SanCase SanCases[] = {
    { "PawnStep", Start, "e4", 1, "e4" },
    { "KnightMove", Start, "Nf3", 1, "Nf3" },
    { "LongNotation", Start, "Ng1-f3", 1, "Nf3" },
    { "LongNotationWithoutDash", Start, "g1f3", 0, "" },
    { "PawnFromAndTo", Start, "e2e4", 1, "e4" },
    { "PawnWithDash", Start, "e2-e4", 1, "e4" },
    { "PieceFromBothCoordinates", Start, "Ng1f3", 1, "Nf3" },
    { "AnnotationSuffixes", Start, "Nf3!?", 1, "Nf3" },
    { "DoubleSuffix", Start, "e4!!", 1, "e4" },
    { "NoSuchMove", Start, "Nf4", 0, "" },
    { "PieceMissing", Start, "Bb5", 0, "" },
    { "AmbiguousKnights", Knights, "Nd2", 2, "" },
    { "KnightByFile", Knights, "Nbd2", 1, "Nbd2" },
    { "KnightByRank", Knights, "N3d2", 1, "Nfd2" },
    { "KnightFromSquare", Knights, "Nf3d2", 1, "Nfd2" },
    { "KnightWithNeedlessCaptureMark", Knights, "Nbxd2", 1, "Nbd2" },
    { "RookByRank", Rooks, "R1a3", 1, "R1a3" },
    { "RookByFileIsNotEnough", Rooks, "Raa3", 2, "" },
    { "QueenByBoth", Queens, "Qa1b2", 1, "Qa1b2" },
    { "QueenByFileLeavesTwo", Queens, "Qab2", 2, "" },
    { "QueenAlone", Queens, "Qcb2", 1, "Qcb2" },
    { "PromotionWithEquals", Promotion, "e8=Q+", 1, "e8=Q+" },
    { "PromotionWithoutEquals", Promotion, "e8Q", 1, "e8=Q+" },
    { "PromotionLowerCase", Promotion, "e8=n", 1, "e8=N" },
    { "PromotionInBrackets", Promotion, "e8(R)", 1, "e8=R+" },
    { "PromotionWithSlash", Promotion, "e8/B", 1, "e8=B" },
    { "PromotionCaptureMate", Promotion, "exd8=Q", 1, "exd8=Q#" },
    { "UnderpromotionCaptureMate", Promotion, "exd8R#", 1, "exd8=R#" },
    { "PromotionPieceLeftOut", Promotion, "e8", 4, "" },
    { "EnPassant", EnPassant, "exd6", 1, "exd6" },
    { "EnPassantMarked", EnPassant, "exd6e.p.", 1, "exd6" },
    { "EnPassantWithColon", EnPassant, "e:d6", 1, "exd6" },
    { "ShortCastling", Castling, "O-O", 1, "O-O" },
    { "ShortCastlingWithZeros", Castling, "0-0", 1, "O-O" },
    { "LongCastlingWithZeros", Castling, "0-0-0", 1, "O-O-O" },
    { "LongCastlingLowerCase", Castling, "o-o-o", 1, "O-O-O" },
    { "CastlingAsKingMove", Castling, "Kg1", 1, "O-O" },
    { "RookTakesRookWithCheck", Castling, "Rxa8+", 1, "Rxa8+" },
    { "Mate", FoolsMate, "Qh4#", 1, "Qh4#" },
    { "MateSignLeftOut", FoolsMate, "Qh4", 1, "Qh4#" },
    { "PawnStepIsNotACapture", PawnOrCapture, "d3", 0, "" },
    { "PawnCaptureByFile", PawnOrCapture, "exd4", 1, "exd4" },
    { "PawnCaptureWithoutMark", PawnOrCapture, "ed4", 1, "exd4" },
    { "PawnStepFromItsFile", PawnOrCapture, "c4", 1, "c4" },
};

INSTANTIATE_TEST_SUITE_P(Table, ReadSan, testing::ValuesIn(SanCases),
    [](const testing::TestParamInfo<SanCase>& param) { return std::string(param.param.name); });

TEST(ReadSan, TextsWithoutTheShapeOfAMoveAreMalformed)
{
    const PositionNode node = Fen(Start);
    // Each text must either be malformed or fit no move; the last is a two-byte non-ASCII
    // sequence.
    for (const char* text : { "", "--", "Z0", "e9", "Nf", "xe4", "Nf3f3f3", "Kk1", "O-O-O-O",
             "e8=K", "e4=Q", "@@@@", "e4e5e6", "\xC3\xA9" }) {
        const SanMatch match = MatchSan(node, text);
        EXPECT_FALSE(match.wellFormed && match.count > 0) << text;
    }
    // These two must be reported as malformed outright, not just as fitting nothing.
    EXPECT_FALSE(MatchSan(node, "Nf3f3f3").wellFormed);
    EXPECT_FALSE(MatchSan(node, "").wellFormed);
}

TEST(WriteSan, EveryLegalMoveReadsBackAsItself)
{
    for (const char* fen :
        { Start, Knights, Rooks, Queens, Promotion, EnPassant, Castling, FoolsMate, PawnOrCapture,
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" }) {
        const PositionNode node = Fen(fen);
        MoveList list;
        const int count = LegalMoves(node, list);
        for (int i = 0; i < count; ++i) {
            // Every legal move is written and then read back; it must give exactly one match, and
            // that match must be the same move, so the written form is never ambiguous.
            const std::string san = SanOfMove(node, list.moves[i]);
            const SanMatch match = MatchSan(node, san);
            EXPECT_EQ(match.count, 1) << fen << " " << san;
            EXPECT_EQ(match.move, list.moves[i]) << fen << " " << san;
        }
    }
}

} // namespace
} // namespace rules
