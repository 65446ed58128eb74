#pragma once

// The solver's own position: bitboards for fast legal move generation and check tests, with
// two independent hash words so that a cache entry names its position beyond any doubt.
// Moves follow the rules exactly (castling, en passant, promotions, rights), so every line
// the solver walks is a line the rules would walk.

#include "rules/packed_move.h"
#include "rules/position.h"
#include "solver/bitboards.h"

#include <cstdint>
#include <optional>
#include <string>

namespace solver {

constexpr int WhiteIndex = 0;
constexpr int BlackIndex = 1;

// Room for the legal moves of any position BoardFromNode admits: with at most the material a
// game can have, the worst case is a king (8 steps, 2 castlings), nine queens (27 each), two
// rooks (14), two bishops (13) and two knights (8).
constexpr int MaxMoves = 8 + 2 + 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8;

// A move with solver square indices; piece and kind as in rules::PackedMove.
struct Move {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::int8_t piece = 0; // signed code standing on `to` afterwards
    rules::MoveKind kind = rules::MoveKind::Normal;

    friend bool operator==(const Move&, const Move&) = default;
};

Move MoveOf(rules::PackedMove move);
rules::PackedMove PackedOf(Move move);

// Castling right bits.
enum : std::uint8_t { WhiteShort = 1, WhiteLong = 2, BlackShort = 4, BlackLong = 8 };

struct SearchBoard {
    Bitboard byKind[7]; // [kind 1-6] both colours; [0] unused
    Bitboard byColour[2];
    Bitboard occupied;
    std::uint64_t key; // hash of board, side, rights and en-passant square
    std::uint64_t lock; // an independent second hash of the same
    std::int8_t squares[64]; // piece code per index
    std::uint8_t kingSquare[2];
    std::uint8_t castling;
    std::int8_t epSquare; // index of the square passed by the last double step, -1 none
    std::uint8_t side; // 0 white, 1 black to move

    Bitboard Pieces(int colour, int kind) const { return byKind[kind] & byColour[colour]; }
};

// Builds the fast position from a record, or says why the record cannot be searched: the
// search needs exactly one king per side on its stored square, known piece codes, no more
// pawns and promoted pieces than a game can have (as the position check counts), no pawn on
// an edge rank, the side not to move out of check, castling rights only with king and rook at
// home, an en-passant square only behind a pawn that has just passed it.
std::optional<SearchBoard> BoardFromNode(const rules::PositionNode& node, std::string* why);

// Plays a legal move of `src` into `dst` as rules::ApplyPackedMove does.
void MakeMove(const SearchBoard& src, SearchBoard& dst, Move move);

// Passes the turn without a move (the en-passant chance lapses): what the side would threaten
// if the other could pass. Only for a side not in check.
void MakeNullMove(const SearchBoard& src, SearchBoard& dst);

// Pieces of `colour` that attack `sq` with the given occupancy.
Bitboard AttackersOf(const SearchBoard& b, int sq, int colour, Bitboard occupied);

inline bool InCheck(const SearchBoard& b)
{
    return AttackersOf(b, b.kingSquare[b.side], b.side ^ 1, b.occupied) != 0;
}

// What the move generators need to know about the side to move's king.
struct CheckInfo {
    Bitboard checkers;
    Bitboard pinned; // own pieces that may only move along the line to their king
};

CheckInfo ComputeCheckInfo(const SearchBoard& b);

// Writes every legal move of the side to move, captures (with promotions) before the other
// moves; returns the count.
int GenerateLegalMoves(const SearchBoard& b, const CheckInfo& info, Move* out);

// The same by kind of move. Evasions: every legal move of a side in check. Captures: captures,
// en passant and promotions; quiets: every other move (with castling); both only out of check.
int GenerateEvasions(const SearchBoard& b, const CheckInfo& info, Move* out);
int GenerateCaptures(const SearchBoard& b, const CheckInfo& info, Move* out);
int GenerateQuiets(const SearchBoard& b, const CheckInfo& info, Move* out);

// Tells whether a move (a remembered one, say) is legal for the side to move here.
bool IsLegalMove(const SearchBoard& b, const CheckInfo& info, Move move);

// Tells whether the side to move has any legal move.
bool HasLegalMove(const SearchBoard& b, const CheckInfo& info);

// Precomputed facts that answer "does this move give check" without playing it.
struct CheckSquares {
    Bitboard byKind[7]; // squares from which a piece of that kind would attack the enemy king
    Bitboard discoverers; // own pieces whose leaving uncovers a line onto the enemy king
    int enemyKing;
};

CheckSquares ComputeCheckSquares(const SearchBoard& b);

// Tells whether a legal move of the side to move gives check (special moves are played).
bool GivesCheck(const SearchBoard& b, const CheckSquares& cs, Move move);

// Tells whether a legal move that gives check mates.
bool MatesAfter(const SearchBoard& b, Move move);

// Writes the legal moves that give check; returns the count.
int GenerateChecks(
    const SearchBoard& b, const CheckInfo& info, const CheckSquares& checks, Move* out);

// The record of a fast position (links, result and move number zero).
rules::PositionNode NodeOfBoard(const SearchBoard& b);

} // namespace solver
