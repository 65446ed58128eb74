/*
 * Table-driven checks of the header rules. NamesAndClocksRefusal takes two names and two clocks
 * and returns the message of the first rule they break, or an empty view when all pass. The rows
 * show that names are trimmed before the 1–20 limit, that the limit counts characters and not
 * bytes, and that names are compared case-sensitively. Clocks must be two-digit hh:mm:ss with
 * minutes and seconds below 60. TrimBlanks and CompactCommentLines are tested the same way;
 * compacting moves the first three comment lines up and never moves the fourth.
 */
#include "editor/header_checks.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using editor::NamesAndClocksRefusal;

// The expected messages are compared character for character with the function's result.
constexpr std::string_view ServerNameRefused = "ServerNév 1-20 karakter lehet";
constexpr std::string_view ClientNameRefused = "KliensNév 1-20 karakter lehet";
constexpr std::string_view SameNames = "A nevek nem lehetnek azonosak";
constexpr std::string_view ServerClockRefused = "Server óra hh:mm:ss alakú lehet - mm,ss<60";
constexpr std::string_view ClientClockRefused = "Kliens óra hh:mm:ss alakú lehet - mm,ss<60";

struct HeaderCase {
    const char* name;
    std::string server, client, serverClock, clientClock;
    std::string_view refusal; // empty: accepted
};

// Builds long inputs, e.g. Repeat("é", 21) is 21 characters but 42 UTF-8 bytes, one character over
// the limit.
std::string Repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Only the first failing check counts. The last two rows put bad values in several fields to show
// that names come before clocks and the server clock before the client clock.
// ServerNameOf20WithBlanks has 23 characters, which trim to 20, so it is accepted.
const HeaderCase HeaderCases[] = {
    { "Accepted", "Anna", "Béla", "01:02:03", "00:00:00", {} },
    { "EmptyServerName", "", "Béla", "01:02:03", "00:00:00", ServerNameRefused },
    { "BlankServerName", "   ", "Béla", "01:02:03", "00:00:00", ServerNameRefused },
    { "ServerNameOf21", Repeat("x", 21), "Béla", "01:02:03", "00:00:00", ServerNameRefused },
    { "ServerNameOf20WithBlanks", "  " + Repeat("x", 20) + " ", "Béla", "01:02:03", "00:00:00",
        {} },
    { "AccentedNameOf20", Repeat("Ő", 20), "Béla", "01:02:03", "00:00:00", {} },
    { "AccentedNameOf21", "Anna", Repeat("é", 21), "01:02:03", "00:00:00", ClientNameRefused },
    { "EmptyClientName", "Anna", "", "01:02:03", "00:00:00", ClientNameRefused },
    { "NamesEqualAfterTrim", "Anna", "  Anna ", "01:02:03", "00:00:00", SameNames },
    { "NamesDifferInCase", "anna", "Anna", "01:02:03", "00:00:00", {} },
    { "OneDigitHour", "Anna", "Béla", "1:02:03", "00:00:00", ServerClockRefused },
    { "OneDigitHourPaddedToEight", "Anna", "Béla", " 1:02:03", "00:00:00", ServerClockRefused },
    { "SixtyMinutes", "Anna", "Béla", "00:60:00", "00:00:00", ServerClockRefused },
    { "SixtySeconds", "Anna", "Béla", "00:00:00", "00:00:60", ClientClockRefused },
    { "LargestClock", "Anna", "Béla", "99:59:59", "99:59:59", {} },
    { "ClockWithBlanksAround", "Anna", "Béla", "  12:34:56 ", " 00:00:01", {} },
    { "DashesForColons", "Anna", "Béla", "00-00-00", "00:00:00", ServerClockRefused },
    { "LetterInClock", "Anna", "Béla", "0a:00:00", "00:00:00", ServerClockRefused },
    { "EmptyClientClock", "Anna", "Béla", "00:00:00", "", ClientClockRefused },
    { "NineCharacterClock", "Anna", "Béla", "00:00:000", "00:00:00", ServerClockRefused },
    { "NameCheckedBeforeClock", "", "Béla", "bad", "bad", ServerNameRefused },
    { "ServerClockBeforeClientClock", "Anna", "Béla", "bad", "bad", ServerClockRefused },
};

// Gives gtest the case name for failure output instead of a byte dump of the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderChecks : public testing::TestWithParam<HeaderCase> { };

TEST_P(HeaderChecks, GiveTheFirstRefusal)
{
    const HeaderCase& c = GetParam();
    EXPECT_EQ(NamesAndClocksRefusal(c.server, c.client, c.serverClock, c.clientClock), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Table, HeaderChecks, testing::ValuesIn(HeaderCases),
    [](const testing::TestParamInfo<HeaderCase>& param) { return std::string(param.param.name); });

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEndsOnly)
{
    // Tab and carriage return are trimmed like spaces; the inner space stays, and an all-blank
    // string becomes empty.
    EXPECT_EQ(editor::TrimBlanks(" \t Kis Pál \r"), "Kis Pál");
    EXPECT_EQ(editor::TrimBlanks("   "), "");
}

// Comment lines as letters: '.' absent, any other letter a line of that letter.
files::GameHeader WithLines(const std::string& lines)
{
    files::GameHeader header;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != '.')
            files::TextFieldWriter(std::string(1, lines[i]), header.commentLines[i]);
    return header;
}

struct CompactCase {
    const char* name;
    std::string before, after;
};

// Only the first three lines move up. The fourth keeps its place even below empty lines, e.g.
// ".A.D" becomes "A..D".
const CompactCase CompactCases[] = {
    { "AbsentFirst", ".AB", "AB." },
    { "AbsentBetween", "A.B", "AB." },
    { "OnlyLast", "..C", "C.." },
    { "AllPresent", "ABC", "ABC" },
    { "NonePresent", "...", "..." },
    { "FourthLineStays", ".A.D", "A..D" },
    { "FourthLineNeverMovesUp", "...D", "...D" },
};

void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class Compacting : public testing::TestWithParam<CompactCase> { };

TEST_P(Compacting, MovesPresentLinesUpInOrder)
{
    files::GameHeader header = WithLines(GetParam().before);
    editor::CompactCommentLines(header);
    // The whole header is compared, so compacting must leave every other field untouched.
    EXPECT_EQ(header, WithLines(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Table, Compacting, testing::ValuesIn(CompactCases),
    [](const testing::TestParamInfo<CompactCase>& param) { return std::string(param.param.name); });

} // namespace
