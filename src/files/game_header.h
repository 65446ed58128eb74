#pragma once

// The header of a saved game as the windows edit it and the files store it, the facts a file
// tells about itself, and the fixed-width text fields they are made of.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace files {

// Widths of the header's text fields, in characters (one byte each in code page 1250).
constexpr std::size_t NameWidth = 20;
constexpr std::size_t ClockWidth = 8;
constexpr std::size_t CommentLineWidth = 43;
constexpr std::size_t CommentLineCount = 4;

using NameField = std::array<std::uint8_t, NameWidth>;
using ClockField = std::array<std::uint8_t, ClockWidth>;
using CommentLine = std::array<std::uint8_t, CommentLineWidth>;

// Header of the game being played, saved or loaded. Copied whole (a backup before a save,
// restored after a cancel), so it is one block of code-page-1250 bytes.
//
//  offset width field           meaning
//       0    20 serverName      server-side player, space-padded
//      20    20 clientName      client-side player, space-padded
//      40     8 serverClock     server player's thinking time "hh:mm:ss"
//      48     8 clientClock     client player's thinking time "hh:mm:ss"
//      56    43 commentLines[0] all zero when empty, else space-padded
//      99    43 commentLines[1]
//     142    43 commentLines[2]
//     185    43 commentLines[3] no dialog fills it; carried from file to file
struct GameHeader {
    NameField serverName {};
    NameField clientName {};
    ClockField serverClock {};
    ClockField clientClock {};
    std::array<CommentLine, CommentLineCount> commentLines {};

    friend bool operator==(const GameHeader&, const GameHeader&) = default;
};

static_assert(sizeof(GameHeader) == 228);
static_assert(std::is_standard_layout_v<GameHeader>);
static_assert(std::is_trivially_copyable_v<GameHeader>);
static_assert(offsetof(GameHeader, clientName) == 20);
static_assert(offsetof(GameHeader, serverClock) == 40);
static_assert(offsetof(GameHeader, clientClock) == 48);
static_assert(offsetof(GameHeader, commentLines) == 56);

// What the last game file or game transfer said about itself, kept apart from the header so
// the load commands can report it and set the clocks from it. Raw bytes of the leading record.
struct LoadedGameInfo {
    std::uint8_t whiteAtBottom = 0; // byte 2: the writer's board orientation
    std::uint8_t resultCode = 0; // byte 3: result of the writer's current position
    NameField serverName {}; // bytes 4-23
    NameField clientName {}; // bytes 24-43
    ClockField serverClock {}; // bytes 44-51
    ClockField clientClock {}; // bytes 52-59

    friend bool operator==(const LoadedGameInfo&, const LoadedGameInfo&) = default;
};

// Fills the field with spaces, then copies the text (UTF-8, stored as code page 1250) over its
// start, cut to the field's width in characters.
void TextFieldWriter(std::string_view textUtf8, std::span<std::uint8_t> field);

// The field's text as UTF-8, without trailing spaces and control characters (so an all-zero
// field reads as an empty string). Pass a shorter span to read fewer characters.
std::string TextFieldReader(std::span<const std::uint8_t> field);

// Why a text cannot be stored unchanged, in both languages.
struct TextProblem {
    std::string english; // one line for the command line
    std::string hungarian; // short, for a label of the window
};

// What keeps UTF-8 text from being stored as it is in a field of at most `maxChars`
// characters, or nothing: invalid UTF-8, a character code page 1250 lacks, a control
// character (tab, line break, ...), or more characters than the field holds.
std::optional<TextProblem> StoredTextProblem(std::string_view textUtf8, std::size_t maxChars);

// Names every start position and network save before the first move carries.
inline constexpr std::string_view StartPozServerName = "StartPoz_SERVER";
inline constexpr std::string_view StartPozClientName = "StartPoz_KLIENS";
inline constexpr std::string_view SelPozServerName = "SelPoz_SERVER";
inline constexpr std::string_view SelPozClientName = "SelPoz_KLIENS";
inline constexpr std::string_view ZeroClock = "00:00:00";

// Tells whether comment line `index` (0-3) is present: its first byte is not zero.
bool CommentLinePresent(const GameHeader& header, std::size_t index);

// Clears the four comment lines (all 172 bytes) to zero, as a dropped comment is stored.
void ClearCommentLines(GameHeader& header);

// Writes a comment line (0-3) from UTF-8; an empty text clears the line to zero so that it
// does not count as present.
void SetCommentLine(GameHeader& header, std::size_t index, std::string_view textUtf8);

// Writes both names and both clocks.
void SetNamesAndClocks(GameHeader& header, std::string_view serverNameUtf8,
    std::string_view clientNameUtf8, std::string_view serverClock, std::string_view clientClock);

// Writes the "StartPoz_" names and zero clocks of a saved start position.
void SetStartPositionNames(GameHeader& header);

// Copies the names and clocks a file brought into the header (the comment lines stay).
void TakeNamesAndClocks(GameHeader& header, const LoadedGameInfo& info);

} // namespace files
