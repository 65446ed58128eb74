#include "rules/notation.h"

#include "rules/apply_move.h"
#include "rules/attacks.h"

#include <vector>

namespace rules {

namespace {

// One square whose content differs between two boards.
struct Change {
    int index;
    int before;
    int after;
};

// Squares whose content differs, in board order.
std::vector<Change> Changes(const PositionNode& a, const PositionNode& b)
{
    std::vector<Change> changes;
    for (int i = 0; i < 64; ++i) {
        if (a.board[i] != b.board[i])
            changes.push_back({ i, a.board[i], b.board[i] });
    }
    return changes;
}

// Name of a board index.
std::string IndexName(int index) { return SquareName(index / 8, index % 8); }

// Appends the letter of a code unless it has none.
void AppendLetter(std::string& text, int code)
{
    if (const char letter = PieceLetter(code); letter != '\0')
        text += letter;
}

// Sign of a piece code as a side: +1, -1, or 0 for an empty square.
int ColourOf(int code) { return code > 0 ? White : code < 0 ? Black : 0; }

// Tells whether the stored move of the node is the given one.
bool StoredMoveIs(const PositionNode& node, int from, int to, int kind)
{
    return node.nextFrom == SquareOfIndex(from) && node.nextTo == SquareOfIndex(to)
        && node.nextPiece == kind;
}

// Texts of a move, a capture or a promotion (two changed squares).
bool TwoSquares(const PositionNode& node, const std::vector<Change>& c, std::string& longText,
    std::string& compactText)
{
    const bool firstIsTarget = c[0].after != 0;
    const Change& to = firstIsTarget ? c[0] : c[1];
    const Change& from = firstIsTarget ? c[1] : c[0];
    if (ColourOf(to.after) != node.sideToMove
        || !StoredMoveIs(node, from.index, to.index, KindOf(to.after)))
        return false;
    const bool promotion = KindOf(to.after) != KindOf(from.before);
    longText.clear();
    if (KindOf(to.after) != Pawn && !promotion)
        AppendLetter(longText, to.after);
    longText += IndexName(from.index) + (to.before != 0 ? "x" : "-") + IndexName(to.index);
    if (promotion)
        AppendLetter(longText, to.after);
    compactText = IndexName(from.index) + IndexName(to.index);
    AppendLetter(compactText, to.after);
    return true;
}

// Texts of an en-passant capture (three changed squares).
bool ThreeSquares(const std::vector<Change>& c, std::string& longText, std::string& compactText)
{
    int to = -1;
    for (int i = 0; i < 3 && to < 0; ++i) {
        if (c[i].before == 0)
            to = i;
    }
    if (to < 0)
        return false;
    const int a = to == 0 ? 1 : 0;
    const int b = to == 2 ? 1 : 2;
    const int file = c[to].index / 8;
    const int from = c[a].index / 8 == file ? b : a;
    const int captured = from == a ? b : a;
    if (c[captured].index / 8 != file || c[from].index / 8 == file)
        return false;
    longText = IndexName(c[from].index) + "x" + IndexName(c[to].index);
    compactText = IndexName(c[from].index) + IndexName(c[to].index) + "G";
    return true;
}

// A castling corner and the texts it stands for.
struct CastlingCorner {
    SquareCode corner;
    const char* longText;
    const char* compactText;
    SquareCode kingFrom;
    SquareCode kingTo;
};

constexpr CastlingCorner Corners[] = {
    { Sq::A1, "0-0-0", "e1c1K", Sq::E1, Sq::C1 },
    { Sq::H1, "0-0", "e1g1K", Sq::E1, Sq::G1 },
    { Sq::A8, "0-0-0", "e8c8K", Sq::E8, Sq::C8 },
    { Sq::H8, "0-0", "e8g8K", Sq::E8, Sq::G8 },
};

// Texts of a castling move (four changed squares).
bool FourSquares(const PositionNode& node, const std::vector<Change>& c, std::string& longText,
    std::string& compactText)
{
    for (const CastlingCorner& corner : Corners) {
        for (const Change& change : c) {
            if (change.index != BoardIndex(corner.corner))
                continue;
            if (ColourOf(change.before) != node.sideToMove || node.nextFrom != corner.kingFrom
                || node.nextTo != corner.kingTo || node.nextPiece != King)
                return false;
            longText = corner.longText;
            compactText = corner.compactText;
            return true;
        }
    }
    return false;
}

} // namespace

// Name of a square.
std::string SquareName(int file, int rank)
{
    if (file < 0 || file > 7 || rank < 0 || rank > 7)
        return "..";
    return { static_cast<char>('a' + file), static_cast<char>('1' + rank) };
}

// Name of a square code.
std::string SquareName(SquareCode sq) { return SquareName(FileOf(sq), RankOf(sq)); }

// Letter of a piece kind.
char PieceLetter(int code)
{
    static constexpr char Letters[] = { 'B', 'F', 'V', 'H', 'G', 'K' };
    const int kind = KindOf(code);
    return kind >= Rook && kind <= King ? Letters[kind - 1] : '\0';
}

// Pads a move text to its fixed width.
void PadMoveText(std::string& text)
{
    if (text.size() < MoveTextWidth)
        text.append(MoveTextWidth - text.size(), ' ');
}

// Notation of a move just made.
std::string MadeMoveNotation(
    SquareCode from, SquareCode to, int fromPiece, int captureMarker, MoveKind kind, int chosenKind)
{
    if (captureMarker == 2)
        return "0-0";
    if (captureMarker == 3)
        return "0-0-0";
    std::string text;
    if (KindOf(fromPiece) != Pawn)
        AppendLetter(text, fromPiece);
    text += SquareName(from) + (captureMarker == 1 ? "x" : "-") + SquareName(to);
    if (kind == MoveKind::Promotion)
        AppendLetter(text, chosenKind);
    return text;
}

// Derives and checks the move from a node to its successor.
std::uint8_t DiffNotation(const PositionNode& node, const PositionNode* successor,
    std::string& longText, std::string& compactText, const StopProgram& stop)
{
    if (successor == nullptr)
        return node.result;
    const std::vector<Change> changes = Changes(node, *successor);
    bool consistent = true;
    const char* stopText = StopMoveMismatch;
    if (changes.size() == 2) {
        consistent = TwoSquares(node, changes, longText, compactText);
    } else if (changes.size() == 3) {
        consistent = ThreeSquares(changes, longText, compactText);
        stopText = StopEnPassantMismatch;
    } else if (changes.size() == 4) {
        consistent = FourSquares(node, changes, longText, compactText);
    }
    if (!consistent && stop)
        stop(stopText);
    return node.result;
}

// Notation of a solver move.
std::string PackedMoveNotation(
    const PositionNode& before, PackedMove move, const PositionNode& after)
{
    std::string text;
    if (move.kind == MoveKind::Castling) {
        if (FileOf(move.to) == 2)
            text = "0-0-0";
        else if (FileOf(move.to) == 6)
            text = "0-0";
    } else {
        const int mover = PieceAt(before, move.from);
        if (KindOf(mover) != Pawn)
            AppendLetter(text, mover);
        text += SquareName(move.from) + (PieceAt(before, move.to) != 0 ? "x" : "-")
            + SquareName(move.to);
        if (move.kind == MoveKind::Promotion)
            AppendLetter(text, move.piece);
    }
    if (IsInCheck(after))
        text += '+';
    PadMoveText(text);
    return text;
}

// Notation of a solver move, computing the position after it.
std::string PackedMoveNotation(const PositionNode& before, PackedMove move)
{
    PositionNode after;
    ApplyPackedMove(before, after, move);
    return PackedMoveNotation(before, move, after);
}

} // namespace rules
