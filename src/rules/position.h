#pragma once

// The 88-byte position record shared by the rules, the files, the wire and the solver,
// and the small codes it is built from.
//
// Records arrive from files and from the network, so every rules function accepts any 88
// bytes and never reads or writes outside the board. The common reading of damaged fields:
// - sideToMove +1 is white, every other value black;
// - a king square with a nibble above 7 means "no king": that side is never in check and its
//   king does not move; a king square that does not hold the king is trusted for check tests,
//   but the king's moves are only generated when the square holds that side's king;
// - piece codes outside -6..6 are neither moved nor counted, never attack, but block lines;
// - squares off the board read as empty and are never written.
// Each header says what its functions make of such records where more needs saying.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rules {

// Signed byte of one square: 0 empty, kind 1..6, positive white, negative black.
using PieceCode = std::int8_t;

// Byte: high nibble the file 0-7 (a-h), low nibble the rank 0-7 (1-8).
using SquareCode = std::uint8_t;

// Piece kinds; the code of a side's piece is side * kind.
enum PieceKind : int { Empty = 0, Rook = 1, Bishop = 2, Queen = 3, Knight = 4, Pawn = 5, King = 6 };

// Sides as the record stores them; a side times a kind is a piece's code.
enum Side : int { Black = -1, White = 1 };

// The `result` byte of a node. Bit 1 marks an end by agreement.
namespace ResultCode {
enum Code : std::uint8_t {
    Running = 0,
    BlackMated = 4,
    WhiteMated = 5,
    WhiteResigned = 6,
    BlackResigned = 7,
    StalemateBlackToMove = 8,
    StalemateWhiteToMove = 9,
    DrawWhiteToMove = 10,
    DrawBlackToMove = 11,
    ProblemClosed = 240,
};
} // namespace ResultCode

// Square codes the rules name often.
namespace Sq {
constexpr SquareCode A1 = 0x00, B1 = 0x10, C1 = 0x20, D1 = 0x30, E1 = 0x40, F1 = 0x50, G1 = 0x60,
                     H1 = 0x70;
constexpr SquareCode A8 = 0x07, B8 = 0x17, C8 = 0x27, D8 = 0x37, E8 = 0x47, F8 = 0x57, G8 = 0x67,
                     H8 = 0x77;
} // namespace Sq

// Builds the code of a square from file and rank (both 0-7).
constexpr SquareCode MakeSquare(int file, int rank)
{
    return static_cast<SquareCode>((file << 4) | rank);
}

// File 0-15 of a square code (above 7 is off the board).
constexpr int FileOf(SquareCode sq) { return sq >> 4; }

// Rank 0-15 of a square code (above 7 is off the board).
constexpr int RankOf(SquareCode sq) { return sq & 0x0F; }

// Tells whether both nibbles of a square code are 0-7.
constexpr bool IsOnBoard(SquareCode sq) { return (sq & 0x88) == 0; }

// Tells whether a file/rank pair lies on the board.
constexpr bool IsOnBoard(int file, int rank)
{
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// Board index file * 8 + rank of an on-board square.
constexpr int BoardIndex(SquareCode sq) { return FileOf(sq) * 8 + RankOf(sq); }

// Board index of an on-board file/rank pair.
constexpr int BoardIndex(int file, int rank) { return file * 8 + rank; }

// Square code of a board index 0-63.
constexpr SquareCode SquareOfIndex(int index) { return MakeSquare(index / 8, index % 8); }

// Kind 0..127 of any piece code (its absolute value).
constexpr int KindOf(int code) { return code < 0 ? -code : code; }

// Tells whether a code is one of the thirteen the rules know.
constexpr bool IsValidPiece(int code) { return code >= -King && code <= King; }

// The side a `sideToMove` byte stands for: +1 is white, every other value black.
constexpr int SideOf(int sideToMove) { return sideToMove == White ? White : Black; }

// One position of a game.
//
//  offset width field             meaning
//       0     4 next              link to the following node (GameHistory: 1-based index, 0 none)
//       4     4 prev              link to the preceding node (GameHistory: 1-based index, 0 none)
//       8    64 board             PieceCode per square, index file*8+rank (8 = a1, 15 = a8, 71 =
//       h8)
//      72     1 castleWhiteShort  1 while white may castle king-side; any other value: no
//      73     1 castleWhiteLong   the same, white queen-side
//      74     1 castleBlackShort  the same, black king-side
//      75     1 castleBlackLong   the same, black queen-side
//      76     1 epSquare          square passed by the double step that made this node, 0 none
//      77     1 result            ResultCode, 0 while the game goes on
//      78     1 unused78          not used
//      79     1 whiteKing         SquareCode of the white king
//      80     1 blackKing         SquareCode of the black king
//      81     1 sideToMove        +1 white, -1 black
//      82     1 moveNumber        number of the last move made by white (0 in the initial position)
//      83     1 nextFrom          from-square of the move to `next`
//      84     1 nextTo            to-square of that move
//      85     1 nextPiece         kind (1-6) standing on nextTo after that move
//      86     1 spare86           not used by the rules
//      87     1 spare87           not used by the rules (game files reuse it in header records)
//
// The links are host-order words; files only tell zero from non-zero.
struct PositionNode {
    std::uint32_t next;
    std::uint32_t prev;
    PieceCode board[64];
    std::uint8_t castleWhiteShort;
    std::uint8_t castleWhiteLong;
    std::uint8_t castleBlackShort;
    std::uint8_t castleBlackLong;
    SquareCode epSquare;
    std::uint8_t result;
    std::uint8_t unused78;
    SquareCode whiteKing;
    SquareCode blackKing;
    std::int8_t sideToMove;
    std::uint8_t moveNumber;
    SquareCode nextFrom;
    SquareCode nextTo;
    std::uint8_t nextPiece;
    std::uint8_t spare86;
    std::uint8_t spare87;
};

static_assert(sizeof(PositionNode) == 88);
static_assert(std::is_standard_layout_v<PositionNode>);
static_assert(std::is_trivially_copyable_v<PositionNode>);
static_assert(offsetof(PositionNode, next) == 0);
static_assert(offsetof(PositionNode, prev) == 4);
static_assert(offsetof(PositionNode, board) == 8);
static_assert(offsetof(PositionNode, castleWhiteShort) == 72);
static_assert(offsetof(PositionNode, castleWhiteLong) == 73);
static_assert(offsetof(PositionNode, castleBlackShort) == 74);
static_assert(offsetof(PositionNode, castleBlackLong) == 75);
static_assert(offsetof(PositionNode, epSquare) == 76);
static_assert(offsetof(PositionNode, result) == 77);
static_assert(offsetof(PositionNode, unused78) == 78);
static_assert(offsetof(PositionNode, whiteKing) == 79);
static_assert(offsetof(PositionNode, blackKing) == 80);
static_assert(offsetof(PositionNode, sideToMove) == 81);
static_assert(offsetof(PositionNode, moveNumber) == 82);
static_assert(offsetof(PositionNode, nextFrom) == 83);
static_assert(offsetof(PositionNode, nextTo) == 84);
static_assert(offsetof(PositionNode, nextPiece) == 85);
static_assert(offsetof(PositionNode, spare86) == 86);
static_assert(offsetof(PositionNode, spare87) == 87);

// The 88 bytes of a record as they lie in memory.
using NodeBytes = std::array<std::uint8_t, sizeof(PositionNode)>;

// Copies a node into its 88-byte image.
NodeBytes ToBytes(const PositionNode& node);

// Builds a node from its 88-byte image.
PositionNode FromBytes(const NodeBytes& bytes);

// Piece code on a square; 0 for a square off the board.
PieceCode PieceAt(const PositionNode& node, SquareCode sq);

// Puts a piece on a square; a square off the board is left alone.
void SetPiece(PositionNode& node, SquareCode sq, int code);

// King square of a side (+1 white, anything else black).
SquareCode KingSquare(const PositionNode& node, int side);

// Stores the king square of a side.
void SetKingSquare(PositionNode& node, int side, SquareCode sq);

// The standard initial position, white to move, links and move bytes zero.
PositionNode InitialPosition();

// The analyser's empty first position: every byte 0 except sideToMove = +1.
PositionNode EmptyAnalyserPosition();

// Square object of the drawn board grid: column and row 0-7 of one cell (or a label index).
struct TFeld {
    int column = 0;
    int row = 0;
};

// The 72 square objects: 64 cells at index column * 8 + row, then 8 coordinate labels whose
// two fields both hold the label's index 0-7.
std::array<TFeld, 72> SquareGrid();

} // namespace rules
