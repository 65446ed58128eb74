/*
 * Checks which questions the editor derives from a set-up position, and how ApplyAnswer writes a
 * yes back into it. Every FEN used here has "-" for castling and en passant, so these rights can
 * only come from answers. Texts reduces a question list to its texts so it can be compared with
 * expected strings.
 */
#include "editor/setup_questions.h"
#include "rules/fen.h"

#include <gtest/gtest.h>

namespace {

rules::PositionNode Fen(const char* fen) { return *rules::NodeFromFen(fen).node; }

std::vector<std::string> Texts(const std::vector<editor::SetUpQuestion>& questions)
{
    std::vector<std::string> out;
    for (const auto& q : questions)
        out.push_back(q.text);
    return out;
}

TEST(SetUpQuestions, CastlingIsAskedOnlyWhereKingAndRookStandAtHome)
{
    // The white rook on a1 and the black rook on h8 each stand next to their king at home, giving
    // one question each.
    const auto position = Fen("4k2r/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(Texts(editor::CastlingQuestions(position)),
        (std::vector<std::string> { "Ba1 - Ke1 sáncolhat-e?", "Bh8 - Ke8 sáncolhat-e?" }));
    // The white king on d1 is off its home square, so only Black's two rooks count.
    EXPECT_TRUE(editor::CastlingQuestions(Fen("r3k2r/8/8/8/8/8/8/R2K3R w - - 0 1")).size() == 2);
}

TEST(SetUpQuestions, EnPassantCapturesFollowTheFilePairs)
{
    auto white = Fen("4k3/8/8/3pPp2/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(Texts(editor::EnPassantQuestions(white)),
        (std::vector<std::string> { "e5xd6  en passant üthet-e?", "e5xf6  en passant üthet-e?" }));
    // Only the black pawn on b4 stands beside a white pawn on the fourth rank, so it gets one
    // question.
    auto black = Fen("4k3/8/8/8/Pp6/8/8/4K3 b - - 0 1");
    const auto questions = editor::EnPassantQuestions(black);
    ASSERT_EQ(Texts(questions), std::vector<std::string> { "b4xa3  en passant üthet-e?" });
    editor::ApplyAnswer(black, questions[0]);
    // The answer sets the capture square a3, which is file 0, rank 2.
    EXPECT_EQ(black.epSquare, rules::MakeSquare(0, 2));
}

TEST(SetUpQuestions, AnsweredCastlingSetsItsFlag)
{
    auto position = Fen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    const auto questions = editor::CastlingQuestions(position);
    ASSERT_EQ(questions.size(), 1u);
    editor::ApplyAnswer(position, questions[0]);
    EXPECT_EQ(position.castleWhiteShort, 1);
    EXPECT_EQ(position.castleWhiteLong, 0);
}

} // namespace
