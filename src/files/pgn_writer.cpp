#include "files/pgn_writer.h"

#include "rules/fen.h"
#include "rules/legal_moves.h"
#include "rules/san.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace files {

namespace {

constexpr std::size_t LineWidth = 79;

// A tag value with its quotes and backslashes escaped.
std::string Escaped(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

std::string Tag(std::string_view name, std::string_view value)
{
    return "[" + std::string(name) + " \"" + Escaped(value) + "\"]\n";
}

// A stored name, or "?" for none.
std::string NameOrUnknown(const NameField& field)
{
    const std::string name = TextFieldReader(field);
    if (name.empty() || name == StartPozServerName || name == StartPozClientName
        || name == SelPozServerName || name == SelPozClientName)
        return "?";
    return name;
}

// Text safe inside a brace comment: no closing brace, no control characters.
std::string CommentSafe(std::string_view text)
{
    std::string safe(text);
    for (char& c : safe) {
        if (c == '{')
            c = '(';
        else if (c == '}')
            c = ')';
        else if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return safe;
}

// The comment lines of the file, one per line, with trailing empty lines dropped.
std::vector<std::string> CommentLines(const GameFile& file)
{
    GameHeader header;
    TakeCommentRecords(header, file);
    std::vector<std::string> lines;
    if (!file.descriptionUtf8.empty())
        lines.push_back(CommentSafe(file.descriptionUtf8));
    for (const CommentLine& line : header.commentLines)
        lines.push_back(CommentSafe(TextFieldReader(line)));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// A comment of the game's own as a brace comment takes it: line ends as "\n", other control
// characters as blanks, and a '}' (only a ';' comment holds one) as ')': readers take one
// brace comment after a move where several or a ';' comment beside it trip some of them.
std::string KeptCommentText(std::string_view text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            kept += '\n';
        } else if (c == '}') {
            kept += ')';
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
            kept += ' ';
        } else {
            kept += c;
        }
    }
    return kept;
}

// The text without its [%eval ...] commands.
std::string WithoutEval(std::string_view text)
{
    std::string rest;
    for (;;) {
        const std::size_t at = text.find("[%eval");
        const std::size_t end = at == std::string_view::npos ? at : text.find(']', at);
        if (end == std::string_view::npos)
            return rest + std::string(text);
        rest += text.substr(0, at);
        text = text.substr(end + 1);
    }
}

// Trims blanks at both ends.
std::string TrimmedText(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string_view::npos)
        return {};
    return std::string(text.substr(start, text.find_last_not_of(" \t\n") - start + 1));
}

// Collects tokens into lines no longer than LineWidth (a token holding line ends counts from
// its last one).
class LineFiller {
public:
    void Add(const std::string& token)
    {
        const std::size_t firstLine = std::min(token.find('\n'), token.size());
        if (!m_line.empty() && m_line.size() + 1 + firstLine > LineWidth) {
            m_text += m_line + "\n";
            m_line.clear();
        }
        m_line += (m_line.empty() ? "" : " ") + token;
        if (const std::size_t last = m_line.rfind('\n'); last != std::string::npos) {
            m_text += m_line.substr(0, last + 1);
            m_line.erase(0, last + 1);
        }
    }
    std::string Finish() { return m_text + m_line + "\n"; }

private:
    std::string m_text;
    std::string m_line;
};

// Adds the comments at one place of the movetext, `added` (an annotation's) and the game's
// own `kept`, as one brace comment; false when there was none.
bool AddComments(LineFiller& filler, const std::string& added, const std::vector<std::string>& kept)
{
    std::string braced = added.empty() ? std::string() : CommentSafe(added);
    for (const std::string& comment : kept) {
        const std::string text
            = TrimmedText(KeptCommentText(added.empty() ? comment : WithoutEval(comment)));
        if (!text.empty())
            braced += (braced.empty() ? "" : " ") + text;
    }
    if (braced.empty())
        return false;
    filler.Add("{ " + braced + " }");
    return true;
}

// The moves in SAN with their numbers, then the result; `kept` the game's own comments, the
// first before the first move, then one list after each move.
std::string MoveText(const std::vector<rules::PositionNode>& positions, std::string_view result,
    const std::vector<MoveAnnotation>& annotations,
    const std::vector<std::vector<std::string>>& kept = {})
{
    LineFiller filler;
    bool afterComment = !kept.empty() && AddComments(filler, {}, kept[0]);
    const rules::PositionNode& first = positions.front();
    bool white = first.sideToMove == rules::White;
    // Counted here rather than read from the byte, which wraps after move 255.
    int number = std::max(1, white ? first.moveNumber + 1 : int { first.moveNumber });
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        rules::PositionNode node = positions[i];
        node.result = 0;
        const std::optional<rules::PackedMove> move = StoredMove(node);
        if (!move)
            break;
        std::string token = rules::SanOfMove(node, *move);
        if (white)
            token = std::to_string(number) + ". " + token;
        else if (i == 0 || afterComment)
            token = std::to_string(number) + "... " + token;
        if (i < annotations.size())
            token += annotations[i].glyph;
        filler.Add(token);
        static const std::vector<std::string> none;
        afterComment = AddComments(filler, i < annotations.size() ? annotations[i].comment : "",
            i + 1 < kept.size() ? kept[i + 1] : none);
        if (!white)
            ++number;
        white = !white;
    }
    filler.Add(std::string(result));
    return filler.Finish();
}

} // namespace

// The legal move a stored move stands for.
std::optional<rules::PackedMove> StoredMove(const rules::PositionNode& node)
{
    rules::MoveList list;
    const int count = rules::LegalMoves(node, list);
    for (int i = 0; i < count; ++i) {
        const rules::PackedMove move = list.moves[i];
        if (move.from == node.nextFrom && move.to == node.nextTo
            && rules::KindOf(move.piece) == node.nextPiece)
            return move;
    }
    return std::nullopt;
}

std::vector<rules::PackedMove> StoredMoves(const std::vector<rules::PositionNode>& positions)
{
    std::vector<rules::PackedMove> moves;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        rules::PositionNode node = positions[i];
        node.result = 0; // a result stored with a position does not undo the move stored beside it
        const auto move = StoredMove(node);
        if (!move)
            break;
        moves.push_back(*move);
    }
    return moves;
}

// The PGN result of a result code.
std::string_view PgnResult(std::uint8_t resultCode)
{
    switch (resultCode) {
    case rules::ResultCode::BlackMated:
    case rules::ResultCode::BlackResigned:
        return "1-0";
    case rules::ResultCode::WhiteMated:
    case rules::ResultCode::WhiteResigned:
        return "0-1";
    case rules::ResultCode::StalemateBlackToMove:
    case rules::ResultCode::StalemateWhiteToMove:
    case rules::ResultCode::DrawWhiteToMove:
    case rules::ResultCode::DrawBlackToMove:
        return "1/2-1/2";
    default:
        return "*";
    }
}

// The PGN of a file.
std::string PgnFromGameFile(const GameFile& file) { return PgnFromGameFile(file, {}); }

// The PGN of a file with annotated moves.
std::string PgnFromGameFile(const GameFile& file, const std::vector<MoveAnnotation>& annotations)
{
    if (file.positions.empty())
        return {};
    const std::vector<std::string> lines = CommentLines(file);
    std::string comment;
    for (std::size_t i = 0; i < lines.size(); ++i)
        comment += (i == 0 ? "" : "\n") + lines[i];
    return PgnFromGameFile(file, annotations, {}, comment);
}

namespace {

// The PGN of a file with a header of tags; `givenResult` empty for the last position's
// result, `kept` the comments of the movetext (see MoveText) or empty for `comment` alone.
std::string PgnWithHeader(const GameFile& file, const std::vector<MoveAnnotation>& annotations,
    const std::vector<PgnTag>& tags, const std::string& comment, std::string_view givenResult,
    const std::vector<std::vector<std::string>>& kept)
{
    if (file.positions.empty())
        return {};
    const bool serverWhite = file.fileKind != KindGame || file.info.whiteAtBottom != 0;
    const std::string server = NameOrUnknown(file.info.serverName);
    const std::string client = NameOrUnknown(file.info.clientName);
    const std::string_view result
        = givenResult.empty() ? PgnResult(file.positions.back().result) : givenResult;
    auto given = [&](std::string_view name, std::string_view fallback) {
        for (const PgnTag& tag : tags) {
            if (tag.name == name && !tag.value.empty())
                return std::string(tag.value);
        }
        return std::string(fallback);
    };
    std::string text = Tag("Event", given("Event", "?")) + Tag("Site", given("Site", "?"))
        + Tag("Date", given("Date", "????.??.??")) + Tag("Round", given("Round", "?"))
        + Tag("White", given("White", serverWhite ? server : client))
        + Tag("Black", given("Black", serverWhite ? client : server)) + Tag("Result", result);
    const std::string fen = rules::FenFromNode(file.positions.front());
    if (fen != rules::FenFromNode(rules::InitialPosition()))
        text += Tag("SetUp", "1") + Tag("FEN", fen);
    constexpr std::string_view decided[]
        = { "Event", "Site", "Date", "Round", "White", "Black", "Result", "SetUp", "FEN" };
    for (const PgnTag& tag : tags) {
        if (std::find(std::begin(decided), std::end(decided), tag.name) == std::end(decided))
            text += Tag(tag.name, tag.value);
    }
    text += "\n";
    if (!comment.empty())
        text += "{" + comment + "}\n";
    return text + MoveText(file.positions, result, annotations, kept) + "\n";
}

} // namespace

// The PGN of a file with the header of the PGN game it was read from.
std::string PgnFromGameFile(const GameFile& file, const std::vector<MoveAnnotation>& annotations,
    const std::vector<PgnTag>& tags, const std::string& comment)
{
    return PgnWithHeader(file, annotations, tags, comment, {}, {});
}

// A game read from PGN as it came, with annotations.
std::string PgnFromImport(const PgnImport& game, const std::vector<MoveAnnotation>& annotations)
{
    std::vector<std::vector<std::string>> kept { game.leadingComments };
    kept.insert(kept.end(), game.moveComments.begin(), game.moveComments.end());
    return PgnWithHeader(game.analysed.file, annotations, game.tags, {}, game.result, kept);
}

} // namespace files
