#include "files/game_header.h"

#include "platform/codepage1250.h"
#include "platform/quoted_text.h"

#include <algorithm>

namespace files {

// Fills a field with spaces and copies the text over its start.
void TextFieldWriter(std::string_view textUtf8, std::span<std::uint8_t> field)
{
    std::fill(field.begin(), field.end(), std::uint8_t { ' ' });
    // Cut before converting so that a character never splits: one character is one byte.
    const std::string bytes = platform::ToCp1250(platform::LeftChars(textUtf8, field.size()));
    std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
}

// Reads a field without its trailing blanks.
std::string TextFieldReader(std::span<const std::uint8_t> field)
{
    std::size_t end = field.size();
    while (end > 0 && field[end - 1] <= ' ')
        --end;
    const std::string bytes(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(end));
    return platform::FromCp1250(bytes);
}

// Tells whether a comment line is present.
bool CommentLinePresent(const GameHeader& header, std::size_t index)
{
    return index < CommentLineCount && header.commentLines[index][0] != 0;
}

// Clears the four comment lines.
void ClearCommentLines(GameHeader& header)
{
    for (CommentLine& line : header.commentLines)
        line.fill(0);
}

// Writes one comment line, or clears it for an empty text.
void SetCommentLine(GameHeader& header, std::size_t index, std::string_view textUtf8)
{
    if (index >= CommentLineCount)
        return;
    if (textUtf8.empty())
        header.commentLines[index].fill(0);
    else
        TextFieldWriter(textUtf8, header.commentLines[index]);
}

// Writes both names and both clocks.
void SetNamesAndClocks(GameHeader& header, std::string_view serverNameUtf8,
    std::string_view clientNameUtf8, std::string_view serverClock, std::string_view clientClock)
{
    TextFieldWriter(serverNameUtf8, header.serverName);
    TextFieldWriter(clientNameUtf8, header.clientName);
    TextFieldWriter(serverClock, header.serverClock);
    TextFieldWriter(clientClock, header.clientClock);
}

// Writes the names and clocks of a saved start position.
void SetStartPositionNames(GameHeader& header)
{
    SetNamesAndClocks(header, StartPozServerName, StartPozClientName, ZeroClock, ZeroClock);
}

// Copies a file's names and clocks into the header.
void TakeNamesAndClocks(GameHeader& header, const LoadedGameInfo& info)
{
    header.serverName = info.serverName;
    header.clientName = info.clientName;
    header.serverClock = info.serverClock;
    header.clientClock = info.clientClock;
}

// What keeps a text from being stored unchanged.
std::optional<TextProblem> StoredTextProblem(std::string_view textUtf8, std::size_t maxChars)
{
    if (!platform::IsValidUtf8(textUtf8))
        return TextProblem { "the text is not valid UTF-8", "Hibás karakterkódolás" };
    for (const char c : textUtf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return TextProblem { "the text holds a control character (code " + std::to_string(byte)
                    + ", such as a tab or a line break)",
                "Vezérlőkarakter a szövegben" };
    }
    if (const std::string outside = platform::FirstCharOutsideCp1250(textUtf8); !outside.empty())
        return TextProblem { "the character " + platform::QuotedInput(outside)
                + " cannot be stored (code page 1250)",
            "Nem tárolható karakter: " + outside };
    if (const std::size_t count = platform::CharCount(textUtf8); count > maxChars)
        return TextProblem { "the text has " + std::to_string(count) + " characters, at most "
                + std::to_string(maxChars) + " fit",
            "Túl hosszú szöveg" };
    return std::nullopt;
}

} // namespace files
