/*
 * Turns a game or puzzle file image into a GameFile, and every whole-file reader here goes through
 * ParseGameFile. CheckFraming first tests the kind byte, size and record alignment. Then the
 * leading record is read by kind, comment records are followed while each record's continuation
 * byte is not 'X', and position records are read until one's next word is zero. The positions are
 * renumbered and then checked as a whole. ReadLeadingRecord looks only at the first record, and
 * the remaining functions turn a parsed GameFile into header lines, a history or an end-result
 * text.
 */
#include "files/game_file_reader.h"

#include "files/position_check.h"
#include "files/regular_file.h"
#include "platform/codepage1250.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace files {

namespace {

// Offset of a record's byte 87.
std::uint8_t ContinuationAt(std::string_view bytes, std::size_t offset)
{
    // The caller must keep offset at the start of a whole record; ReadCommentRecords does this
    // because the length is a multiple of RecordSize.
    return static_cast<std::uint8_t>(bytes[offset + ContinuationOffset]);
}

// Checks what every reader needs before it looks into a record.
std::optional<FileFailure> CheckFraming(std::string_view bytes)
{
    if (bytes.empty())
        return FileFailure { FileError::Empty, "the file has no bytes" };
    const auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (kind != KindGame && kind != KindPuzzle) {
        // The kind byte is printed as two hex digits: 0x4D gives 4 for kind >> 4 and 'D' for kind
        // & 15.
        static constexpr char Hex[] = "0123456789ABCDEF";
        return FileFailure { FileError::NotThisSystem,
            std::string("byte 0 is 0x") + Hex[kind >> 4] + Hex[kind & 15] + ", not 0xF4 or 0xF2" };
    }
    // The kind test comes first, so a foreign file is reported as NotThisSystem even when it is
    // too large or ragged.
    if (bytes.size() > MaxFileSize)
        return FileFailure { FileError::TooLarge, std::to_string(bytes.size()) + " bytes" };
    // A 176-byte image passes here, while a 177-byte image fails as Truncated.
    if (bytes.size() % RecordSize != 0)
        return FileFailure { FileError::Truncated,
            "length " + std::to_string(bytes.size()) + " is not a multiple of 88" };
    return std::nullopt;
}

// Bytes 2-59 of a game leading record.
LoadedGameInfo InfoOf(const GameLeadingRecord& leading)
{
    LoadedGameInfo info;
    info.whiteAtBottom = leading.whiteAtBottom;
    info.resultCode = leading.resultCode;
    info.serverName = leading.serverName;
    info.clientName = leading.clientName;
    info.serverClock = leading.serverClock;
    info.clientClock = leading.clientClock;
    return info;
}

// Takes over a game leading record.
std::optional<FileFailure> ReadGameLeading(std::string_view bytes, GameFile& file)
{
    const auto leading = RecordAt<GameLeadingRecord>(bytes, 0);
    file.info = InfoOf(leading);
    // Without the marker the table is not copied and keeps its zero value.
    file.hasCapturedTable = leading.tableMarker == TableMarker;
    if (!file.hasCapturedTable)
        return std::nullopt;
    std::copy(leading.captured.begin(), leading.captured.end(), file.captured.begin());
    if (auto problem = CapturedTableProblem(file.captured))
        return FileFailure { FileError::CorruptHeader, *problem };
    return std::nullopt;
}

// Takes over a puzzle leading record.
std::optional<FileFailure> ReadPuzzleLeading(std::string_view bytes, GameFile& file)
{
    const auto leading = RecordAt<PuzzleLeadingRecord>(bytes, 0);
    file.info.whiteAtBottom = leading.whiteAtBottom;
    // The count is checked before it is stored, so problemMoveCount only ever holds 1 to 9.
    if (leading.problemMoveCount < 1 || leading.problemMoveCount > 9)
        return FileFailure { FileError::CorruptHeader,
            "puzzle move count " + std::to_string(leading.problemMoveCount) + " outside 1..9" };
    file.problemMoveCount = leading.problemMoveCount;
    // This bound keeps description.begin() + descriptionLength inside the stored array.
    if (leading.descriptionLength > PuzzleDescriptionRoom)
        return FileFailure { FileError::CorruptHeader,
            "puzzle description length " + std::to_string(leading.descriptionLength)
                + " exceeds 83" };
    const std::string text(
        leading.description.begin(), leading.description.begin() + leading.descriptionLength);
    file.descriptionUtf8 = platform::FromCp1250(text);
    return std::nullopt;
}

// Reads the comment records; returns the offset of the first position record.
Expected<std::size_t> ReadCommentRecords(std::string_view bytes, GameFile& file)
{
    // The scan starts at the leading record, whose own continuation byte decides whether a comment
    // record follows.
    std::size_t offset = 0;
    // Anything but 'X' announces another header record, as every reader has always taken it.
    while (ContinuationAt(bytes, offset) != MarkPositionsFollow) {
        offset += RecordSize;
        // Because the length is a multiple of RecordSize, offset < size means a whole record sits
        // at offset.
        if (offset >= bytes.size())
            return Expected<std::size_t>::Fail(
                FileError::Truncated, "the file ends in its comment records");
        const auto comment = RecordAt<CommentRecord>(bytes, offset);
        file.commentRecords.push_back({ comment.firstLine, comment.secondLine });
        ++file.headerRecords;
    }
    // Example: in a 176-byte image the leading record lacks 'X' and the record at 88 has it, so
    // this returns 176 and ReadPositions reports the file as truncated.
    return Expected<std::size_t>::Ok(offset + RecordSize);
}

// Reads the position records from `offset` until one marks that none follow.
std::optional<FileFailure> ReadPositions(std::string_view bytes, std::size_t offset, GameFile& file)
{
    // This fails when the record marked 'X' is the last one in the image.
    if (offset >= bytes.size())
        return FileFailure { FileError::Truncated, "the file ends before its first position" };
    while (true) {
        rules::PositionNode node = RecordAt<rules::PositionNode>(bytes, offset);
        offset += RecordSize;
        // Only whether the stored next word is zero matters; its value is ignored.
        const bool more = node.next != 0;
        // The words are only marks; the reader's own numbering replaces them.
        node.prev = static_cast<std::uint32_t>(file.positions.size());
        // The node at 0-based index i gets prev = i and next = i + 2, or next = 0 for the last.
        // The third node, for example, gets prev 2 and next 4 when more follow.
        node.next = more ? static_cast<std::uint32_t>(file.positions.size() + 2) : 0;
        file.positions.push_back(node);
        if (!more)
            break;
        // This is checked before the next pass reads at offset, so a missing record is never read.
        if (offset >= bytes.size())
            return FileFailure { FileError::Truncated,
                "position " + std::to_string(file.positions.size())
                    + " announces another that is missing" };
    }
    // Example: two whole records after the last position give "2 records after the last position".
    if (offset != bytes.size())
        return FileFailure { FileError::ExtraData,
            std::to_string((bytes.size() - offset) / RecordSize)
                + " records after the last position" };
    return std::nullopt;
}

} // namespace

// Parses a whole file image.
Expected<GameFile> ParseGameFile(std::string_view bytes)
{
    using Result = Expected<GameFile>;
    // Framing guarantees at least one whole record, so every RecordAt at offset 0 below stays in
    // range.
    if (auto failure = CheckFraming(bytes))
        return Result::Fail(std::move(*failure));
    GameFile file;
    file.fileKind = static_cast<std::uint8_t>(bytes[0]);
    auto leadingFailure
        = file.fileKind == KindGame ? ReadGameLeading(bytes, file) : ReadPuzzleLeading(bytes, file);
    if (leadingFailure)
        return Result::Fail(std::move(*leadingFailure));
    Expected<std::size_t> firstPosition = ReadCommentRecords(bytes, file);
    if (!firstPosition)
        return Result::Fail(std::move(firstPosition.failure));
    if (auto failure = ReadPositions(bytes, *firstPosition, file))
        return Result::Fail(std::move(*failure));
    // The positions are checked only after all of them are read and renumbered.
    if (auto failure = CheckPositions(file.positions))
        return Result::Fail(std::move(*failure));
    return Result::Ok(std::move(file));
}

// The whole content of a file.
Expected<std::string> LoadFileBytes(const std::filesystem::path& path)
{
    return ReadRegularFile(path, MaxFileSize);
}

// Reads a game or position file by name.
Expected<GameFile> ReadGameFile(const std::filesystem::path& path)
{
    Expected<std::string> bytes = LoadFileBytes(path);
    if (!bytes)
        return Expected<GameFile>::Fail(std::move(bytes.failure));
    return ParseGameFile(*bytes);
}

// Reads a game from a byte image.
Expected<GameFile> ReadGameFromStream(std::string_view bytes)
{
    // The puzzle test comes before parsing, so even a damaged puzzle fails with NotGameFile. An
    // empty image goes on and ParseGameFile reports it as Empty.
    if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == KindPuzzle)
        return Expected<GameFile>::Fail(FileError::NotGameFile, "a puzzle file, not a game");
    return ParseGameFile(bytes);
}

// The leading record of an image.
Expected<LeadingRecordInfo> ReadLeadingRecord(std::string_view bytes)
{
    using Result = Expected<LeadingRecordInfo>;
    if (bytes.empty())
        return Result::Fail(FileError::Empty, "the file has no bytes");
    const auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (kind != KindGame && kind != KindPuzzle)
        return Result::Fail(
            CheckFraming(bytes).value_or(FileFailure { FileError::NotThisSystem, {} }));
    // Only one record is needed here; the length need not be a multiple of RecordSize and nothing
    // after byte 87 is checked.
    if (bytes.size() < RecordSize)
        return Result::Fail(FileError::Truncated, "shorter than one record");
    LeadingRecordInfo leading;
    leading.fileKind = kind;
    // The record is read with the game layout whatever the kind, so a puzzle's info holds bytes
    // from the puzzle layout.
    leading.info = InfoOf(RecordAt<GameLeadingRecord>(bytes, 0));
    return Result::Ok(leading);
}

// The analyser's quick reader.
Expected<AnalyserFile> QuickReadAnalyserFile(std::string_view bytes)
{
    Expected<GameFile> file = ParseGameFile(bytes);
    if (!file)
        return Expected<AnalyserFile>::Fail(std::move(file.failure));
    AnalyserFile result;
    if (file->fileKind == KindPuzzle)
        result.content = FileContent::Puzzle;
    else
        result.content
            = file->positions.size() == 1 ? FileContent::StartPosition : FileContent::Game;
    result.file = std::move(*file);
    return Expected<AnalyserFile>::Ok(std::move(result));
}

Expected<AnalyserFile> QuickReadAnalyserFileByName(const std::filesystem::path& path)
{
    Expected<std::string> bytes = LoadFileBytes(path);
    if (!bytes)
        return Expected<AnalyserFile>::Fail(std::move(bytes.failure));
    return QuickReadAnalyserFile(*bytes);
}

// Puts the comment records into the header.
void TakeCommentRecords(GameHeader& header, const GameFile& file)
{
    for (std::size_t i = 0; i < file.commentRecords.size(); ++i) {
        const std::size_t line = i == 0 ? 0 : 2;
        header.commentLines[line] = file.commentRecords[i][0];
        header.commentLines[line + 1] = file.commentRecords[i][1];
    }
}

// The quick reader's header.
void TakeQuickReadHeader(GameHeader& header, const GameFile& file)
{
    // A puzzle leaves the header's names and clocks untouched.
    if (file.fileKind == KindGame)
        TakeNamesAndClocks(header, file.info);
    TakeCommentRecords(header, file);
}

// The positions as a history.
rules::GameHistory HistoryOf(const GameFile& file)
{
    // ParseGameFile never yields an empty list; an empty list here gives a history holding one
    // default node.
    rules::GameHistory history(
        file.positions.empty() ? rules::PositionNode {} : file.positions.front());
    for (std::size_t i = 1; i < file.positions.size(); ++i)
        history.Append(file.positions[i]);
    return history;
}

// The text of a single loaded position that ended the game.
std::string_view EndResultText(std::uint8_t result)
{
    switch (result) {
    case rules::ResultCode::WhiteResigned:
        return " Világos feladta";
    case rules::ResultCode::BlackResigned:
        return " Sötét feladta";
    case rules::ResultCode::DrawWhiteToMove:
    case rules::ResultCode::DrawBlackToMove:
        return " Döntetlen";
    default:
        // Any result without a listed text, including a continuable position, shows nothing.
        return {};
    }
}

} // namespace files
