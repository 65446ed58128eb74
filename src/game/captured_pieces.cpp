/*
 * Keeps the captured-piece table in step with moves. A move's captured piece comes from its
 * notation and the position before it: CaptureSquareOf reads the target square and CapturedPiece
 * looks it up, stepping one rank back for an en-passant capture. CountMoveCapture adds that piece
 * through rules::AddCapturedPiece. UncountMoveCapture removes it again by lowering a slot's count;
 * a slot that reaches zero is freed and its half compacted, so the used slots stay contiguous.
 */
#include "game/captured_pieces.h"

namespace game {

namespace {

// Half 0 is white at bytes 0-4; any other half is black at 10-14. Each count lies 5 bytes after
// its kind.
constexpr std::size_t HalfStart(int half) { return half == 0 ? 0 : 10; }

// Slot of a kind in a half, or -1.
int FindSlot(const CapturedPieceTable& table, int half, int kind)
{
    // Only the five kind bytes are scanned. Searching for kind 0 finds the first free slot, which
    // CompactCapturedHalf relies on.
    for (int i = 0; i < 5; ++i)
        if (table[HalfStart(half) + static_cast<std::size_t>(i)] == kind)
            return i;
    return -1;
}

// Lowers a slot's count; a slot counted down to zero is freed and the half compacted.
void Lower(CapturedPieceTable& table, int half, int slot)
{
    const std::size_t kindAt = HalfStart(half) + static_cast<std::size_t>(slot);
    // For example, black slot 2 has its kind at byte 12 and its count at 17.
    auto& count = table[kindAt + 5];
    // A count already at zero is not lowered, but its slot is still freed below.
    if (count > 0)
        --count;
    if (count == 0) {
        table[kindAt] = 0;
        CompactCapturedHalf(table, half);
    }
}

} // namespace

void AddCapture(CapturedPieceTable& table, int pieceCode)
{
    // TableReplaced marks a loaded table that only needs drawing, so it is never counted as a
    // piece.
    if (pieceCode != TableReplaced)
        rules::AddCapturedPiece(table, pieceCode);
}

std::optional<rules::SquareCode> CaptureSquareOf(std::string_view moveText)
{
    const std::size_t x = moveText.find('x');
    // Two characters must follow the "x". "Nxe5" passes because x is at 1 and 1+3 <= 4; "exd"
    // fails.
    if (x == std::string_view::npos || x + 3 > moveText.size())
        return std::nullopt;
    // For "xe5", file is 'e'-'a' = 4 and rank is '5'-'1' = 4. Any other letters fall off the board
    // and give nothing.
    const int file = moveText[x + 1] - 'a';
    const int rank = moveText[x + 2] - '1';
    if (!rules::IsOnBoard(file, rank))
        return std::nullopt;
    return rules::MakeSquare(file, rank);
}

int CapturedPiece(const rules::PositionNode& before, std::string_view moveText)
{
    auto square = CaptureSquareOf(moveText);
    if (!square)
        return 0;
    // An epSquare of 0 means there is none. On an en-passant capture the taken pawn stands one
    // rank toward the mover's side. With white to move and epSquare d6 (rank 5), the pawn is
    // looked up on d5 (rank 4).
    if (before.epSquare != 0 && before.epSquare == *square) {
        const int rank = rules::RankOf(*square) + (before.sideToMove == rules::White ? -1 : 1);
        if (rank < 0 || rank > 7)
            return 0;
        square = rules::MakeSquare(rules::FileOf(*square), rank);
    }
    return rules::PieceAt(before, *square);
}

void CountMoveCapture(
    CapturedPieceTable& table, const rules::PositionNode& before, std::string_view moveText)
{
    AddCapture(table, CapturedPiece(before, moveText));
}

void UncountMoveCapture(CapturedPieceTable& table, const rules::PositionNode& before,
    std::string_view moveText, const rules::StopProgram& stop)
{
    const int piece = CapturedPiece(before, moveText);
    // When nothing was captured or the code is not a valid piece, the table is left unchanged.
    if (piece == 0 || !rules::IsValidPiece(piece))
        return;
    const int half = piece > 0 ? 0 : 1;
    const int kind = rules::KindOf(piece);
    // A non-pawn kind is looked for in its own slot first and otherwise in the pawn slot. A pawn
    // is looked for only in the pawn slot.
    int slot = kind != rules::Pawn ? FindSlot(table, half, kind) : -1;
    if (slot < 0)
        slot = FindSlot(table, half, rules::Pawn);
    // When neither slot exists, the stop callback (if given) is called with the half's message and
    // the table stays as it was.
    if (slot < 0) {
        if (stop)
            stop(half == 0 ? "DEL_TAB hiba V" : "DEL_TAB hiba S");
        return;
    }
    Lower(table, half, slot);
}

void CompactCapturedHalf(CapturedPieceTable& table, int half)
{
    const std::size_t base = HalfStart(half);
    // highest becomes the index of the last used slot and freeSlot the first empty one.
    int highest = -1;
    for (int i = 0; i < 5; ++i)
        if (table[base + static_cast<std::size_t>(i)] != 0)
            highest = i;
    const int freeSlot = FindSlot(table, half, 0);
    // Nothing moves when the half is empty, full, or has no gap below its last used slot.
    if (highest < 0 || freeSlot < 0 || freeSlot > highest)
        return;
    const auto from = base + static_cast<std::size_t>(highest);
    const auto to = base + static_cast<std::size_t>(freeSlot);
    // One move is enough, since only one slot was freed in a contiguous half. Kinds [1,0,5,0,0]
    // become [1,5,0,0,0], and the count follows its kind.
    table[to] = table[from];
    table[to + 5] = table[from + 5];
    table[from] = 0;
    table[from + 5] = 0;
}

} // namespace game
