#include "rules/fen.h"

#include "rules/attacks.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace rules {

namespace {

    constexpr std::string_view PieceLetters = "RBQNPK"; // kind 1..6 at index kind - 1

    // The whitespace-separated fields of a text.
    std::vector<std::string_view> SplitFields(std::string_view text)
    {
        std::vector<std::string_view> fields;
        std::size_t pos = 0;
        while (pos < text.size()) {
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

    // Fills the board from the placement field; returns an error text or empty.
    std::string ReadBoard(std::string_view field, PositionNode& node)
    {
        int rank = 7;
        int file = 0;
        for (char c : field) {
            if (c == '/') {
                if (file != 8)
                    return "FEN rank " + std::to_string(rank + 1) + " does not have 8 squares";
                if (--rank < 0)
                    return "FEN board has more than 8 ranks";
                file = 0;
            } else if (c >= '1' && c <= '8') {
                file += c - '0';
                if (file > 8)
                    return "FEN rank " + std::to_string(rank + 1) + " has more than 8 squares";
            } else if (const int code = CodeOfLetter(c); code != 0) {
                if (file > 7)
                    return "FEN rank " + std::to_string(rank + 1) + " has more than 8 squares";
                node.board[BoardIndex(file++, rank)] = static_cast<PieceCode>(code);
            } else {
                return std::string("FEN board has an unknown character '") + c + "'";
            }
        }
        if (rank != 0 || file != 8)
            return "FEN board must have 8 ranks of 8 squares";
        return {};
    }

    // Finds both kings and refuses missing or extra kings and pawns on the edge ranks.
    std::string CheckPieces(PositionNode& node)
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
                return "FEN has a pawn on the first or last rank";
            }
        }
        if (whiteKings != 1 || blackKings != 1)
            return "FEN needs exactly one white king and one black king";
        return {};
    }

    // Tells whether a square holds the given piece.
    bool Holds(const PositionNode& node, SquareCode sq, int code)
    {
        return node.board[BoardIndex(sq)] == code;
    }

    // Sets the castling flags named by the field where king and rook allow them.
    std::string ReadCastling(std::string_view field, PositionNode& node)
    {
        if (field == "-")
            return {};
        const std::string_view rights = "KQkq";
        for (std::size_t i = 0; i < field.size(); ++i) {
            if (rights.find(field[i]) == std::string_view::npos
                || field.find(field[i], i + 1) != std::string_view::npos)
                return "FEN castling field must be '-' or letters of KQkq, each once";
        }
        auto allow = [&](char letter, SquareCode king, SquareCode rook, int side) -> std::uint8_t {
            return field.find(letter) != std::string_view::npos && Holds(node, king, side * King)
                && Holds(node, rook, side * Rook);
        };
        node.castleWhiteShort = allow('K', Sq::E1, Sq::H1, White);
        node.castleWhiteLong = allow('Q', Sq::E1, Sq::A1, White);
        node.castleBlackShort = allow('k', Sq::E8, Sq::H8, Black);
        node.castleBlackLong = allow('q', Sq::E8, Sq::A8, Black);
        return {};
    }

    // Sets the en-passant square when the pawn that passed it stands beyond it.
    std::string ReadEnPassant(std::string_view field, PositionNode& node)
    {
        if (field == "-")
            return {};
        const int wantedRank = node.sideToMove == White ? 5 : 2;
        if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] - '1' != wantedRank)
            return std::string("FEN en-passant square must be '-' or a square on rank ")
                + (node.sideToMove == White ? "6" : "3");
        const int file = field[0] - 'a';
        const int mover = -node.sideToMove; // the side that made the double step
        const bool pawnBeyond = node.board[BoardIndex(file, wantedRank + mover)] == mover * Pawn;
        const bool passedEmpty = node.board[BoardIndex(file, wantedRank)] == 0
            && node.board[BoardIndex(file, wantedRank - mover)] == 0;
        if (pawnBeyond && passedEmpty)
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

    // Reads the two clock fields (either may be absent) into moveNumber.
    std::string ReadClocks(const std::vector<std::string_view>& fields, PositionNode& node)
    {
        if (fields.size() > 4 && ReadNumber(fields[4]) < 0)
            return "FEN half-move clock must be a whole number";
        long fullMove = 1;
        if (fields.size() > 5) {
            fullMove = ReadNumber(fields[5]);
            if (fullMove < 1)
                return "FEN full-move number must be a whole number from 1";
        }
        const long lastWhiteMove = node.sideToMove == White ? fullMove - 1 : fullMove;
        node.moveNumber = static_cast<std::uint8_t>(std::clamp(lastWhiteMove, 0L, 255L));
        return {};
    }

    // Runs every reading step on the fields, stopping at the first error.
    std::string ReadFields(const std::vector<std::string_view>& fields, PositionNode& node)
    {
        if (fields.size() < 4 || fields.size() > 6)
            return "FEN needs 4 to 6 fields, got " + std::to_string(fields.size());
        std::string error = ReadBoard(fields[0], node);
        if (error.empty())
            error = CheckPieces(node);
        if (!error.empty())
            return error;
        if (fields[1] != "w" && fields[1] != "b")
            return "FEN side to move must be 'w' or 'b'";
        node.sideToMove = fields[1] == "w" ? White : Black;
        error = ReadCastling(fields[2], node);
        if (error.empty())
            error = ReadEnPassant(fields[3], node);
        if (error.empty())
            error = ReadClocks(fields, node);
        if (error.empty() && IsAttacked(node, KingSquare(node, -node.sideToMove), node.sideToMove))
            error = "FEN side not to move is in check";
        return error;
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
FenResult NodeFromFen(std::string_view fen)
{
    PositionNode node {};
    std::string error = ReadFields(SplitFields(fen), node);
    if (!error.empty())
        return FenResult { std::nullopt, std::move(error) };
    return FenResult { node, {} };
}

// Writes the position as FEN.
std::string FenFromNode(const PositionNode& node)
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
    const int fullMove = std::max(1, white ? node.moveNumber + 1 : int { node.moveNumber });
    return BoardField(node) + (white ? " w " : " b ") + (castling.empty() ? "-" : castling) + " "
        + ep + " 0 " + std::to_string(fullMove);
}

} // namespace rules
