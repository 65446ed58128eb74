#include "files/position_check.h"

#include "rules/make_move.h"
#include "rules/notation.h"

#include <algorithm>
#include <cstring>

namespace files {

namespace {

// Tells whether a result code is one the rules write.
bool IsKnownResult(std::uint8_t result)
{
    return result == 0 || (result >= 4 && result <= 11)
        || result == rules::ResultCode::ProblemClosed;
}

// What is wrong with a king square of one side, or nothing.
std::optional<std::string> KingProblem(const rules::PositionNode& node, int side)
{
    const int king = side * rules::King;
    const int count
        = static_cast<int>(std::count(std::begin(node.board), std::end(node.board), king));
    const char* colour = side == rules::White ? "white" : "black";
    if (count != 1)
        return std::string(colour) + " has " + std::to_string(count) + " kings";
    const rules::SquareCode sq = rules::KingSquare(node, side);
    if (!rules::IsOnBoard(sq) || rules::PieceAt(node, sq) != king)
        return std::string(colour) + " king is not on its stored square";
    return std::nullopt;
}

// A castling right and the squares it needs.
struct CastlingNeed {
    std::size_t offset;
    rules::SquareCode king;
    rules::SquareCode rook;
    int side;
};

constexpr CastlingNeed CastlingNeeds[] = {
    { offsetof(rules::PositionNode, castleWhiteShort), rules::Sq::E1, rules::Sq::H1, rules::White },
    { offsetof(rules::PositionNode, castleWhiteLong), rules::Sq::E1, rules::Sq::A1, rules::White },
    { offsetof(rules::PositionNode, castleBlackShort), rules::Sq::E8, rules::Sq::H8, rules::Black },
    { offsetof(rules::PositionNode, castleBlackLong), rules::Sq::E8, rules::Sq::A8, rules::Black },
};

// What is wrong with the castling rights, or nothing.
std::optional<std::string> CastlingProblem(const rules::PositionNode& node)
{
    const rules::NodeBytes bytes = rules::ToBytes(node);
    for (const CastlingNeed& need : CastlingNeeds) {
        // Only 1 grants the right; the move generator trusts it without looking at the board.
        if (bytes[need.offset] != 1)
            continue;
        if (rules::PieceAt(node, need.king) != need.side * rules::King
            || rules::PieceAt(node, need.rook) != need.side * rules::Rook)
            return "castling right without king and rook at home";
    }
    return std::nullopt;
}

// What is wrong with the en-passant square, or nothing.
std::optional<std::string> EnPassantProblem(const rules::PositionNode& node)
{
    const rules::SquareCode ep = node.epSquare;
    if (ep == 0)
        return std::nullopt;
    // White's double step passes rank 3 and leaves black to move; black's passes rank 6.
    const bool afterWhite = rules::RankOf(ep) == 2 && node.sideToMove == rules::Black;
    const bool afterBlack = rules::RankOf(ep) == 5 && node.sideToMove == rules::White;
    if (!rules::IsOnBoard(ep) || !(afterWhite || afterBlack))
        return "impossible en-passant square";
    return std::nullopt;
}

} // namespace

// What is wrong with one position record.
std::optional<std::string> PositionRecordProblem(const rules::PositionNode& node)
{
    for (const rules::PieceCode code : node.board) {
        if (!rules::IsValidPiece(code))
            return "piece code " + std::to_string(code) + " outside -6..6";
    }
    if (node.sideToMove != rules::White && node.sideToMove != rules::Black)
        return "side to move " + std::to_string(node.sideToMove) + " is neither 1 nor -1";
    for (const int side : { rules::White, rules::Black }) {
        if (auto problem = KingProblem(node, side))
            return problem;
    }
    if (auto problem = EnPassantProblem(node))
        return problem;
    if (auto problem = CastlingProblem(node))
        return problem;
    if (!IsKnownResult(node.result))
        return "unknown result code " + std::to_string(node.result);
    return std::nullopt;
}

// What is wrong with the step from a node to its successor.
std::optional<std::string> StoredMoveProblem(
    const rules::PositionNode& node, const rules::PositionNode& successor)
{
    if (successor.sideToMove != -node.sideToMove)
        return "the side to move does not change";
    rules::PositionNode from = node;
    from.result = 0; // an end mark on a position inside the game must not hide its move
    const rules::MoveOutcome outcome
        = rules::MakeMove(from, node.nextFrom, node.nextTo, node.nextPiece);
    if (outcome.result != rules::MoveResult::Made)
        return "the stored move " + rules::SquareName(node.nextFrom) + "-"
            + rules::SquareName(node.nextTo) + " is not legal";
    if (std::memcmp(outcome.node.board, successor.board, sizeof successor.board) != 0)
        return "the stored move " + rules::SquareName(node.nextFrom) + "-"
            + rules::SquareName(node.nextTo) + " does not give the next board";
    // The move-list replay derives the move from the boards again; it must agree.
    bool stopped = false;
    std::string longText;
    std::string compactText;
    rules::DiffNotation(node, &successor, longText, compactText,
        [&stopped](const std::string&) { stopped = true; });
    if (stopped)
        return "the move list cannot replay the stored move";
    return std::nullopt;
}

// What is wrong with a captured-piece table.
std::optional<std::string> CapturedTableProblem(const rules::CapturedPieceTable& table)
{
    for (const std::size_t half : { std::size_t { 0 }, std::size_t { 10 } }) {
        for (std::size_t slot = 0; slot < 5; ++slot) {
            const std::uint8_t kind = table[half + slot];
            if (kind > rules::Pawn)
                return "captured-piece kind " + std::to_string(kind) + " outside 0..5";
            for (std::size_t other = 0; other < slot; ++other) {
                if (kind != 0 && table[half + other] == kind)
                    return "captured-piece kind " + std::to_string(kind) + " listed twice";
            }
        }
    }
    return std::nullopt;
}

// Checks a chain of positions.
std::optional<FileFailure> CheckPositions(std::span<const rules::PositionNode> positions)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (auto problem = PositionRecordProblem(positions[i]))
            return FileFailure { FileError::CorruptPosition,
                "position " + std::to_string(i + 1) + ": " + *problem };
    }
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        if (auto problem = StoredMoveProblem(positions[i], positions[i + 1]))
            return FileFailure { FileError::MovesMismatch,
                "position " + std::to_string(i + 1) + ": " + *problem };
    }
    return std::nullopt;
}

} // namespace files
