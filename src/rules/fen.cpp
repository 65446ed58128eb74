#include "rules/fen.h"

#include "rules/attacks.h"
#include "rules/notation.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace rules {

namespace {

constexpr std::string_view PieceLetters = "RBQNPK"; // kind 1..6 at index kind - 1

// More fields than this are refused without looking at the rest of the text.
constexpr std::size_t MaxFields = 6;

// Why a text was refused, in both languages; empty when it was not.
struct Problem {
    std::string english;
    std::string hungarian;
    bool Empty() const { return english.empty(); }
};

// What the reading steps share besides the record.
struct Reading {
    FenForm form = FenForm::Complete;
    FenCastling castling = FenCastling::Strict;
    FenResult& result;
};

Problem Refuse(std::string english, std::string_view hungarian)
{
    return Problem { std::move(english), "Hibás FEN: " + std::string(hungarian) };
}

// The whitespace-separated fields of a text, at most MaxFields + 1 of them.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size() && fields.size() <= MaxFields) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        fields.push_back(text.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// Piece code of a FEN letter, or 0 when it is none.
int CodeOfLetter(char letter)
{
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
    const std::size_t at = PieceLetters.find(upper);
    if (at == std::string_view::npos)
        return 0;
    const int kind = static_cast<int>(at) + 1;
    return upper == letter ? kind : -kind;
}

// A character for a message: printable ASCII as it is, anything else as its code.
std::string Shown(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F)
        return std::string("'") + c + "'";
    return "byte " + std::to_string(byte);
}

// Fills the board from the placement field.
Problem ReadBoard(std::string_view field, PositionNode& node)
{
    int rank = 7;
    int file = 0;
    const auto longRank = [&] {
        return Refuse("FEN rank " + std::to_string(rank + 1) + " has more than 8 squares",
            "túl hosszú sor a táblán");
    };
    for (char c : field) {
        if (c == '/') {
            if (file != 8)
                return Refuse("FEN rank " + std::to_string(rank + 1) + " does not have 8 squares",
                    "rövid sor a táblán");
            if (--rank < 0)
                return Refuse("FEN board has more than 8 ranks", "több mint 8 sor");
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return longRank();
        } else if (const int code = CodeOfLetter(c); code != 0) {
            if (file > 7)
                return longRank();
            node.board[BoardIndex(file++, rank)] = static_cast<PieceCode>(code);
        } else {
            return Refuse(
                "FEN board has an unknown character " + Shown(c), "ismeretlen jel a táblán");
        }
    }
    if (rank != 0 || file != 8)
        return Refuse("FEN board must have 8 ranks of 8 squares", "a tábla nem 8x8 mező");
    return {};
}

// Finds both kings and refuses missing or extra kings and pawns on the edge ranks.
Problem CheckPieces(PositionNode& node)
{
    int whiteKings = 0;
    int blackKings = 0;
    for (int index = 0; index < 64; ++index) {
        const int code = node.board[index];
        if (code == King) {
            ++whiteKings;
            node.whiteKing = SquareOfIndex(index);
        } else if (code == -King) {
            ++blackKings;
            node.blackKing = SquareOfIndex(index);
        } else if (KindOf(code) == Pawn && (index % 8 == 0 || index % 8 == 7)) {
            return Refuse(
                "FEN has a pawn on the first or last rank", "gyalog az első vagy utolsó soron");
        }
    }
    if (whiteKings != 1 || blackKings != 1)
        return Refuse("FEN needs exactly one white king and one black king",
            "mindkét félnek egy király kell");
    return {};
}

// Tells whether a square holds the given piece.
bool Holds(const PositionNode& node, SquareCode sq, int code)
{
    return node.board[BoardIndex(sq)] == code;
}

// A castling letter and what it needs on the board.
struct CastlingRight {
    char letter;
    SquareCode king;
    SquareCode rook;
    int side;
    std::uint8_t PositionNode::*flag;
};

constexpr CastlingRight CastlingRights[] = {
    { 'K', Sq::E1, Sq::H1, White, &PositionNode::castleWhiteShort },
    { 'Q', Sq::E1, Sq::A1, White, &PositionNode::castleWhiteLong },
    { 'k', Sq::E8, Sq::H8, Black, &PositionNode::castleBlackShort },
    { 'q', Sq::E8, Sq::A8, Black, &PositionNode::castleBlackLong },
};

// Sets the castling flags named by the field; a right whose king or rook is not at home
// is refused, or dropped with a note when the reading allows it.
Problem ReadCastling(std::string_view field, PositionNode& node, Reading& reading)
{
    if (field == "-")
        return {};
    const std::string_view rights = "KQkq";
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (rights.find(field[i]) == std::string_view::npos
            || field.find(field[i], i + 1) != std::string_view::npos)
            return Refuse("FEN castling field must be '-' or letters of KQkq, each once",
                "hibás sáncolási mező");
    }
    for (const CastlingRight& right : CastlingRights) {
        if (field.find(right.letter) == std::string_view::npos)
            continue;
        if (Holds(node, right.king, right.side * King)
            && Holds(node, right.rook, right.side * Rook)) {
            node.*right.flag = 1;
            continue;
        }
        const std::string needs = std::string(" needs the ")
            + (right.side == White ? "white" : "black") + " king on " + SquareName(right.king)
            + " and a rook on " + SquareName(right.rook);
        if (reading.castling == FenCastling::Strict)
            return Refuse(std::string("FEN castling right ") + right.letter + needs,
                "sáncjog, de a király vagy a bástya nincs a helyén");
        reading.result.notes.push_back(
            std::string("FEN castling right ") + right.letter + " dropped: it" + needs);
        reading.result.noteHungarian = "FEN: lehetetlen sáncjog elhagyva";
    }
    return {};
}

// Sets the en-passant square; refuses one that no double step can just have passed.
Problem ReadEnPassant(std::string_view field, PositionNode& node)
{
    if (field == "-")
        return {};
    const int wantedRank = node.sideToMove == White ? 5 : 2;
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] - '1' != wantedRank)
        return Refuse(std::string("FEN en-passant square must be '-' or a square on rank ")
                + (node.sideToMove == White ? "6" : "3"),
            "hibás en passant mező");
    const int file = field[0] - 'a';
    const int mover = -node.sideToMove; // the side that made the double step
    const SquareCode pawnSquare = MakeSquare(file, wantedRank + mover);
    if (node.board[BoardIndex(pawnSquare)] != mover * Pawn)
        return Refuse("FEN en-passant square " + std::string(field) + " has no "
                + (mover == White ? "white" : "black") + " pawn on " + SquareName(pawnSquare)
                + " behind it",
            "en passant mező gyalog nélkül");
    if (node.board[BoardIndex(file, wantedRank)] != 0
        || node.board[BoardIndex(file, wantedRank - mover)] != 0)
        return Refuse("FEN en-passant square " + std::string(field)
                + " or the square the pawn left is occupied",
            "az en passant mező foglalt");
    node.epSquare = MakeSquare(file, wantedRank);
    return {};
}

// Reads a whole non-negative number, or -1.
long ReadNumber(std::string_view field)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || value < 0)
        return -1;
    return value;
}

// Reads the two clock fields (either may be absent): the clock into the result, the full-move
// number into moveNumber.
Problem ReadClocks(
    const std::vector<std::string_view>& fields, PositionNode& node, Reading& reading)
{
    if (fields.size() > 4) {
        reading.result.halfMoveClock = ReadNumber(fields[4]);
        if (reading.result.halfMoveClock < 0)
            return Refuse("FEN half-move clock must be a whole number", "hibás lépésszámláló");
    }
    long fullMove = 1;
    if (fields.size() > 5) {
        fullMove = ReadNumber(fields[5]);
        if (fullMove < 0)
            return Refuse("FEN full-move number must be a whole number from 1", "hibás lépésszám");
        if (fullMove == 0) {
            // Engines and PGN tools read 0 as the first move; so do puzzle collections.
            fullMove = 1;
            reading.result.notes.push_back("FEN full-move number 0 read as 1");
            reading.result.noteHungarian = "FEN: a 0. lépés 1. lépésnek olvasva";
        }
    }
    const bool white = node.sideToMove == White;
    const long lastWhiteMove = white ? fullMove - 1 : fullMove;
    if (lastWhiteMove > 255)
        return Refuse("FEN full-move number " + std::to_string(fullMove) + " does not fit: at most "
                + (white ? "256" : "255") + " with " + (white ? "white" : "black") + " to move",
            "túl nagy lépésszám");
    node.moveNumber = static_cast<std::uint8_t>(lastWhiteMove);
    return {};
}

// Runs every reading step on the fields, stopping at the first problem.
Problem ReadFields(
    const std::vector<std::string_view>& fields, PositionNode& node, Reading& reading)
{
    FenFieldsGiven& given = reading.result.given;
    const std::size_t fewest = reading.form == FenForm::Complete ? 4 : 1;
    if (fields.size() < fewest || fields.size() > MaxFields)
        return Refuse("FEN needs " + std::to_string(fewest) + " to 6 fields, got "
                + (fields.size() > MaxFields ? "more" : std::to_string(fields.size())),
            "kevés vagy túl sok mező");
    Problem problem = ReadBoard(fields[0], node);
    if (problem.Empty())
        problem = CheckPieces(node);
    node.sideToMove = White;
    if (!problem.Empty() || fields.size() < 2)
        return problem;
    if (fields[1] != "w" && fields[1] != "b")
        return Refuse("FEN side to move must be 'w' or 'b'", "a lépő fél w vagy b");
    node.sideToMove = fields[1] == "w" ? White : Black;
    given.side = true;
    if (IsAttacked(node, KingSquare(node, -node.sideToMove), node.sideToMove))
        return Refuse("FEN side not to move is in check", "a nem lépő fél sakkban áll");
    given.castling = fields.size() > 2;
    if (given.castling)
        problem = ReadCastling(fields[2], node, reading);
    given.enPassant = fields.size() > 3;
    if (problem.Empty() && given.enPassant)
        problem = ReadEnPassant(fields[3], node);
    given.fullMove = fields.size() > 5;
    if (problem.Empty())
        problem = ReadClocks(fields, node, reading);
    return problem;
}

// FEN letter of a valid non-empty piece code.
char LetterOf(int code)
{
    const char upper = PieceLetters[static_cast<std::size_t>(KindOf(code) - 1)];
    return code > 0 ? upper : static_cast<char>(upper + 32);
}

// The placement field of a board.
std::string BoardField(const PositionNode& node)
{
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int code = node.board[BoardIndex(file, rank)];
            if (code == 0 || !IsValidPiece(code)) {
                ++empty;
                continue;
            }
            if (empty > 0)
                text += static_cast<char>('0' + empty);
            empty = 0;
            text += LetterOf(code);
        }
        if (empty > 0)
            text += static_cast<char>('0' + empty);
        if (rank > 0)
            text += '/';
    }
    return text;
}

} // namespace

// Reads a FEN into a position record.
FenResult NodeFromFen(std::string_view fen, FenForm form, FenCastling castling)
{
    PositionNode node {};
    FenResult result;
    Reading reading { form, castling, result };
    Problem problem = ReadFields(SplitFields(fen), node, reading);
    if (!problem.Empty()) {
        FenResult refused;
        refused.error = std::move(problem.english);
        refused.errorHungarian = std::move(problem.hungarian);
        return refused;
    }
    result.node = node;
    return result;
}

// The full-move number of a record.
long FullMoveOf(const PositionNode& node)
{
    return std::max(1, node.sideToMove == White ? node.moveNumber + 1 : int { node.moveNumber });
}

// Writes the position as FEN with the record's own move number.
std::string FenFromNode(const PositionNode& node)
{
    return FenFromNode(node, FenCounters { 0, FullMoveOf(node) });
}

// Writes the position as FEN.
std::string FenFromNode(const PositionNode& node, const FenCounters& counters)
{
    const bool white = node.sideToMove == White;
    std::string castling;
    if (node.castleWhiteShort == 1)
        castling += 'K';
    if (node.castleWhiteLong == 1)
        castling += 'Q';
    if (node.castleBlackShort == 1)
        castling += 'k';
    if (node.castleBlackLong == 1)
        castling += 'q';
    std::string ep = "-";
    if (node.epSquare != 0 && IsOnBoard(node.epSquare))
        ep = { static_cast<char>('a' + FileOf(node.epSquare)),
            static_cast<char>('1' + RankOf(node.epSquare)) };
    return BoardField(node) + (white ? " w " : " b ") + (castling.empty() ? "-" : castling) + " "
        + ep + " " + std::to_string(counters.halfMoveClock) + " "
        + std::to_string(counters.fullMove);
}

} // namespace rules
