// Fixed-width text fields of the header.

#include "files/game_header.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Copies each byte into a std::string, zeros and high bytes included, so that a mismatch prints as
// text beside the expected case.
std::string FieldBytes(const std::vector<std::uint8_t>& field)
{
    return std::string(field.begin(), field.end());
}

// The writer fills the whole field. Shorter text is padded with spaces, and longer text is cut
// after width characters, not after width bytes. So the 21-digit case loses its last '1' in a
// 20-wide field, the 22-letter accented text keeps its first 20 letters, and "Kő" in 4 bytes
// becomes 'K', one byte for 'ő' and two spaces.
TEST(TextFieldWriter, PadsWithSpacesAndCutsByCharacters)
{
    struct Case {
        const char* text;
        std::size_t width;
        const char* expected;
    };
    const Case cases[] = {
        { "Anna", 20, "Anna                " },
        { "", 8, "        " },
        { "12345678901234567890", 20, "12345678901234567890" },
        { "123456789012345678901", 20, "12345678901234567890" },
        // Accented letters are one byte each, so a 20-letter name fills the field exactly.
        { "Árvíztűrő tükörfúrógép", 20, "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g" },
        { "Kő", 4, "K\xF5  " },
        { "00:01:02", 8, "00:01:02" },
    };
    for (const Case& c : cases) {
        // Filling the field with 0xAA first means any byte the writer leaves untouched shows up in
        // the comparison.
        std::vector<std::uint8_t> field(c.width, 0xAA);
        files::TextFieldWriter(c.text, field);
        EXPECT_EQ(FieldBytes(field), std::string(c.expected)) << c.text;
    }
}

// The reader strips trailing spaces, tabs, line ends and zero bytes but keeps leading and inner
// spaces. It turns the one-byte letters back into UTF-8, and an all-zero field of 43 bytes reads
// as an empty string.
TEST(TextFieldReader, DropsTrailingSpacesAndControlCharacters)
{
    struct Case {
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        { "Anna                ", "Anna" },
        { std::string(43, '\0'), "" },
        { "  bal oldali  \t\r\n", "  bal oldali" },
        { std::string("sz\xF3\0\0", 5), "szó" },
        { "\xC1rv\xEDzt\xFBr\xF5   ", "Árvíztűrő" },
        { "k\xF6z\xE9p sz\xF3k\xF6z", "közép szóköz" },
    };
    for (const Case& c : cases) {
        // The two-argument std::string in the table keeps its embedded zeros, so they reach the
        // field here.
        const std::vector<std::uint8_t> field(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(files::TextFieldReader(field), c.expected) << c.expected;
    }
}

// Each text fits its field, so the reader must return exactly what the writer was given. The field
// is value-initialised to zeros before writing.
TEST(TextFieldReader, ReadsBackWhatTheWriterWrote)
{
    for (const char* text : { "Zoltán", "Nagy Ödön", "őrült ló a h8-on", "x" }) {
        files::NameField field {};
        files::TextFieldWriter(text, field);
        EXPECT_EQ(files::TextFieldReader(field), text);
    }
}

// A line counts as present once its first byte is set, and writing an empty text clears it again.
// SetStartPositionNames leaves the comment lines alone. ClearCommentLines resets every line
// without touching the server name or client clock written before it.
TEST(GameHeader, CommentLineCountsAsPresentByItsFirstByte)
{
    files::GameHeader header;
    files::SetCommentLine(header, 1, "második");
    EXPECT_FALSE(files::CommentLinePresent(header, 0));
    EXPECT_TRUE(files::CommentLinePresent(header, 1));
    files::SetCommentLine(header, 1, "");
    EXPECT_FALSE(files::CommentLinePresent(header, 1));

    files::SetCommentLine(header, 3, "negyedik");
    files::SetStartPositionNames(header);
    EXPECT_TRUE(files::CommentLinePresent(header, 3));
    files::ClearCommentLines(header);
    for (const files::CommentLine& line : header.commentLines)
        EXPECT_EQ(line, files::CommentLine {});
    EXPECT_EQ(files::TextFieldReader(header.serverName), "StartPoz_SERVER");
    EXPECT_EQ(files::TextFieldReader(header.clientClock), "00:00:00");
}

// The result is empty when the text can be stored as it is; otherwise it holds an English and a
// Hungarian message. Length is counted in characters: the 22-letter accented text passes at a
// limit of 22 and fails at 21, although its UTF-8 bytes number more. The first offending character
// is the one reported, so "a\r\nb" names code 13 and "Мат" names "М".
TEST(StoredTextProblem, NamesWhatKeepsATextFromBeingStoredUnchanged)
{
    struct Case {
        std::string text;
        std::size_t maxChars;
        const char* englishPart; // empty: the text is stored as it is
    };
    const Case cases[] = {
        { "Árvíztűrő tükörfúrógép", 22, "" },
        { "", 0, "" },
        { "Árvíztűrő tükörfúrógép", 21, "22 characters, at most 21" },
        { "ab\xC3", 80, "not valid UTF-8" },
        { std::string(100, '\x80'), 80, "not valid UTF-8" },
        { "a\tb", 80, "control character (code 9" },
        { "a\r\nb", 80, "control character (code 13" },
        { "a\x7F", 80, "control character (code 127" },
        { "Király ♔", 80, "\"♔\" cannot be stored" },
        { "Мат", 80, "\"М\" cannot be stored" },
    };
    for (const Case& c : cases) {
        const auto problem = files::StoredTextProblem(c.text, c.maxChars);
        // An empty englishPart marks a case expected to pass. For the other cases only a substring
        // is checked, so the messages may say more.
        if (std::string(c.englishPart).empty()) {
            EXPECT_FALSE(problem) << c.text;
            continue;
        }
        ASSERT_TRUE(problem) << c.text;
        EXPECT_NE(problem->english.find(c.englishPart), std::string::npos) << problem->english;
        EXPECT_FALSE(problem->hungarian.empty());
    }
}

} // namespace
