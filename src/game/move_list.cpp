/*
 * Builds and trims the fixed-width move-list lines laid out in the header. AppendMoveToList opens
 * a line when white moves and extends it when black moves, and TakeBackMoveLine undoes either
 * step. ReplayMoveList walks a history from its first node, judging each next node and appending
 * its move, then adds an agreed end's text once at the end.
 */
#include "game/move_list.h"

#include "rules/verdict.h"

namespace game {

std::string SideToMoveText(int sideToMove)
{
    return sideToMove == rules::White ? "        Világos lép" : "        Sötét lép";
}

std::string MoveNumberField(int moveNumber)
{
    const std::string field = "  " + std::to_string(moveNumber) + ".";
    // For 7, "  7." stays whole; for 123, "  123." keeps "123.", and the callers' line[0] = ' '
    // then shows " 23.".
    return field.substr(field.size() - 4);
}

void AppendMoveToList(MoveLines& lines, const rules::PositionNode& after, bool afterFirst,
    std::string_view moveText, bool clearAtStart)
{
    // Black to move means white just moved, so a new line starts with the number and white's text.
    if (after.sideToMove != rules::White) {
        std::string line = MoveNumberField(after.moveNumber) + " " + std::string(moveText);
        line[0] = ' ';
        lines.push_back(line);
        return;
    }
    if (afterFirst) {
        if (clearAtStart)
            lines.clear();
        // The blank white half fills the line to 12 characters, so black's text lands at char 14.
        if (after.moveNumber == 1)
            lines.emplace_back("  1.        ");
    }
    if (lines.empty()) {
        std::string line = MoveNumberField(after.moveNumber) + "        ";
        line[0] = ' ';
        lines.push_back(line);
    }
    std::string last = lines.back();
    lines.pop_back();
    lines.push_back(last + " " + std::string(moveText));
}

void TakeBackMoveLine(MoveLines& lines, bool blackMoveTakenBack)
{
    // Drops result lines, since their fourth character is not the move number's dot.
    while (!lines.empty() && (lines.back().size() < 4 || lines.back()[3] != '.'))
        lines.pop_back();
    if (lines.empty())
        return;
    const std::string line = lines.back();
    lines.pop_back();
    const std::string whiteHalf = line.substr(0, 12);
    // White's half counts as played when anything from char 6 on is not blank; otherwise the whole
    // line goes.
    const bool whiteMoved
        = whiteHalf.size() == 12 && whiteHalf.substr(5).find_first_not_of(' ') != std::string::npos;
    if (blackMoveTakenBack && whiteMoved)
        lines.push_back(whiteHalf);
}

std::string AgreedResultText(int resultCode)
{
    switch (resultCode) {
    case 6:
        return " Világos feladta";
    case 7:
        return " Sötét feladta";
    case 10:
    case 11:
        return " Döntetlen";
    default:
        return {};
    }
}

ReplayOutcome ReplayMoveList(
    rules::GameHistory& history, MoveLines& lines, const rules::StopProgram& stop)
{
    ReplayOutcome out;
    std::size_t index = 0;
    history.SetCurrent(0);
    for (;;) {
        const rules::PositionNode& p = history.At(index);
        const rules::PositionNode* q
            = index + 1 < history.Size() ? &history.At(index + 1) : nullptr;
        std::string longText;
        std::string compact;
        const std::uint8_t result = rules::DiffNotation(p, q, longText, compact, stop);
        if (q)
            out.moveText = longText;
        // On the last node q is null, and moveText keeps the previous move's text; a nonzero
        // notation result stops here and leaves this node current.
        if (result != 0 || !q)
            break;
        rules::PositionNode& next = history.At(index + 1);
        const rules::Verdict verdict = rules::JudgePosition(next);
        rules::ApplyVerdict(verdict, next, out.moveText);
        out.resultText = verdict.resultText;
        AppendMoveToList(lines, next, index == 0, out.moveText, false);
        // Agreed ends get no line here; they get one line after the loop, with text that replaces
        // the verdict's.
        if (next.result != 0 && !IsAgreedEnd(next.result)) {
            lines.push_back(out.resultText);
            out.ended = true;
        }
        ++index;
        history.SetCurrent(index);
    }
    const int result = history.Current().result;
    if (result != 0 && IsAgreedEnd(result)) {
        out.resultText = AgreedResultText(result);
        lines.push_back(out.resultText);
        out.ended = true;
    }
    return out;
}

} // namespace game
