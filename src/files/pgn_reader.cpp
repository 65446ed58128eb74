#include "files/pgn_reader.h"

#include "files/game_file_writer.h"
#include "files/pgn_writer.h"
#include "files/position_check.h"
#include "files/regular_file.h"
#include "platform/codepage1250.h"
#include "platform/quoted_text.h"
#include "rules/attacks.h"
#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/make_move.h"
#include "rules/san.h"
#include "rules/validation.h"
#include "rules/verdict.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>

namespace files {

namespace {

using GameResult = Expected<PgnGame>;
using ImportResult = Expected<PgnImport>;

// Positions a file of at most MaxFileSize bytes can hold, with room for its header.
constexpr std::size_t MaxPositions = MaxFileSize / RecordSize - 3;

// More tags than any real game has; a text with more is not kept in memory.
constexpr std::size_t MaxTags = 1000;

enum class TokenKind { End, Tag, Word, Comment, Open, Close, Nag, Bad };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // word, comment, tag name, or what is wrong
    std::string value; // tag value, or what is wrong in Hungarian
    std::size_t line = 0;
};

// Why a game is refused: in English for the command line, in Hungarian for the window.
struct Reason {
    std::string english;
    std::string hungarian;
};

// "line 12: " before a reason, in both languages.
Reason AtLine(std::size_t line, std::string_view english, std::string_view hungarian)
{
    return { "line " + std::to_string(line) + ": " + std::string(english),
        std::to_string(line) + ". sor: " + std::string(hungarian) };
}

// Cuts PGN text into tokens; every token takes at least one byte, so it always ends.
class Lexer {
public:
    explicit Lexer(std::string_view text)
        : m_text(text)
    {
        // A byte-order mark is no part of the first game.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = m_textStart = 3;
    }

    Token Next()
    {
        SkipSpaceAndEscapes();
        Token token;
        token.line = m_line;
        if (m_pos >= m_text.size())
            return token;
        const char c = m_text[m_pos];
        switch (c) {
        case '[':
            return ReadTag(token);
        case '{':
            return ReadBraceComment(token);
        case ';':
            token.kind = TokenKind::Comment;
            token.text = UntilLineEnd();
            return token;
        case '(':
        case ')':
            ++m_pos;
            token.kind = c == '(' ? TokenKind::Open : TokenKind::Close;
            return token;
        case '$':
            ++m_pos;
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
                ++m_pos;
            token.kind = TokenKind::Nag;
            return token;
        default: {
            token.kind = TokenKind::Word;
            // A word holding a control byte (a terminal sequence, NULs) runs to the next blank,
            // so that what follows the byte is named with it, not read as a tag or comment.
            bool control = false;
            while (m_pos < m_text.size() && !IsSpace(m_text[m_pos])
                && (control || !IsDelimiter(m_text[m_pos]))) {
                control = control || IsControl(m_text[m_pos]);
                token.text += m_text[m_pos++];
            }
            if (token.text.empty()) {
                // A stray '}' or ']' outside a comment or tag.
                token.kind = TokenKind::Bad;
                token.text = std::string("unexpected '") + m_text[m_pos] + "'";
                token.value = std::string("váratlan '") + m_text[m_pos++] + "'";
            }
            return token;
        }
        }
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    static bool IsDelimiter(char c)
    {
        return std::string_view("[]{}();$").find(c) != std::string_view::npos;
    }
    static bool IsControl(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && !IsSpace(c)) || byte == 0x7F;
    }
    static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

    // Whether the byte at `at` ends a line: CR, LF and CR LF each end one.
    bool EndsLine(std::size_t at) const
    {
        return m_text[at] == '\r' || (m_text[at] == '\n' && (at == 0 || m_text[at - 1] != '\r'));
    }

    // The line ends in [from, to).
    std::size_t LineEndsIn(std::size_t from, std::size_t to) const
    {
        std::size_t count = 0;
        for (std::size_t at = from; at < to; ++at)
            count += EndsLine(at) ? 1 : 0;
        return count;
    }

    // Skips white space and escape lines (a '%' in the first column).
    void SkipSpaceAndEscapes()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            const bool lineStart = m_pos == m_textStart || IsLineEnd(m_text[m_pos - 1]);
            if (c == '%' && lineStart) {
                UntilLineEnd();
            } else if (IsSpace(c)) {
                if (EndsLine(m_pos))
                    ++m_line;
                ++m_pos;
            } else {
                return;
            }
        }
    }

    // The text after the current byte up to (not including) the next line end or the end of
    // the text.
    std::string UntilLineEnd()
    {
        const std::size_t start = m_pos + 1;
        const std::size_t stop = std::min(m_text.find_first_of("\r\n", start), m_text.size());
        m_pos = stop;
        return std::string(m_text.substr(start, stop - start));
    }

    Token& ReadBraceComment(Token& token)
    {
        const std::size_t close = m_text.find('}', m_pos + 1);
        if (close == std::string_view::npos) {
            token.kind = TokenKind::Bad;
            token.text = "a comment is not closed";
            token.value = "lezáratlan megjegyzés";
            m_pos = m_text.size();
            return token;
        }
        token.kind = TokenKind::Comment;
        token.text = std::string(m_text.substr(m_pos + 1, close - m_pos - 1));
        m_line += LineEndsIn(m_pos + 1, close);
        m_pos = close + 1;
        return token;
    }

    // Reads [Name "value"]; a malformed tag is skipped to the end of its line.
    Token& ReadTag(Token& token)
    {
        std::size_t at = m_pos + 1;
        auto skipBlanks = [&] {
            while (at < m_text.size() && (m_text[at] == ' ' || m_text[at] == '\t'))
                ++at;
        };
        skipBlanks();
        const std::size_t nameStart = at;
        while (at < m_text.size()
            && (std::isalnum(static_cast<unsigned char>(m_text[at])) || m_text[at] == '_'))
            ++at;
        token.text = std::string(m_text.substr(nameStart, at - nameStart));
        skipBlanks();
        bool ok = !token.text.empty() && at < m_text.size() && m_text[at] == '"';
        for (++at; ok && at < m_text.size() && m_text[at] != '"'; ++at) {
            if (IsLineEnd(m_text[at])) {
                ok = false;
                break;
            }
            if (m_text[at] == '\\' && at + 1 < m_text.size())
                ++at;
            token.value += m_text[at];
        }
        ok = ok && at < m_text.size();
        if (ok) {
            ++at;
            skipBlanks();
            ok = at < m_text.size() && m_text[at] == ']';
        }
        if (!ok) {
            token.kind = TokenKind::Bad;
            token.text = "a tag is malformed";
            token.value = "hibás címke";
            SkipLine();
            return token;
        }
        token.kind = TokenKind::Tag;
        m_pos = at + 1;
        return token;
    }

    void SkipLine()
    {
        const std::size_t end = m_text.find_first_of("\r\n", m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end;
    }

    std::string_view m_text;
    std::size_t m_textStart = 0;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
};

bool IsTermination(std::string_view word)
{
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

// Annotation glyphs and marks that stand alone between moves.
bool IsAnnotation(std::string_view word)
{
    static constexpr std::array<std::string_view, 17> Glyphs = { "!", "?", "!!", "??", "!?", "?!",
        "+-", "-+", "=", "+=", "=+", "+/-", "-/+", "+/=", "=/+", "e.p.", "ep" };
    if (std::find(Glyphs.begin(), Glyphs.end(), word) != Glyphs.end())
        return true;
    // "12. ... Nf6" writes the dots apart from the number.
    if (word.find_first_not_of('.') == std::string_view::npos)
        return true;
    // Glyphs outside ASCII (±, ∞, □, ...) hold no letter or digit.
    return std::all_of(word.begin(), word.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80
            || std::string_view("!?+-=/").find(c) != std::string_view::npos;
    }) && std::any_of(word.begin(), word.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    });
}

// A word without its leading move number ("12.", "12...", "12.e4" -> "e4"); a bare
// number gives an empty word.
std::string_view WithoutMoveNumber(std::string_view word)
{
    std::size_t digits = 0;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9')
        ++digits;
    if (digits == 0)
        return word;
    if (digits == word.size())
        return {};
    if (word[digits] != '.')
        return word;
    std::size_t rest = digits;
    while (rest < word.size() && word[rest] == '.')
        ++rest;
    return word.substr(rest);
}

// Collects the games of a text one after the other.
class GameSplitter {
public:
    explicit GameSplitter(std::string_view text)
        : m_lexer(text)
    {
    }

    // The next game, or nothing at the end of the text. `problem` tells what is wrong
    // with the game returned (empty when nothing is).
    std::optional<PgnGame> Next(Reason& problem)
    {
        PgnGame game;
        problem = {};
        bool started = false;
        bool inMoves = false;
        int depth = 0;
        while (true) {
            Token token = TakeToken();
            if (token.kind == TokenKind::End)
                break;
            if (!started)
                game.firstLine = token.line;
            if (token.kind == TokenKind::Tag && inMoves) {
                m_pending = std::move(token); // the next game's first tag
                break;
            }
            if (token.kind == TokenKind::Bad) {
                if (problem.english.empty())
                    problem = AtLine(token.line, token.text, token.value);
                started = true;
                continue;
            }
            if (token.kind == TokenKind::Comment) {
                if (started && depth == 0 && game.moves.empty()) {
                    if (game.leadingComments.empty())
                        game.comment = token.text;
                    game.leadingComments.push_back(std::move(token.text));
                } else if (depth == 0 && !game.moves.empty()) {
                    game.moves.back().comments.push_back(std::move(token.text));
                }
                continue;
            }
            started = true;
            if (token.kind == TokenKind::Tag) {
                if (game.tags.size() < MaxTags)
                    game.tags.push_back({ std::move(token.text), std::move(token.value) });
                else if (problem.english.empty())
                    problem = { "more than " + std::to_string(MaxTags) + " tags",
                        "több mint " + std::to_string(MaxTags) + " címke" };
                continue;
            }
            inMoves = true;
            if (token.kind == TokenKind::Open)
                ++depth;
            else if (token.kind == TokenKind::Close && depth > 0)
                --depth;
            if (token.kind != TokenKind::Word || depth > 0)
                continue;
            if (IsTermination(token.text)) {
                game.termination = token.text;
                break;
            }
            const std::string_view san = WithoutMoveNumber(token.text);
            // Moves beyond what a file can hold are not kept; the game is refused anyway.
            if (!san.empty() && !IsAnnotation(san) && game.moves.size() <= MaxPositions)
                game.moves.push_back({ std::string(san), token.line, {} });
        }
        if (!started)
            return std::nullopt;
        if (depth > 0 && problem.english.empty())
            problem = { "a variation of the game is not closed", "lezáratlan változat" };
        return game;
    }

private:
    Token TakeToken()
    {
        if (m_pending) {
            Token token = std::move(*m_pending);
            m_pending.reset();
            return token;
        }
        return m_lexer.Next();
    }

    Lexer m_lexer;
    std::optional<Token> m_pending;
};

ImportResult Refuse(Reason reason)
{
    return ImportResult::Fail(
        FileError::BadPgn, std::move(reason.english), std::move(reason.hungarian));
}

// Adds a note unless the same note is there already.
void Note(std::vector<std::string>& notes, std::string note)
{
    if (std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(std::move(note));
}

// The text as valid UTF-8: text that is not is read as code page 1250, which Hungarian
// Windows programs write (and which agrees with Latin-1 on every other Hungarian letter).
std::string AsUtf8(std::string_view text, std::string_view what, std::vector<std::string>& notes)
{
    if (platform::IsValidUtf8(text))
        return std::string(text);
    Note(notes, std::string(what) + " is not UTF-8; read as code page 1250");
    return platform::FromCp1250(text);
}

// Text as a field of `width` characters takes it, with each change named in `notes`.
std::string Storable(std::string_view text, std::size_t width, std::string_view what,
    std::vector<std::string>& notes)
{
    std::string utf8 = AsUtf8(text, what, notes);
    const std::string quoted = platform::QuotedInput(utf8);
    if (platform::CharCount(utf8) > width) {
        notes.push_back(
            std::string(what) + " " + quoted + " cut to " + std::to_string(width) + " characters");
        utf8 = platform::LeftChars(utf8, width);
    }
    for (char& c : utf8) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    if (const std::string outside = platform::FirstCharOutsideCp1250(utf8); !outside.empty())
        notes.push_back(std::string(what) + " " + quoted + ": characters such as "
            + platform::QuotedInput(outside) + " are stored as '?'");
    return utf8;
}

// Text without blanks at either end.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Breaks one line into pieces of at most `width` characters, at blanks where it can.
// Stops once `out` holds more than `limit` lines: the rest would be cut anyway.
void Wrap(
    std::string_view line, std::size_t width, std::size_t limit, std::vector<std::string>& out)
{
    std::string_view rest = Trimmed(line);
    while (platform::CharCount(rest.substr(0, 4 * (width + 1))) > width && out.size() <= limit) {
        const std::string head = platform::LeftChars(rest, width + 1);
        std::size_t cut = head.rfind(' ');
        if (cut == std::string::npos || cut == 0)
            cut = platform::LeftChars(rest, width).size();
        out.emplace_back(Trimmed(rest.substr(0, cut)));
        rest = Trimmed(rest.substr(cut));
    }
    if (out.size() <= limit)
        out.emplace_back(rest);
}

// A tag's value when it says something ("?", "????.??.??" and "-" say nothing).
std::string_view KnownTag(const PgnGame& game, std::string_view name)
{
    const std::string_view value = Trimmed(TagValue(game, name));
    return value.find_first_not_of("?.-") == std::string_view::npos ? std::string_view {} : value;
}

// Known values joined: "a<between>b", either alone, or empty.
std::string Joined(std::string_view a, std::string_view between, std::string_view b)
{
    if (a.empty() || b.empty())
        return std::string(a) + std::string(b);
    return std::string(a) + std::string(between) + std::string(b);
}

// The tag lines of the comment: Event (Round), Site and Date, the opening.
std::vector<std::pair<std::string_view, std::string>> TagLines(const PgnGame& game)
{
    const std::string_view round = KnownTag(game, "Round");
    const std::string roundText = round.empty() ? std::string() : "(" + std::string(round) + ")";
    const std::string opening = Joined(KnownTag(game, "ECO"), " ",
        Joined(KnownTag(game, "Opening"), ", ", KnownTag(game, "Variation")));
    return {
        { "the event", Joined(KnownTag(game, "Event"), " ", roundText) },
        { "the site and date", Joined(KnownTag(game, "Site"), ", ", KnownTag(game, "Date")) },
        { "the opening", opening },
    };
}

// The comment lines a game brings, in this order as far as they hold: the event with its
// round, the site and date, the opening, then the comment before the first move (wrapped).
// What does not fit is named in `notes`.
std::vector<std::string> GameCommentLines(const PgnGame& game, std::vector<std::string>& notes)
{
    std::vector<std::string> lines;
    for (const auto& [what, text] : TagLines(game)) {
        if (!text.empty())
            lines.push_back(Storable(text, CommentLineWidth, what, notes));
    }
    std::vector<std::string> source;
    std::string_view rest = Trimmed(game.comment);
    while (!rest.empty() && source.size() <= CommentLineCount) {
        // CR, LF and CR LF each end a line.
        const std::size_t end = rest.find_first_of("\r\n");
        source.emplace_back(Trimmed(rest.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    const std::size_t room = CommentLineCount - lines.size();
    std::vector<std::string> wrapped;
    for (const std::string& line : source) {
        Wrap(AsUtf8(line, "the comment", notes), CommentLineWidth, room, wrapped);
        if (wrapped.size() > room)
            break;
    }
    if (wrapped.size() > room) {
        notes.push_back("the comment before the first move is cut to " + std::to_string(room)
            + " lines of " + std::to_string(CommentLineWidth)
            + " characters: the comment lines hold " + std::to_string(CommentLineCount)
            + " in all");
        wrapped.resize(room);
    }
    for (const std::string& line : wrapped)
        lines.push_back(Storable(line, CommentLineWidth, "the comment", notes));
    return lines;
}

bool IsStandardVariant(std::string_view variant)
{
    std::string lower(Trimmed(variant));
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower.empty() || lower == "standard" || lower == "from position" || lower == "chess"
        || lower == "normal";
}

// The start position of a game: the [FEN] tag, or the initial position. A castling right the
// position cannot have is dropped, as other PGN readers do; the rest is read strictly.
Expected<rules::PositionNode> StartOf(const PgnGame& game, std::vector<std::string>& notes)
{
    using Result = Expected<rules::PositionNode>;
    const std::string_view fen = TagValue(game, "FEN");
    if (fen.empty()) {
        if (TagValue(game, "SetUp") == "1")
            return Result::Fail(FileError::BadPgn, "[SetUp \"1\"] without a [FEN] tag",
                "[SetUp \"1\"], de nincs [FEN] címke");
        return Result::Ok(rules::InitialPosition());
    }
    const rules::FenResult parsed
        = rules::NodeFromFen(fen, rules::FenForm::Complete, rules::FenCastling::DropImpossible);
    if (!parsed.node)
        return Result::Fail(
            FileError::BadPgn, "[FEN]: " + parsed.error, "[FEN]: hibás állásleírás");
    for (const std::string& note : parsed.notes)
        notes.push_back("[FEN]: " + note);
    // A game may start where it has already ended: the side to move mated or stalemated (also
    // when the other side would be stalemated too) is a finished game the file keeps.
    const rules::LegalityReport report = rules::LegalityCheck(*parsed.node);
    if (report.code != rules::LegalityCode::Acceptable
        && report.code != rules::LegalityCode::Checkmate
        && report.code != rules::LegalityCode::DoubleStalemate)
        return Result::Fail(FileError::BadPgn,
            "[FEN]: the position is not legal: "
                + std::string(rules::PositionErrorEnglish(report.code)),
            "[FEN]: szabálytalan állás: " + std::string(rules::PositionErrorText(report.code)));
    rules::PositionNode other = *parsed.node;
    other.sideToMove = static_cast<std::int8_t>(-other.sideToMove);
    if (rules::IsInCheck(other))
        return Result::Fail(FileError::BadPgn,
            "[FEN]: the position is not legal: the side not to move is in check",
            "[FEN]: szabálytalan állás: a nem lépő fél sakkban áll");
    rules::PositionNode start = *parsed.node;
    std::string moveText;
    rules::ApplyVerdict(rules::JudgePosition(start), start, moveText);
    return Result::Ok(start);
}

// "14." or "14..." before a move, from the position it is played in.
std::string MoveLabel(const rules::PositionNode& node, int fullMove)
{
    return std::to_string(fullMove) + (node.sideToMove == rules::White ? "." : "...");
}

// The piece a legal move captures, 0 for none.
int CapturedBy(const rules::PositionNode& node, rules::PackedMove move)
{
    if (move.kind == rules::MoveKind::EnPassant)
        return -rules::SideOf(node.sideToMove) * rules::Pawn;
    if (move.kind == rules::MoveKind::Castling)
        return 0;
    return rules::PieceAt(node, move.to);
}

// Plays the moves of a game as the program plays a user's move, counting captures.
std::optional<Reason> PlayMoves(
    const PgnGame& game, rules::GameHistory& history, rules::CapturedPieceTable& captured)
{
    const rules::PositionNode& start = history.First();
    int fullMove = std::max(
        1, start.sideToMove == rules::White ? start.moveNumber + 1 : int { start.moveNumber });
    for (const PgnMove& written : game.moves) {
        const rules::PositionNode node = history.Current();
        const std::string move
            = MoveLabel(node, fullMove) + " " + platform::QuotedInput(written.san);
        const auto refuse = [&](std::string_view english, std::string_view hungarian) {
            return AtLine(
                written.line, "move " + move + std::string(english), move + std::string(hungarian));
        };
        if (history.Size() >= MaxPositions)
            return refuse(": the game is too long for a game file",
                ": a játszma túl hosszú egy játszmafile-hoz");
        const rules::SanMatch match = rules::MatchSan(node, written.san);
        if (match.count == 0)
            return match.wellFormed
                ? refuse(" matches no legal move", ": nincs ilyen szabályos lépés")
                : refuse(" is not a move", ": nem lépés");
        if (match.count > 1)
            return refuse(" matches " + std::to_string(match.count) + " legal moves",
                ": többértelmű, " + std::to_string(match.count) + " szabályos lépés illik rá");
        const rules::MoveOutcome made = rules::MakeMove(
            history, match.move.from, match.move.to, rules::KindOf(match.move.piece));
        if (made.result != rules::MoveResult::Made || made.linked == nullptr)
            return refuse(" cannot be played: the game has ended", ": a játszma már véget ért");
        std::string text = made.text;
        rules::ApplyVerdict(rules::JudgePosition(*made.linked), *made.linked, text);
        rules::AddCapturedPiece(captured, CapturedBy(node, match.move));
        history.StepNext();
        if (node.sideToMove != rules::White)
            ++fullMove;
    }
    return std::nullopt;
}

// Ends the game as the PGN result says where the board has not ended it.
void TakeResult(std::string_view result, rules::PositionNode& last, std::vector<std::string>& notes)
{
    const bool whiteToMove = last.sideToMove == rules::White;
    if (last.result != 0) {
        if (!result.empty() && result != "*" && result != PgnResult(last.result))
            notes.push_back("the result " + platform::QuotedInput(result)
                + " does not match the final position; " + std::string(PgnResult(last.result))
                + " is kept");
        return;
    }
    if (result == "1/2-1/2") {
        last.result
            = whiteToMove ? rules::ResultCode::DrawWhiteToMove : rules::ResultCode::DrawBlackToMove;
    } else if (result == "1-0" || result == "0-1") {
        // Only the side to move can resign in a game file.
        const bool loserToMove = (result == "1-0") != whiteToMove;
        if (loserToMove)
            last.result
                = whiteToMove ? rules::ResultCode::WhiteResigned : rules::ResultCode::BlackResigned;
        else
            notes.push_back("the result " + std::string(result)
                + " is not stored: the winner is to move, and only the side to move can "
                  "resign");
    }
}

// The analysed-game file of the positions with the header a game brings.
ImportResult BuildImport(const PgnGame& game, const rules::GameHistory& history,
    const rules::CapturedPieceTable& captured, std::vector<std::string> notes)
{
    SaveFields fields;
    auto name = [&](std::string_view tag) {
        const std::string_view value = Trimmed(TagValue(game, tag));
        return value == "?" || value == "-"
            ? std::string()
            : Storable(value, NameWidth, std::string(tag) + " name", notes);
    };
    const std::string white = name("White");
    const std::string black = name("Black");
    SetNamesAndClocks(fields.header, white, black, ZeroClock, ZeroClock);
    const std::vector<std::string> lines = GameCommentLines(game, notes);
    for (std::size_t i = 0; i < lines.size(); ++i)
        SetCommentLine(fields.header, i, lines[i]);
    if (history.Size() == 1 && !lines.empty())
        notes.push_back("a game without moves is a start position, which keeps no comment");
    fields.whiteAtBottom = 1;
    fields.resultCode = history.Last().result;
    fields.captured = captured;
    PgnImport import;
    import.bytes = BuildAnalysedGameFile(fields, history);
    Expected<AnalyserFile> read = QuickReadAnalyserFile(import.bytes);
    if (!read)
        return Refuse({ "the game gives no file the program loads: " + Describe(read.failure),
            "a játszmából nem lesz betölthető file" });
    import.analysed = std::move(*read);
    import.notes = std::move(notes);
    std::vector<std::string> unreported;
    for (const PgnTag& tag : game.tags)
        import.tags.push_back({ tag.name, AsUtf8(tag.value, tag.name, unreported) });
    import.comment = AsUtf8(game.comment, "the comment", unreported);
    for (const std::string& comment : game.leadingComments)
        import.leadingComments.push_back(AsUtf8(comment, "the comment", unreported));
    for (const PgnMove& move : game.moves) {
        std::vector<std::string>& comments = import.moveComments.emplace_back();
        for (const std::string& comment : move.comments)
            comments.push_back(AsUtf8(comment, "the comment", unreported));
    }
    return ImportResult::Ok(std::move(import));
}

} // namespace

// The value of a tag.
std::string_view TagValue(const PgnGame& game, std::string_view name)
{
    for (const PgnTag& tag : game.tags) {
        if (tag.name == name)
            return tag.value;
    }
    return {};
}

// Game `number` of a PGN text.
Expected<PgnGame> ReadPgnGame(std::string_view text, int number)
{
    if (number < 1)
        return GameResult::Fail(
            FileError::BadPgn, "games are counted from 1", "a játszmák 1-től számozódnak");
    GameSplitter splitter(text);
    Reason problem;
    for (int seen = 1;; ++seen) {
        std::optional<PgnGame> game = splitter.Next(problem);
        if (!game && seen == 1)
            return GameResult::Fail(
                FileError::BadPgn, "the text holds no PGN game", "a fileban nincs PGN játszma");
        if (!game)
            return GameResult::Fail(FileError::BadPgn,
                "the text holds " + std::to_string(seen - 1) + " games, not "
                    + std::to_string(number),
                "a fileban " + std::to_string(seen - 1) + " játszma van, nem "
                    + std::to_string(number));
        if (seen < number)
            continue;
        if (!problem.english.empty())
            return GameResult::Fail(FileError::BadPgn,
                "game " + std::to_string(number) + ": " + problem.english,
                std::to_string(number) + ". játszma: " + problem.hungarian);
        return GameResult::Ok(std::move(*game));
    }
}

void ForEachPgnGame(std::string_view text, const std::function<void(int, Expected<PgnGame>)>& each)
{
    GameSplitter splitter(text);
    Reason problem;
    for (int number = 1;; ++number) {
        std::optional<PgnGame> game = splitter.Next(problem);
        if (!game)
            return;
        if (!problem.english.empty())
            each(number,
                GameResult::Fail(
                    FileError::BadPgn, std::move(problem.english), std::move(problem.hungarian)));
        else
            each(number, GameResult::Ok(std::move(*game)));
    }
}

// Game `number` of a PGN text as an analysed game.
Expected<PgnImport> ImportPgnGame(std::string_view text, int number)
{
    Expected<PgnGame> game = ReadPgnGame(text, number);
    if (!game)
        return ImportResult::Fail(std::move(game.failure));
    return ImportGame(*game);
}

Expected<PgnImport> ImportGame(const PgnGame& game)
{
    if (!IsStandardVariant(TagValue(game, "Variant")))
        return Refuse({ "the variant " + platform::QuotedInput(TagValue(game, "Variant"))
                + " is not standard chess",
            "a(z) " + platform::QuotedInput(TagValue(game, "Variant"))
                + " változat nem hagyományos sakk" });
    std::vector<std::string> notes;
    Expected<rules::PositionNode> start = StartOf(game, notes);
    if (!start)
        return ImportResult::Fail(std::move(start.failure));
    rules::GameHistory history(*start);
    rules::CapturedPieceTable captured = rules::LegalityCheck(*start).captured;
    if (auto problem = PlayMoves(game, history, captured))
        return Refuse(*problem);
    const std::string_view result
        = game.termination.empty() ? TagValue(game, "Result") : std::string_view(game.termination);
    const bool boardEnded = history.Last().result != 0;
    TakeResult(result, history.Last(), notes);
    ImportResult import = BuildImport(game, history, captured, std::move(notes));
    // Where the board did not end the game, its result is the PGN's to say.
    if (import && !boardEnded && IsTermination(result))
        import->result = std::string(result);
    return import;
}

// The same for a PGN file.
Expected<PgnImport> ImportPgnFile(const std::filesystem::path& path, int number)
{
    Expected<std::string> text = ReadRegularFile(path, MaxPgnFileSize);
    if (!text)
        return ImportResult::Fail(std::move(text.failure));
    return ImportPgnGame(*text, number);
}

bool IsPgnPath(const std::filesystem::path& path)
{
    std::string ending = path.extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".pgn";
}

Expected<AnalyserFile> ReadAnalyserLoad(const std::filesystem::path& path)
{
    if (!IsPgnPath(path))
        return QuickReadAnalyserFileByName(path);
    Expected<PgnImport> import = ImportPgnFile(path);
    if (!import)
        return Expected<AnalyserFile>::Fail(std::move(import.failure));
    return Expected<AnalyserFile>::Ok(std::move(import->analysed));
}

} // namespace files
