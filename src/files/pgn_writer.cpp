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

// Collects tokens into lines no longer than LineWidth.
class LineFiller {
public:
    void Add(const std::string& token)
    {
        if (!m_line.empty() && m_line.size() + 1 + token.size() > LineWidth) {
            m_text += m_line + "\n";
            m_line.clear();
        }
        m_line += (m_line.empty() ? "" : " ") + token;
    }
    std::string Finish() { return m_text + m_line + "\n"; }

private:
    std::string m_text;
    std::string m_line;
};

// The moves in SAN with their numbers, then the result.
std::string MoveText(const std::vector<rules::PositionNode>& positions, std::string_view result,
    const std::vector<MoveAnnotation>& annotations)
{
    bool afterComment = false;
    LineFiller filler;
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
        afterComment = false;
        if (i < annotations.size()) {
            token += annotations[i].glyph;
            if (!annotations[i].comment.empty()) {
                filler.Add(token);
                token = "{ " + CommentSafe(annotations[i].comment) + " }";
                afterComment = true;
            }
        }
        filler.Add(token);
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

// The PGN of a file with the header of the PGN game it was read from.
std::string PgnFromGameFile(const GameFile& file, const std::vector<MoveAnnotation>& annotations,
    const std::vector<PgnTag>& tags, const std::string& comment)
{
    if (file.positions.empty())
        return {};
    const bool serverWhite = file.fileKind != KindGame || file.info.whiteAtBottom != 0;
    const std::string server = NameOrUnknown(file.info.serverName);
    const std::string client = NameOrUnknown(file.info.clientName);
    const std::string_view result = PgnResult(file.positions.back().result);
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
    return text + MoveText(file.positions, result, annotations) + "\n";
}

} // namespace files
