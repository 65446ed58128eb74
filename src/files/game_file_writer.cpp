#include "files/game_file_writer.h"

#include "files/position_check.h"
#include "files/record_layout.h"
#include "platform/codepage1250.h"

#include <algorithm>
#include <vector>

namespace files {

namespace {

// The nodes of a history from its first.
std::vector<rules::PositionNode> NodesOf(const rules::GameHistory& history)
{
    std::vector<rules::PositionNode> nodes;
    nodes.reserve(history.Size());
    for (std::size_t i = 0; i < history.Size(); ++i)
        nodes.push_back(history.At(i));
    return nodes;
}

// Leading record of a game or position file, with the names and clocks of `header`.
GameLeadingRecord GameLeading(const GameHeader& header, std::uint8_t whiteAtBottom,
    std::uint8_t resultCode, const rules::CapturedPieceTable& captured)
{
    GameLeadingRecord record;
    record.whiteAtBottom = whiteAtBottom;
    record.resultCode = resultCode;
    record.serverName = header.serverName;
    record.clientName = header.clientName;
    record.serverClock = header.serverClock;
    record.clientClock = header.clientClock;
    record.tableMarker = TableMarker;
    std::copy(captured.begin(), captured.end(), record.captured.begin());
    record.filler.fill(FillerMark);
    record.continuation = MarkPositionsFollow;
    return record;
}

// Appends the comment records the header asks for; returns how many were written.
int AppendCommentRecords(std::string& image, const GameHeader& header, int problemMoveCount)
{
    if (!CommentLinePresent(header, 0))
        return 0;
    CommentRecord first;
    first.fileKind = problemMoveCount >= 1 ? KindPuzzle : KindGame;
    first.firstLine = header.commentLines[0];
    first.secondLine = header.commentLines[1];
    const bool second = CommentLinePresent(header, 2);
    first.continuation = second ? MarkCommentFollows : MarkPositionsFollow;
    AppendRecord(image, first);
    if (!second)
        return 1;
    CommentRecord next = first;
    next.firstLine = header.commentLines[2];
    next.secondLine = header.commentLines[3];
    next.continuation = MarkPositionsFollow;
    AppendRecord(image, next);
    return 2;
}

// Appends the positions with link words that mark only whether more follow; the words
// follow the history's own numbering (1-based neighbour index, 0 none).
void AppendPositions(std::string& image, std::span<const rules::PositionNode> positions)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        rules::PositionNode node = positions[i];
        node.prev = static_cast<std::uint32_t>(i);
        node.next = i + 1 < positions.size() ? static_cast<std::uint32_t>(i + 2) : 0;
        AppendRecord(image, node);
    }
}

// A single position record with both link words zero.
rules::PositionNode Unlinked(const rules::PositionNode& position)
{
    rules::PositionNode node = position;
    node.next = node.prev = 0;
    return node;
}

// The network and analyser layouts before the analyser's cut.
std::string BuildGameImage(const SaveFields& fields, std::span<const rules::PositionNode> positions)
{
    GameLeadingRecord leading
        = GameLeading(fields.header, fields.whiteAtBottom, fields.resultCode, fields.captured);
    if (CommentLinePresent(fields.header, 0))
        leading.continuation = MarkCommentFollows;
    std::string image;
    AppendRecord(image, leading);
    AppendCommentRecords(image, fields.header, fields.problemMoveCount);
    AppendPositions(image, positions);
    return image;
}

} // namespace

// A network game.
std::string BuildNetworkGameFile(
    const SaveFields& fields, std::span<const rules::PositionNode> positions)
{
    return BuildGameImage(fields, positions);
}

std::string BuildNetworkGameFile(const SaveFields& fields, const rules::GameHistory& history)
{
    return BuildNetworkGameFile(fields, NodesOf(history));
}

// An analysed game, or a start position when the history holds one position.
std::string BuildAnalysedGameFile(
    const SaveFields& fields, std::span<const rules::PositionNode> positions)
{
    if (positions.size() != 1)
        return BuildGameImage(fields, positions);
    // A start position never carries comment records, even when a comment was entered.
    std::string image;
    AppendRecord(image,
        GameLeading(fields.header, fields.whiteAtBottom, fields.resultCode, fields.captured));
    AppendPositions(image, positions);
    return image;
}

std::string BuildAnalysedGameFile(const SaveFields& fields, const rules::GameHistory& history)
{
    return BuildAnalysedGameFile(fields, NodesOf(history));
}

// The position editor's start position.
std::string BuildStartPositionFile(const rules::PositionNode& position, std::uint8_t whiteAtBottom,
    const rules::CapturedPieceTable& captured)
{
    GameHeader header;
    SetStartPositionNames(header);
    std::string image;
    AppendRecord(image, GameLeading(header, whiteAtBottom, 0, captured));
    AppendRecord(image, Unlinked(position));
    return image;
}

// The exported position.
std::string BuildSelectedPositionFile(const rules::PositionNode& position,
    std::uint8_t whiteAtBottom, std::uint8_t resultCode, const rules::CapturedPieceTable& captured)
{
    GameHeader header;
    SetNamesAndClocks(header, SelPozServerName, SelPozClientName, ZeroClock, ZeroClock);
    GameLeadingRecord leading = GameLeading(header, whiteAtBottom, resultCode, captured);
    leading.filler.fill(0);
    std::string image;
    AppendRecord(image, leading);
    AppendRecord(image, Unlinked(position));
    return image;
}

// A puzzle as the position editor saves it.
std::string BuildPuzzleFileBytes(const rules::PositionNode& position, int problemMoveCount,
    std::string_view descriptionUtf8, std::uint8_t whiteAtBottom, const GameHeader& comments)
{
    PuzzleLeadingRecord leading;
    leading.problemMoveCount = static_cast<std::uint8_t>(problemMoveCount);
    leading.whiteAtBottom = whiteAtBottom;
    const std::string text
        = platform::ToCp1250(platform::LeftChars(descriptionUtf8, PuzzleDescriptionMax));
    const std::size_t length = std::min(text.size(), PuzzleDescriptionMax);
    leading.descriptionLength = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, leading.description.begin());
    leading.continuation
        = CommentLinePresent(comments, 0) ? MarkCommentFollows : MarkPositionsFollow;
    std::string image;
    AppendRecord(image, leading);
    AppendCommentRecords(image, comments, problemMoveCount);
    AppendRecord(image, Unlinked(position));
    return image;
}

// A checked puzzle file for the command line.
Expected<std::string> BuildPuzzleFile(
    const rules::PositionNode& position, int n, std::string_view descriptionUtf8)
{
    using Result = Expected<std::string>;
    if (n < 1 || n > 9)
        return Result::Fail(
            FileError::BadPuzzle, "the move count must be 1 to 9, not " + std::to_string(n));
    if (auto problem = StoredTextProblem(descriptionUtf8, PuzzleDescriptionMax))
        return Result::Fail(FileError::BadPuzzle, "description: " + problem->english);
    if (auto problem = PositionRecordProblem(position))
        return Result::Fail(FileError::BadPuzzle, *problem);
    if (position.result != 0)
        return Result::Fail(FileError::BadPuzzle, "the position already has a result");
    const rules::LegalityReport report = rules::LegalityCheck(position);
    if (report.code != rules::LegalityCode::Acceptable)
        return Result::Fail(FileError::BadPuzzle,
            "illegal position (" + std::string(rules::PositionErrorText(report.code)) + ")");
    if (report.forced && report.forcedSide != position.sideToMove)
        return Result::Fail(FileError::BadPuzzle, "the side given cannot be to move here");
    // Numbered as the editor numbers a start position: the analyser counts the moves from it.
    rules::PositionNode start = position;
    start.moveNumber = start.sideToMove == rules::Black ? 1 : 0;
    return Result::Ok(BuildPuzzleFileBytes(start, n, descriptionUtf8, 1, GameHeader {}));
}

} // namespace files
