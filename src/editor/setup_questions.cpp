/*
 * Builds the yes/no questions that finish an edited position and writes their answers back into
 * it. CastlingQuestions and EnPassantQuestions read the board through At and return SetUpQuestion
 * records, each naming a byte offset inside rules::PositionNode and the value a yes stores there.
 * PastedAnswer answers a question from pasted FEN data, and ApplyAnswer writes the byte; the
 * offset is the only link between a question and its field.
 */
#include "editor/setup_questions.h"

#include "rules/notation.h"

#include <cstddef>

namespace editor {

namespace {

int At(const rules::PositionNode& p, int file, int rank)
{
    return p.board[rules::BoardIndex(file, rank)];
}

// The en-passant question: the text names the capture, the offset is epSquare's, and the value a
// yes writes is the target square.
SetUpQuestion Capture(int fromFile, int fromRank, int toFile, int toRank)
{
    return { rules::SquareName(fromFile, fromRank) + "x" + rules::SquareName(toFile, toRank)
            + "  en passant üthet-e?",
        static_cast<int>(offsetof(rules::PositionNode, epSquare)),
        rules::MakeSquare(toFile, toRank) };
}

} // namespace

std::vector<SetUpQuestion> CastlingQuestions(const rules::PositionNode& p)
{
    std::vector<SetUpQuestion> out;
    // Each castling question needs its king and rook on their home squares; black pieces are
    // stored negated, hence -rules::King and -rules::Rook.
    const bool whiteKing = At(p, 4, 0) == rules::King;
    const bool blackKing = At(p, 4, 7) == -rules::King;
    if (whiteKing && At(p, 0, 0) == rules::Rook)
        out.push_back({ "Ba1 - Ke1 sáncolhat-e?",
            static_cast<int>(offsetof(rules::PositionNode, castleWhiteLong)), 1 });
    if (whiteKing && At(p, 7, 0) == rules::Rook)
        out.push_back({ "Bh1 - Ke1 sáncolhat-e?",
            static_cast<int>(offsetof(rules::PositionNode, castleWhiteShort)), 1 });
    if (blackKing && At(p, 0, 7) == -rules::Rook)
        out.push_back({ "Ba8 - Ke8 sáncolhat-e?",
            static_cast<int>(offsetof(rules::PositionNode, castleBlackLong)), 1 });
    if (blackKing && At(p, 7, 7) == -rules::Rook)
        out.push_back({ "Bh8 - Ke8 sáncolhat-e?",
            static_cast<int>(offsetof(rules::PositionNode, castleBlackShort)), 1 });
    return out;
}

std::optional<bool> PastedAnswer(const SetUpQuestion& q, const game::PastedAnswers& answers)
{
    // An en-passant question counts as a yes only when the pasted target square is the very square
    // it asks about.
    if (q.byteOffset == static_cast<int>(offsetof(rules::PositionNode, epSquare))) {
        if (!answers.epSquare)
            return std::nullopt;
        return *answers.epSquare == q.value;
    }
    if (!answers.castling)
        return std::nullopt;
    // The four castling flags are read as consecutive bytes from castleWhiteShort's offset, so
    // index 0..3 picks the matching entry of the pasted array; an offset outside that run gives no
    // answer.
    const int first = static_cast<int>(offsetof(rules::PositionNode, castleWhiteShort));
    const int index = q.byteOffset - first;
    if (index < 0 || index > 3)
        return std::nullopt;
    return (*answers.castling)[static_cast<std::size_t>(index)] != 0;
}

std::vector<SetUpQuestion> EnPassantQuestions(const rules::PositionNode& p)
{
    std::vector<SetUpQuestion> out;
    const bool whiteToMove = p.sideToMove == rules::White;
    // Only pawns side by side on the rank a double step ends on can capture en passant: rank index
    // 4 when White moves, 3 when Black does. f stops at 6 so f + 1 stays on the board.
    const int rank = whiteToMove ? 4 : 3;
    for (int f = 0; f < 7; ++f) {
        const int left = At(p, f, rank);
        const int right = At(p, f + 1, rank);
        if (!whiteToMove) {
            if (left == rules::Pawn && right == -rules::Pawn)
                out.push_back(Capture(f + 1, 3, f, 2));
            if (left == -rules::Pawn && right == rules::Pawn)
                out.push_back(Capture(f, 3, f + 1, 2));
        } else {
            // Example: White to move, a white pawn on file 2 and a black one on file 3 at rank
            // index 4 give Capture(2, 4, 3, 5), the white pawn taking onto rank index 5 behind the
            // black one.
            if (left == rules::Pawn && right == -rules::Pawn)
                out.push_back(Capture(f, 4, f + 1, 5));
            if (left == -rules::Pawn && right == rules::Pawn)
                out.push_back(Capture(f + 1, 4, f, 5));
        }
    }
    return out;
}

void ApplyAnswer(rules::PositionNode& position, const SetUpQuestion& question)
{
    // Stores the value in the byte at the question's offset within the record: 1 for a castling
    // flag, the target square for en passant.
    reinterpret_cast<std::uint8_t*>(&position)[question.byteOffset] = question.value;
}

} // namespace editor
