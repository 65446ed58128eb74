#pragma once

// The 88-byte records of game, position and puzzle files. A file is a sequence of these with
// no other framing: one leading record, zero or more comment records, then position records,
// each a whole rules::PositionNode. Multi-byte values are little-endian.

#include "files/game_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace files {

constexpr std::size_t RecordSize = 88;

// Byte 0 of a leading record.
constexpr std::uint8_t KindGame = 0xF4; // game or position file (.Lanx)
constexpr std::uint8_t KindPuzzle = 0xF2; // mate-in-N puzzle (.rejt)

// Byte 87 of a leading or comment record: what the next record is.
constexpr std::uint8_t MarkCommentFollows = '-';
constexpr std::uint8_t MarkPositionsFollow = 'X';

// Byte 60 of a game leading record when a captured-piece table follows.
constexpr std::uint8_t TableMarker = 'T';

// Bytes 81-86 of a game leading record from the game and position writers.
constexpr std::uint8_t FillerMark = 'X';

// The longest puzzle description the set-up dialog lets through; the record has room for 83.
constexpr std::size_t PuzzleDescriptionMax = 80;
constexpr std::size_t PuzzleDescriptionRoom = 83;

using Record = std::array<std::uint8_t, RecordSize>;

// Leading record of a game or position file.
//
//  offset width field          meaning
//       0     1 fileKind       0xF4
//       1     1 zero           0
//       2     1 whiteAtBottom  the writer's board orientation
//       3     1 resultCode     result of the current position at save time (0: continuable)
//       4    20 serverName     as in GameHeader
//      24    20 clientName
//      44     8 serverClock    "hh:mm:ss"
//      52     8 clientClock
//      60     1 tableMarker    'T': a captured-piece table follows; anything else: none
//      61    20 captured       CapturedPieceTable
//      81     6 filler         'X' from the game and position writers, 0 from the export
//      87     1 continuation   '-' a comment record follows, 'X' positions follow
struct GameLeadingRecord {
    std::uint8_t fileKind = KindGame;
    std::uint8_t zero = 0;
    std::uint8_t whiteAtBottom = 0;
    std::uint8_t resultCode = 0;
    NameField serverName {};
    NameField clientName {};
    ClockField serverClock {};
    ClockField clientClock {};
    std::uint8_t tableMarker = 0;
    std::array<std::uint8_t, 20> captured {};
    std::array<std::uint8_t, 6> filler {};
    std::uint8_t continuation = MarkPositionsFollow;
};

// Leading record of a puzzle file.
//
//  offset width field              meaning
//       0     1 fileKind           0xF2
//       1     1 problemMoveCount   N, 1-9
//       2     1 whiteAtBottom
//       3     1 descriptionLength  L, 0 when there is none
//       4    83 description        L bytes of text, the rest 0
//      87     1 continuation       '-' a comment record follows, 'X' positions follow
struct PuzzleLeadingRecord {
    std::uint8_t fileKind = KindPuzzle;
    std::uint8_t problemMoveCount = 0;
    std::uint8_t whiteAtBottom = 0;
    std::uint8_t descriptionLength = 0;
    std::array<std::uint8_t, PuzzleDescriptionRoom> description {};
    std::uint8_t continuation = MarkPositionsFollow;
};

// Comment record: two comment lines. The first carries lines 1 and 2, the second lines 3 and 4.
//
//  offset width field         meaning
//       0     1 fileKind      0xF2 when a puzzle was set at save time, else 0xF4
//       1    43 firstLine     as in GameHeader
//      44    43 secondLine
//      87     1 continuation  '-' another comment record follows, 'X' positions follow
struct CommentRecord {
    std::uint8_t fileKind = KindGame;
    CommentLine firstLine {};
    CommentLine secondLine {};
    std::uint8_t continuation = MarkPositionsFollow;
};

static_assert(sizeof(GameLeadingRecord) == RecordSize);
static_assert(std::is_standard_layout_v<GameLeadingRecord>);
static_assert(offsetof(GameLeadingRecord, whiteAtBottom) == 2);
static_assert(offsetof(GameLeadingRecord, resultCode) == 3);
static_assert(offsetof(GameLeadingRecord, serverName) == 4);
static_assert(offsetof(GameLeadingRecord, clientName) == 24);
static_assert(offsetof(GameLeadingRecord, serverClock) == 44);
static_assert(offsetof(GameLeadingRecord, clientClock) == 52);
static_assert(offsetof(GameLeadingRecord, tableMarker) == 60);
static_assert(offsetof(GameLeadingRecord, captured) == 61);
static_assert(offsetof(GameLeadingRecord, filler) == 81);
static_assert(offsetof(GameLeadingRecord, continuation) == 87);

static_assert(sizeof(PuzzleLeadingRecord) == RecordSize);
static_assert(std::is_standard_layout_v<PuzzleLeadingRecord>);
static_assert(offsetof(PuzzleLeadingRecord, problemMoveCount) == 1);
static_assert(offsetof(PuzzleLeadingRecord, whiteAtBottom) == 2);
static_assert(offsetof(PuzzleLeadingRecord, descriptionLength) == 3);
static_assert(offsetof(PuzzleLeadingRecord, description) == 4);
static_assert(offsetof(PuzzleLeadingRecord, continuation) == 87);

static_assert(sizeof(CommentRecord) == RecordSize);
static_assert(std::is_standard_layout_v<CommentRecord>);
static_assert(offsetof(CommentRecord, firstLine) == 1);
static_assert(offsetof(CommentRecord, secondLine) == 44);
static_assert(offsetof(CommentRecord, continuation) == 87);

// Offset of byte 87 in every header record: the continuation mark.
constexpr std::size_t ContinuationOffset = 87;

// The 88 bytes of a record struct.
template <class R> Record ToRecord(const R& record)
{
    static_assert(sizeof(R) == RecordSize && std::is_trivially_copyable_v<R>);
    Record bytes {};
    std::memcpy(bytes.data(), &record, RecordSize);
    return bytes;
}

// A record struct from the 88 bytes at `offset`; the caller makes sure they are there.
template <class R> R RecordAt(std::string_view bytes, std::size_t offset)
{
    static_assert(sizeof(R) == RecordSize && std::is_trivially_copyable_v<R>);
    R record {};
    std::memcpy(&record, bytes.data() + offset, RecordSize);
    return record;
}

// Appends a record to a byte image.
template <class R> void AppendRecord(std::string& image, const R& record)
{
    const Record bytes = ToRecord(record);
    image.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace files
