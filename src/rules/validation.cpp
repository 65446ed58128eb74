/*
 * Judges whether a set-up position could have arisen in a game, and records what each side has
 * lost. LegalityCheck counts both sides' pieces on a copy whose king squares it rewrites from the
 * board. It tries the material and placement tests in a fixed order and stops at the first that
 * fails. Only an acceptable position gets its captured-piece table and the check and stalemate
 * tests. AddCapturedPiece keeps the same table during play, and two lookups give the Hungarian and
 * English text of an error code.
 */
#include "rules/validation.h"

#include "rules/attacks.h"
#include "rules/verdict.h"

namespace rules {

namespace {

// Piece counts of one side.
struct SideCount {
    // Indexed by kind directly, so index 0 stays unused.
    int kinds[7] = {}; // by kind 1..6
    // Dark means file plus rank is even: a1, index 0, is dark.
    int darkBishops = 0;
    int lightBishops = 0;
};

// Counts both sides' pieces and stores each king's square in the copy.
void CountPieces(PositionNode& copy, SideCount& white, SideCount& black)
{
    for (int index = 0; index < 64; ++index) {
        const int code = copy.board[index];
        // Empty squares and codes outside -6..6 count for neither side.
        if (code == 0 || !IsValidPiece(code))
            continue;
        SideCount& count = code > 0 ? white : black;
        const int kind = KindOf(code);
        ++count.kinds[kind];
        if (kind == Bishop)
            ++(((index / 8 + index % 8) % 2 == 0) ? count.darkBishops : count.lightBishops);
        // With several kings of one colour the last one scanned, the highest index, is stored; the
        // king-count test then rejects the position anyway.
        if (kind == King)
            SetKingSquare(copy, code > 0 ? White : Black, SquareOfIndex(index));
    }
}

// Pieces beyond the initial set (each must be a promoted pawn).
int ExtraPieces(const SideCount& c)
{
    const int bishops = c.kinds[Bishop];
    const bool bothColours = c.darkBishops > 0 && c.lightBishops > 0;
    int extra = 0;
    if (c.kinds[Rook] > 2)
        extra += c.kinds[Rook] - 2;
    // Two bishops on one square colour cost one extra piece, since a side starts with one of each:
    // two dark bishops give 1, and three bishops on both colours give 1.
    if (bishops > 1)
        extra += bothColours ? bishops - 2 : bishops - 1;
    if (c.kinds[Queen] > 1)
        extra += c.kinds[Queen] - 1;
    if (c.kinds[Knight] > 2)
        extra += c.kinds[Knight] - 2;
    return extra;
}

// Tells whether a pawn of either colour stands on rank 1 or 8.
bool PawnOnEdgeRank(const PositionNode& node)
{
    for (int file = 0; file < 8; ++file) {
        for (int rank : { 0, 7 }) {
            if (KindOf(node.board[BoardIndex(file, rank)]) == Pawn)
                return true;
        }
    }
    return false;
}

// Writes the lost pieces of one side into its half of the table.
void FillCapturedHalf(const SideCount& c, std::uint8_t* half)
{
    const int bishops = c.kinds[Bishop];
    const bool bothColours = c.darkBishops > 0 && c.lightBishops > 0;
    // Entry kind - 1 holds how many of that kind are gone. Lost pawns are those neither on the
    // board nor spent on promotions: 6 pawns and a third knight leave 8 - 6 - 1 = 1.
    const int missing[] = {
        c.kinds[Rook] < 2 ? 2 - c.kinds[Rook] : 0,
        bishops == 0                         ? 2
            : (bishops == 1 || !bothColours) ? 1
                                             : 0,
        c.kinds[Queen] == 0 ? 1 : 0,
        c.kinds[Knight] < 2 ? 2 - c.kinds[Knight] : 0,
        8 - c.kinds[Pawn] - ExtraPieces(c),
    };
    // Each half holds up to five kinds in slots 0-4, with their counts five places later. Kinds
    // are packed from slot 0 in kind order, so a side missing a rook and a pawn writes 1, 5 in
    // slots 0-1 and 1, 1 in slots 5-6.
    int slot = 0;
    for (int kind = Rook; kind <= Pawn; ++kind) {
        if (missing[kind - 1] <= 0)
            continue;
        half[slot] = static_cast<std::uint8_t>(kind);
        half[slot + 5] = static_cast<std::uint8_t>(missing[kind - 1]);
        ++slot;
    }
}

// The copy with the given side to move.
PositionNode WithSide(const PositionNode& copy, int side)
{
    PositionNode node = copy;
    node.sideToMove = static_cast<std::int8_t>(side);
    return node;
}

// The in-check and stalemate tests once the material is acceptable.
void JudgeBothSides(const PositionNode& copy, LegalityReport& report)
{
    const PositionNode whiteToMove = WithSide(copy, White);
    const PositionNode blackToMove = WithSide(copy, Black);
    const bool whiteInCheck = IsInCheck(whiteToMove);
    const bool blackInCheck = IsInCheck(blackToMove);
    // Both kings in check was already rejected, so only one side can be in check here.
    if (whiteInCheck || blackInCheck) {
        const int side = blackInCheck ? Black : White;
        // A side in check that is also mated gives the Checkmate code; otherwise that side must be
        // the one to move.
        if (JudgePosition(side == Black ? blackToMove : whiteToMove).code == VerdictCode::Mate) {
            report.code = LegalityCode::Checkmate;
            return;
        }
        report.forced = true;
        report.forcedSide = side;
        return;
    }
    const bool whiteStalemated = JudgePosition(whiteToMove).code == VerdictCode::Stalemate;
    const bool blackStalemated = JudgePosition(blackToMove).code == VerdictCode::Stalemate;
    if (whiteStalemated && blackStalemated) {
        report.code = LegalityCode::DoubleStalemate;
    } else if (whiteStalemated || blackStalemated) {
        report.forced = true;
        // A stalemated side to move would mean the game had already ended, so the other side is
        // the one forced to move: white stalemated sets Black.
        report.forcedSide = whiteStalemated ? Black : White;
    }
}

} // namespace

// Tests whether a set-up position could arise in a game.
LegalityReport LegalityCheck(const PositionNode& node)
{
    LegalityReport report;
    PositionNode copy = node;
    SideCount white;
    SideCount black;
    CountPieces(copy, white, black);
    // Only the first failing test is reported, so for example a position with two white kings
    // never has its pawns or checks examined.
    if (white.kinds[King] != 1 || black.kinds[King] != 1)
        report.code = LegalityCode::KingCount;
    else if (white.kinds[Pawn] > 8 || black.kinds[Pawn] > 8)
        report.code = LegalityCode::TooManyPawns;
    else if (ExtraPieces(white) > 8 - white.kinds[Pawn]
        || ExtraPieces(black) > 8 - black.kinds[Pawn])
        report.code = LegalityCode::TooManyPieces;
    else if (PawnOnEdgeRank(copy))
        report.code = LegalityCode::PawnOnEdgeRank;
    else if (IsInCheck(WithSide(copy, White)) && IsInCheck(WithSide(copy, Black)))
        report.code = LegalityCode::BothKingsInCheck;
    if (report.code != LegalityCode::Acceptable)
        return report;
    // Black's half starts ten bytes in.
    FillCapturedHalf(white, report.captured.data());
    FillCapturedHalf(black, report.captured.data() + 10);
    JudgeBothSides(copy, report);
    return report;
}

// Counts a captured piece into the table.
void AddCapturedPiece(CapturedPieceTable& table, int pieceCode)
{
    if (pieceCode == 0 || !IsValidPiece(pieceCode))
        return;
    // White codes go to the first half and black codes to the second, in the same layout
    // LegalityCheck fills.
    const std::size_t half = pieceCode > 0 ? 0 : 10;
    const auto kind = static_cast<std::uint8_t>(KindOf(pieceCode));
    std::size_t freeSlot = 5;
    // The whole half is scanned before a free slot is used, so a kind already stored after an
    // empty slot is still found and counted there.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        if (table[half + slot] == kind) {
            // The count stops at 255 instead of wrapping.
            if (table[half + slot + 5] < 255)
                ++table[half + slot + 5];
            return;
        }
        if (table[half + slot] == 0 && freeSlot == 5)
            freeSlot = slot;
    }
    // When five other kinds already fill the half, the piece is not recorded.
    if (freeSlot == 5)
        return;
    table[half + freeSlot] = kind;
    table[half + freeSlot + 5] = 1;
}

namespace {

// Each code's message: the program's own Hungarian and the command line's English.
struct PositionErrorTexts {
    std::string_view hungarian;
    std::string_view english;
};

constexpr PositionErrorTexts ErrorTexts[] = {
    { "Királyhiba/Üres tábla", "not one king per side" },
    { "Sok a gyalog", "more than eight pawns of a side" },
    { "Túl sok figura", "more promoted pieces than missing pawns" },
    { "Azonos színű futók", "same-coloured bishops" },
    { "Hibás gyalogállás", "a pawn on the first or last rank" },
    { "Királyok sakkban", "both kings in check" },
    { "Matt állás", "a mate position" },
    { "Kettős Patt állás", "stalemate for both sides" },
};

const PositionErrorTexts* ErrorTextsOf(int code)
{
    // Code n reads entry n - 1; codes outside 1-8 have no entry.
    return code >= 1 && code <= 8 ? &ErrorTexts[code - 1] : nullptr;
}

} // namespace

std::string_view PositionErrorText(int code)
{
    const PositionErrorTexts* texts = ErrorTextsOf(code);
    return texts ? texts->hungarian : std::string_view {};
}

std::string_view PositionErrorEnglish(int code)
{
    const PositionErrorTexts* texts = ErrorTextsOf(code);
    return texts ? texts->english : std::string_view("not legal");
}

} // namespace rules
