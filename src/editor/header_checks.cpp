#include "editor/header_checks.h"

#include "platform/codepage1250.h"

#include <algorithm>

namespace editor {

namespace {

// Characters of the user's text that a trim removes: the blank and everything below it.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Lines the dialogs fill; the fourth is carried from file to file untouched.
constexpr std::size_t EditedLineCount = 3;

} // namespace

// Trims blanks at both ends.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Tells whether a name has 1-20 characters.
bool NameLengthFits(std::string_view trimmedName)
{
    const std::size_t count = platform::CharCount(trimmedName);
    return count >= 1 && count <= files::NameWidth;
}

// Tells whether a clock text is "hh:mm:ss" with mm and ss below 60.
bool ClockFormatFits(std::string_view trimmedClock)
{
    if (trimmedClock.size() != files::ClockWidth)
        return false;
    for (std::size_t i = 0; i < trimmedClock.size(); ++i) {
        const bool colon = i == 2 || i == 5;
        if (colon ? trimmedClock[i] != ':' : !IsDigit(trimmedClock[i]))
            return false;
    }
    // Tens of minutes and seconds above 5 make 60 or more.
    return trimmedClock[3] < '6' && trimmedClock[6] < '6';
}

// Finds the first refused name or clock.
std::string_view NamesAndClocksRefusal(std::string_view serverName, std::string_view clientName,
    std::string_view serverClock, std::string_view clientClock)
{
    const std::string_view server = TrimBlanks(serverName);
    const std::string_view client = TrimBlanks(clientName);
    if (!NameLengthFits(server))
        return "ServerNév 1-20 karakter lehet";
    if (!NameLengthFits(client))
        return "KliensNév 1-20 karakter lehet";
    if (server == client)
        return "A nevek nem lehetnek azonosak";
    if (!ClockFormatFits(TrimBlanks(serverClock)))
        return "Server óra hh:mm:ss alakú lehet - mm,ss<60";
    if (!ClockFormatFits(TrimBlanks(clientClock)))
        return "Kliens óra hh:mm:ss alakú lehet - mm,ss<60";
    return {};
}

// Moves the present lines up.
void CompactCommentLines(files::GameHeader& header)
{
    auto first = header.commentLines.begin();
    auto last = first + EditedLineCount;
    auto present = [](const files::CommentLine& line) { return line[0] != 0; };
    auto end = std::stable_partition(first, last, present);
    std::for_each(end, last, [](files::CommentLine& line) { line.fill(0); });
}

} // namespace editor
