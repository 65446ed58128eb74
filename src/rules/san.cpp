#include "rules/san.h"

#include "rules/apply_move.h"
#include "rules/attacks.h"
#include "rules/legal_moves.h"
#include "rules/notation.h"

#include <algorithm>

namespace rules {

namespace {

constexpr std::string_view EnglishLetters = "RBQNPK"; // kind 1..6 at index kind - 1

// The English letter of a piece kind.
char EnglishLetter(int kind) { return EnglishLetters[static_cast<std::size_t>(kind - 1)]; }

// The kind an English letter stands for (either case when `anyCase`), or 0.
int KindOfLetter(char letter, bool anyCase)
{
    if (anyCase && letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 32);
    const std::size_t at = EnglishLetters.find(letter);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Kind of the piece that makes a move.
int MoverKind(const PositionNode& node, PackedMove move)
{
    return KindOf(PieceAt(node, move.from));
}

// The legal moves of the side to move (an empty list when there is none).
int Moves(const PositionNode& node, MoveList& list) { return std::max(0, LegalMoves(node, list)); }

// File, rank or both of the from-square, as far as needed to tell the move from the
// other moves of the same kind of piece to the same square.
std::string Disambiguation(const PositionNode& node, PackedMove move)
{
    MoveList list;
    const int count = Moves(node, list);
    bool rival = false;
    bool sameFile = false;
    bool sameRank = false;
    for (int i = 0; i < count; ++i) {
        const PackedMove other = list.moves[i];
        if (other.to != move.to || other.from == move.from
            || MoverKind(node, other) != MoverKind(node, move))
            continue;
        rival = true;
        sameFile = sameFile || FileOf(other.from) == FileOf(move.from);
        sameRank = sameRank || RankOf(other.from) == RankOf(move.from);
    }
    const std::string from = SquareName(move.from);
    if (!rival)
        return {};
    if (!sameFile)
        return from.substr(0, 1);
    if (!sameRank)
        return from.substr(1, 1);
    return from;
}

// "+" or "#" for the position a move leads to.
std::string CheckSign(const PositionNode& node, PackedMove move)
{
    PositionNode after = node;
    ApplyPackedMove(node, after, move);
    if (!IsInCheck(after))
        return {};
    return HasLegalMove(after) ? "+" : "#";
}

// A SAN text taken apart.
struct SanParts {
    bool castling = false;
    bool longCastling = false;
    int kind = Pawn;
    int fromFile = -1;
    int fromRank = -1;
    SquareCode to = 0;
    int promotion = 0;
};

// Drops check, mate and annotation marks and an "e.p." from the end.
std::string_view StripMarks(std::string_view text)
{
    while (true) {
        if (text.size() > 4 && text.substr(text.size() - 4) == "e.p.")
            text.remove_suffix(4);
        else if (!text.empty()
            && std::string_view("+#!?").find(text.back()) != std::string_view::npos)
            text.remove_suffix(1);
        else
            return text;
    }
}

// Reads castling written with O, o or 0; false when the text is no castling.
bool ReadCastling(std::string_view text, SanParts& parts)
{
    std::string norm(text);
    std::replace(norm.begin(), norm.end(), '0', 'O');
    std::replace(norm.begin(), norm.end(), 'o', 'O');
    if (norm != "O-O" && norm != "O-O-O")
        return false;
    parts.castling = true;
    parts.longCastling = norm.size() == 5;
    parts.kind = King;
    return true;
}

// Takes a promotion piece off the end: "=Q", "/Q", "(Q)" or a letter after the rank.
std::string_view ReadPromotion(std::string_view text, SanParts& parts)
{
    const std::size_t n = text.size();
    if (n >= 5 && text[n - 1] == ')' && text[n - 3] == '(') {
        parts.promotion = KindOfLetter(text[n - 2], true);
        return parts.promotion != 0 ? text.substr(0, n - 3) : text;
    }
    if (n < 3)
        return text;
    const int kind = KindOfLetter(text[n - 1], true);
    if (kind == 0 || kind == Pawn || kind == King)
        return text;
    if (text[n - 2] == '=' || text[n - 2] == '/') {
        parts.promotion = kind;
        return text.substr(0, n - 2);
    }
    if (text[n - 2] == '1' || text[n - 2] == '8') {
        parts.promotion = kind;
        return text.substr(0, n - 1);
    }
    return text;
}

// Takes a SAN text apart; false when it has no move's shape.
bool Parse(std::string_view text, SanParts& parts)
{
    text = StripMarks(text);
    if (ReadCastling(text, parts))
        return true;
    if (!text.empty() && KindOfLetter(text[0], false) != 0) {
        parts.kind = KindOfLetter(text[0], false);
        text.remove_prefix(1);
    }
    text = ReadPromotion(text, parts);
    if (text.size() < 2)
        return false;
    const char file = text[text.size() - 2];
    const char rank = text[text.size() - 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8')
        return false;
    parts.to = MakeSquare(file - 'a', rank - '1');
    text.remove_suffix(2);
    if (!text.empty() && (text.back() == 'x' || text.back() == ':' || text.back() == '-')) {
        text.remove_suffix(1);
        // A pawn's capture names the file it comes from.
        if (text.empty() && parts.kind == Pawn)
            return false;
    }
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'h') {
        parts.fromFile = text[0] - 'a';
        text.remove_prefix(1);
    }
    if (!text.empty() && text[0] >= '1' && text[0] <= '8') {
        parts.fromRank = text[0] - '1';
        text.remove_prefix(1);
    }
    return text.empty();
}

// Tells whether a legal move fits the parts of a SAN text.
bool Fits(const PositionNode& node, PackedMove move, const SanParts& parts)
{
    if (parts.castling)
        return move.kind == MoveKind::Castling && FileOf(move.to) == (parts.longCastling ? 2 : 6);
    if (MoverKind(node, move) != parts.kind || move.to != parts.to)
        return false;
    const int fromFile
        = parts.kind == Pawn && parts.fromFile < 0 ? FileOf(parts.to) : parts.fromFile;
    if (fromFile >= 0 && FileOf(move.from) != fromFile)
        return false;
    if (parts.fromRank >= 0 && RankOf(move.from) != parts.fromRank)
        return false;
    // A promotion without its piece fits all four, and so stays ambiguous.
    if (move.kind == MoveKind::Promotion)
        return parts.promotion == 0 || KindOf(move.piece) == parts.promotion;
    return parts.promotion == 0;
}

} // namespace

// The SAN of a legal move.
std::string SanOfMove(const PositionNode& node, PackedMove move)
{
    std::string text;
    const int kind = MoverKind(node, move);
    const bool capture = PieceAt(node, move.to) != 0 || move.kind == MoveKind::EnPassant;
    if (move.kind == MoveKind::Castling) {
        text = FileOf(move.to) == 2 ? "O-O-O" : "O-O";
    } else if (kind == Pawn) {
        if (capture)
            text = SquareName(move.from).substr(0, 1) + "x";
        text += SquareName(move.to);
        if (move.kind == MoveKind::Promotion)
            text += std::string("=") + EnglishLetter(KindOf(move.piece));
    } else {
        text = std::string(1, EnglishLetter(kind)) + Disambiguation(node, move)
            + (capture ? "x" : "") + SquareName(move.to);
    }
    return text + CheckSign(node, move);
}

// Finds the legal move a SAN text names.
SanMatch MatchSan(const PositionNode& node, std::string_view san)
{
    SanMatch match;
    SanParts parts;
    match.wellFormed = Parse(san, parts);
    if (!match.wellFormed)
        return match;
    MoveList list;
    const int count = Moves(node, list);
    for (int i = 0; i < count; ++i) {
        if (!Fits(node, list.moves[i], parts))
            continue;
        if (match.count++ == 0)
            match.move = list.moves[i];
    }
    return match;
}

} // namespace rules
