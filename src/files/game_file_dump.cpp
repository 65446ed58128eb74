/*
 * Lists a game or puzzle file record by record for the command line, then adds how the program's
 * own reader would take it. The listing walks the bytes itself, as far as they go, even in a file
 * the reader refuses. The leading record, comment records, positions, records after the last
 * position and a final partial record each get their own lines. Each position gets a FEN built
 * from move counters carried from one position to the next. Its move is shown in notation when the
 * stored move leads to the following board. Text fields pass through QuotedInput with a length
 * limit before printing.
 */
#include "files/game_file_dump.h"

#include "files/game_file_reader.h"
#include "files/record_layout.h"
#include "platform/codepage1250.h"
#include "platform/quoted_text.h"
#include "rules/fen.h"
#include "rules/move_counters.h"
#include "rules/notation.h"

#include <algorithm>
#include <sstream>

namespace files {

namespace {

// A byte as "0xF4".
std::string Hex(std::uint8_t value)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    // The high four bits pick the first digit and the low four the second, so 244 gives "0xF4".
    return std::string("0x") + Digits[value >> 4] + Digits[value & 15];
}

// The meaning of a result code.
std::string_view ResultMeaning(std::uint8_t result)
{
    switch (result) {
    case 0:
        return "game goes on";
    case 4:
        return "black is checkmated";
    case 5:
        return "white is checkmated";
    case 6:
        return "white resigned";
    case 7:
        return "black resigned";
    case 8:
        return "stalemate, black to move";
    case 9:
        return "stalemate, white to move";
    case 10:
        return "draw agreed, white to move";
    case 11:
        return "draw agreed, black to move";
    case 240:
        return "problem closed";
    default:
        // A code not listed here is shown as unknown, not rejected.
        return "unknown";
    }
}

// What a continuation mark announces.
std::string_view NextMeaning(std::uint8_t mark)
{
    // Any mark other than MarkPositionsFollow counts as announcing a comment, as DumpRecords also
    // treats it.
    return mark == MarkPositionsFollow ? "positions follow" : "a comment record follows";
}

// One half of the captured-piece table.
std::string CapturedHalf(const rules::CapturedPieceTable& table, std::size_t half)
{
    // Index 0 is a placeholder. Kinds 1 to 5 have names, and larger kinds are printed as numbers.
    static constexpr std::string_view Kinds[]
        = { "?", "rook", "bishop", "queen", "knight", "pawn" };
    std::string text;
    // Each half is five kind bytes followed by five value bytes, and a kind of 0 skips its slot.
    // For example, kind 5 with value 2 prints "pawn 2".
    for (std::size_t slot = 0; slot < 5; ++slot) {
        const std::uint8_t kind = table[half + slot];
        if (kind == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += (kind <= 5 ? std::string(Kinds[kind]) : "kind " + std::to_string(kind)) + " "
            + std::to_string(table[half + 5 + slot]);
    }
    return text.empty() ? "none" : text;
}

// A text field in quotes.
// Longer than any text field of a file: a listing shows the fields whole, but never a
// control character a terminal would act on.
constexpr std::size_t FieldQuoteLimit = 100;

std::string Quoted(std::span<const std::uint8_t> field)
{
    // The field is decoded by TextFieldReader and then quoted under FieldQuoteLimit.
    return platform::QuotedInput(TextFieldReader(field), FieldQuoteLimit);
}

void DumpGameLeading(std::ostream& out, std::string_view bytes)
{
    // The leading record sits at offset 0, and DumpRecords calls this only when at least one whole
    // record exists.
    const auto leading = RecordAt<GameLeadingRecord>(bytes, 0);
    out << "record 1: leading record, kind 0xF4 (game or position)\n"
        << "  white at bottom: " << int { leading.whiteAtBottom } << "\n"
        << "  result code: " << int { leading.resultCode } << " ("
        << ResultMeaning(leading.resultCode) << ")\n"
        << "  server name: " << Quoted(leading.serverName) << "\n"
        << "  client name: " << Quoted(leading.clientName) << "\n"
        << "  server clock: " << Quoted(leading.serverClock) << "\n"
        << "  client clock: " << Quoted(leading.clientClock) << "\n";
    // Without the marker the captured bytes are not shown at all.
    if (leading.tableMarker != TableMarker) {
        out << "  captured pieces: no table\n";
    } else {
        rules::CapturedPieceTable table {};
        std::copy(leading.captured.begin(), leading.captured.end(), table.begin());
        out << "  captured white pieces: " << CapturedHalf(table, 0) << "\n"
            << "  captured black pieces: " << CapturedHalf(table, 10) << "\n";
    }
    out << "  next: " << NextMeaning(leading.continuation) << "\n";
}

void DumpPuzzleLeading(std::ostream& out, std::string_view bytes)
{
    const auto leading = RecordAt<PuzzleLeadingRecord>(bytes, 0);
    // Only bytes within the description field are read, whatever the length byte says. The line
    // below still prints the stored length as given.
    const std::size_t length
        = std::min<std::size_t>(leading.descriptionLength, PuzzleDescriptionRoom);
    const std::string text(leading.description.begin(),
        leading.description.begin() + static_cast<std::ptrdiff_t>(length));
    out << "record 1: leading record, kind 0xF2 (puzzle)\n"
        << "  mate in: " << int { leading.problemMoveCount } << "\n"
        << "  white at bottom: " << int { leading.whiteAtBottom } << "\n"
        << "  description (" << int { leading.descriptionLength }
        << " characters): " << platform::QuotedInput(platform::FromCp1250(text), FieldQuoteLimit)
        << "\n"
        << "  next: " << NextMeaning(leading.continuation) << "\n";
}

void DumpComment(
    std::ostream& out, std::string_view bytes, std::size_t index, std::size_t& commentCount)
{
    const auto comment = RecordAt<CommentRecord>(bytes, index * RecordSize);
    const std::size_t firstLine = commentCount == 0 ? 1 : 3;
    ++commentCount;
    out << "record " << index + 1 << ": comment record, kind " << Hex(comment.fileKind) << "\n"
        << "  comment line " << firstLine << ": " << Quoted(comment.firstLine) << "\n"
        << "  comment line " << firstLine + 1 << ": " << Quoted(comment.secondLine) << "\n"
        << "  next: " << NextMeaning(comment.continuation) << "\n";
}

// The move that leaves a position, as the move list writes it when the boards agree.
std::string MoveText(const rules::PositionNode& node, const rules::PositionNode* successor)
{
    if (successor == nullptr)
        return "none (last position)";
    std::string longText;
    std::string compactText;
    bool stopped = false;
    // The notation comes from comparing the two boards. If the callback is called, the change is
    // not one move, and the stored from, to and piece are shown instead with a note.
    rules::DiffNotation(
        node, successor, longText, compactText, [&stopped](const std::string&) { stopped = true; });
    const std::string stored = rules::SquareName(node.nextFrom) + "-"
        + rules::SquareName(node.nextTo) + " piece " + std::to_string(node.nextPiece);
    if (stopped || longText.empty())
        return stored + " (does not match the next position)";
    return longText;
}

// Lists one position; `counters` come in as the position's and go out as its successor's.
void DumpPosition(std::ostream& out, std::string_view bytes, std::size_t index, std::size_t number,
    bool last, rules::FenCounters& counters)
{
    const auto node = RecordAt<rules::PositionNode>(bytes, index * RecordSize);
    rules::PositionNode successor {};
    // There is a successor only when this position is not the last and the next record is whole.
    // The test checks that record index+1 ends within the bytes.
    const bool hasSuccessor = !last && (index + 2) * RecordSize <= bytes.size();
    if (hasSuccessor)
        successor = RecordAt<rules::PositionNode>(bytes, (index + 1) * RecordSize);
    // The counters start from the first position. After that they are only carried forward from
    // each predecessor.
    if (number == 1)
        counters = rules::StartCounters(node);
    out << "record " << index + 1 << ": position " << number << (last ? " (last)" : "") << "\n"
        << "  fen: " << rules::FenFromNode(node, counters) << "\n"
        << "  result: " << int { node.result } << " (" << ResultMeaning(node.result) << ")\n"
        << "  move: " << MoveText(node, hasSuccessor ? &successor : nullptr) << "\n";
    // Without a successor the counters are left as they are, since nothing follows.
    if (hasSuccessor)
        counters = rules::CountersAfter(counters, node, successor);
}

// Lists the records one by one, as far as they go.
void DumpRecords(std::ostream& out, std::string_view bytes)
{
    const std::size_t whole = bytes.size() / RecordSize;
    // bytes[0] exists because DumpGameFile has already refused an empty file.
    const auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (whole == 0) {
        out << "record 1: incomplete, " << bytes.size() << " bytes\n";
        return;
    }
    // Only the game or puzzle kind arrives here, so any other kind byte means puzzle.
    if (kind == KindGame)
        DumpGameLeading(out, bytes);
    else
        DumpPuzzleLeading(out, bytes);
    std::size_t index = 1;
    std::size_t commentCount = 0;
    // The leading record's mark says whether a comment follows. Each comment's own mark decides
    // the next, until a mark says positions follow.
    std::uint8_t mark = static_cast<std::uint8_t>(bytes[ContinuationOffset]);
    for (; index < whole && mark != MarkPositionsFollow; ++index) {
        DumpComment(out, bytes, index, commentCount);
        mark = static_cast<std::uint8_t>(bytes[index * RecordSize + ContinuationOffset]);
    }
    bool more = true;
    // The record's move number byte wraps after move 256; the dump counts on from the start,
    // and the clock from 0, which is all a file knows of it.
    rules::FenCounters counters;
    // Positions run until one has next 0, which is marked last. For example, with five whole
    // records, no comments, and next nonzero in records 2 to 4 but 0 in record 5, positions 1 to 4
    // are records 2 to 5.
    for (std::size_t number = 1; index < whole && more; ++index, ++number) {
        more = RecordAt<rules::PositionNode>(bytes, index * RecordSize).next != 0;
        DumpPosition(out, bytes, index, number, !more, counters);
    }
    // Whole records after the last position are named but not decoded.
    for (; index < whole; ++index)
        out << "record " << index + 1 << ": after the last position\n";
    // A partial tail gets its own line with its byte count.
    if (bytes.size() % RecordSize != 0)
        out << "record " << whole + 1 << ": incomplete, " << bytes.size() % RecordSize
            << " bytes\n";
}

// How the program would take the file.
std::string Verdict(std::string_view bytes)
{
    // The verdict comes from the reader itself, apart from the listing, so the two can differ on a
    // damaged file.
    const Expected<AnalyserFile> file = QuickReadAnalyserFile(bytes);
    if (!file)
        return "refused: " + Describe(file.failure);
    switch (file->content) {
    case FileContent::StartPosition:
        return "loads as a start position";
    case FileContent::Game:
        return "loads as a game of " + std::to_string(file->file.positions.size()) + " positions";
    case FileContent::Puzzle:
        return "loads as a mate-in-" + std::to_string(file->file.problemMoveCount) + " puzzle";
    }
    // A content value outside the listed cases gives an empty verdict.
    return {};
}

} // namespace

// Lists every record of a file.
std::string DumpGameFile(std::string_view bytes)
{
    // Both checks run before any record is read, so a file that fails them gets only a one-line
    // explanation.
    if (bytes.empty())
        return "not a Zori_Lanx file: it is empty\n";
    const auto kind = static_cast<std::uint8_t>(bytes[0]);
    if (kind != KindGame && kind != KindPuzzle)
        return "not a Zori_Lanx file: byte 0 is " + Hex(kind)
            + ", not 0xF4 (game or position) or 0xF2 (puzzle)\n";
    std::ostringstream out;
    out << "Zori_Lanx file, " << bytes.size() << " bytes\n";
    // The listing is written first and the verdict last, each ending in a newline.
    DumpRecords(out, bytes);
    out << Verdict(bytes) << "\n";
    return out.str();
}

} // namespace files
