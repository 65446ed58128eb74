/*
 * Lets the user set up a position for analysis and save it. Palette presses and releases go to the
 * game core, which lifts a piece and puts it on a square, and the main window then redraws the
 * board and the palette; a pasted FEN replaces the whole board in one step. "Tovább" either enters
 * analysis at once for an unedited board with pieces, or runs the legality check, asks the
 * remaining questions (taking pasted answers where they exist), hands the answers to the core and
 * writes a puzzle or position file before entering analysis. Two small notice windows show the
 * check's verdict and the flags of the shown node.
 */
#include "editor/position_editor.h"

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "editor/header_dialogs.h"
#include "editor/problem_dialog.h"
#include "editor/setup_questions.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"
#include "game/game_operations.h"
#include "game/move_list.h"
#include "game/pasted_position.h"

#include <algorithm>

namespace editor {

namespace colors = platform::colors;

namespace {

// Said when a genre other than the direct mate was set up: the puzzle file cannot hold it,
// the position file can. Short: it shares its line with the side to move.
constexpr char GenreNotStoredLine[] = "Csak az állás mentve";

// A small notice window: a cream box with a red border and the "X" box that closes it; the
// canvas is left with the font of the notice's text.
platform::Canvas& PaintNoticeWindow(board_ui::PictureDialog& w, int width, int height)
{
    // Everything is painted onto Image1; the callers shape the window from the finished picture
    // with SetShapeFromPicture.
    w.MakeSpeechBubble();
    w.SetClientSize(width, height);
    w.Image1->SetBounds(0, 0, width, height);
    w.Image1->SetTransparent(true);
    auto& c = w.Image1->canvas();
    c.penColor = colors::White;
    c.brushColor = colors::White;
    c.FillRect(0, 0, width, height);
    c.penColor = colors::Red;
    c.brushColor = colors::Cream;
    c.RoundRect(0, 0, width, height, 25, 25);
    c.penColor = colors::Black;
    // The close box spans x 145-165, so it fits only windows at least 165 pixels wide; both
    // callers use 170.
    c.RoundRect(145, 5, 165, 25, 10, 10);
    c.font = { QStringLiteral("Arial"), 11, true, colors::Red };
    c.TextOut(150, 6, QStringLiteral("X"));
    c.font = { QStringLiteral("Arial"), 8, true, colors::Black };
    return c;
}

} // namespace

std::optional<int> PaletteCellAt(int x, int y)
{
    // Six columns 39 pixels apart, each 37 wide with strict bounds, so edges and the two-pixel
    // gaps hit nothing. Example: x=50, y=500 gives, at i=2, left 41, with 41<50<78 and
    // 480<500<517, so cell 2; the same x at y=530 gives cell 8.
    for (int i = 1; i <= 6; ++i) {
        const int left = (i - 1) * 39 + 2;
        if (left < x && x < left + 37) {
            if (480 < y && y < 517)
                return i;
            if (519 < y && y < 556)
                return i + 6;
        }
    }
    // The empty-square cell lies right of the sixth column, which ends at 234, and sits vertically
    // between the two rows.
    if (236 < x && x < 273 && 498 < y && y < 535)
        return 0;
    return std::nullopt;
}

int PieceOfCell(int cell)
{
    if (cell >= 1 && cell <= 6)
        return cell;
    // The second row gives negative pieces: cell 7 gives -1 and cell 12 gives -6. Cell 0 and
    // anything out of range give 0.
    if (cell >= 7 && cell <= 12)
        return 6 - cell;
    return 0;
}

QRect PaletteCellRect(int cell)
{
    if (cell == 0)
        return { 236, 498, 37, 37 };
    // Reverses PaletteCellAt: cell 8 has column 1, so x 41 on the row at 519. The 37-pixel box
    // holds every point PaletteCellAt maps to that cell.
    const int column = (cell - 1) % 6;
    return { column * 39 + 2, cell <= 6 ? 480 : 519, 37, 37 };
}

PositionEditor::PositionEditor(board_ui::TForm1& main, game::GameCore& core, TForm7& problemDialog,
    TForm10& commentDialog, board_ui::PictureDialog& flagsWindow,
    board_ui::PictureDialog& errorWindow)
    : m_main(main)
    , m_core(core)
    , m_state(core.State())
    , m_problemDialog(problemDialog)
    , m_commentDialog(commentDialog)
    , m_flagsWindow(flagsWindow)
    , m_errorWindow(errorWindow)
{
}

std::optional<int> PositionEditor::HitPalette(int x, int y)
{
    const auto cell = PaletteCellAt(x, y);
    if (!cell)
        return std::nullopt;
    m_main.FramePaletteCell(PaletteCellRect(*cell));
    return cell;
}

void PositionEditor::OnPalettePressed(int x, int y)
{
    // A press while a piece is already held is ignored, so the held piece and m_pressPixel stay
    // unchanged.
    if (m_state.input.PieceLifted)
        return;
    m_pressPixel = QPoint(x, y);
    const auto cell = HitPalette(x, y);
    // A press outside every cell passes nullopt to the core. A hit passes the cell's piece, which
    // is 0 for the empty-square cell.
    m_core.LiftFromPalette(cell ? std::optional<int>(PieceOfCell(*cell)) : std::nullopt);
}

void PositionEditor::OnPaletteReleased(int x, int y)
{
    // A release on the very pixel of the press counts as a click, not a drag, so nothing is placed
    // and this method leaves the lifted piece alone.
    if (!m_state.input.PieceLifted || QPoint(x, y) == m_pressPixel || !m_state.game.history)
        return;
    // The square depends on the board's orientation; a release outside the board places nothing.
    const auto square = board_ui::PixelToSquare(x, y, m_state.board.WhiteAtBottom);
    if (!square)
        return;
    m_core.PlaceInHand(square->first, square->second);
    m_main.SetStatus(QString(), true);
    m_main.MarkCaptionEdited();
    m_main.ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    m_main.DrawPalette();
}

void PositionEditor::PasteFen(const QString& text)
{
    // Pasting works only in the position-editing phase and never while a piece is held.
    if (m_state.WorkPhase != game::PositionEditing || m_state.input.PieceLifted
        || !m_state.game.history)
        return;
    const game::PastedRead read = game::ReadPastedFen(text.toStdString());
    // A refused FEN leaves the board as it was and only shows the reason.
    if (!read.pasted) {
        m_main.ShowMessage(QString::fromStdString(read.refusal));
        return;
    }
    m_core.TakePastedPosition(*read.pasted);
    m_main.ShowMessage(QString::fromStdString(read.note));
    m_main.SetStatus(QString(), true);
    m_main.MarkCaptionEdited();
    m_main.ShowPosition(game::DisplayMode::RedrawOnly, m_state.game.history->Current());
    m_main.DrawPalette();
}

bool PositionEditor::Ask(const QString& question)
{
    auto* popup = m_main.services().yesNoPopup;
    const QRect anchor = m_main.AnchorRect(board_ui::Anchor::Continue);
    // Without the popup service every question counts as "no". AskYesNo takes y before x.
    return popup && popup->AskYesNo(m_main, question, anchor.y(), anchor.x());
}

int PositionEditor::PrepareSetUpPosition(rules::LegalityReport& report)
{
    return m_core.PrepareSetUpPosition(report);
}

void PositionEditor::OnContinueClicked()
{
    const auto& s = m_state;
    if (s.input.PieceLifted || !s.game.history)
        return;
    const rules::PositionNode& p = s.game.history->Current();
    const bool occupied = std::any_of(
        std::begin(p.board), std::end(p.board), [](auto piece) { return piece != 0; });
    // An unedited board with at least one piece skips the check, the questions and the save, and
    // goes straight to analysis. An empty or edited board is checked.
    if (occupied && !s.editor.PositionEdited)
        return FinishSetUp();
    // The check counts the captured pieces afresh.
    rules::LegalityReport report;
    // A code of 1 or more shows the error window, and the editor stays in setup.
    if (const int code = PrepareSetUpPosition(report); code >= 1)
        return ShowPositionError(code);
    AskQuestionsAndSave(report);
}

bool PositionEditor::AskQuestionsAndSave(const rules::LegalityReport& report)
{
    const auto& s = m_state;
    // The answers are gathered here and taken over before the file dialog.
    rules::PositionNode p = s.game.history->Current();
    int problemMoveCount = s.puzzle.ProblemMoveCount;
    game::ProblemGenre genre = s.puzzle.genre;
    std::string problemDescription = s.puzzle.description;
    files::GameHeader header = s.game.gameHeader;
    const std::optional<game::PastedAnswers>& pasted = s.editor.pasted;
    const bool pastedSide = pasted && pasted->sideToMove;
    // A pasted FEN that names the forced side has answered the question already.
    if (report.forced && !(pastedSide && *pasted->sideToMove == report.forcedSide)
        && !Ask(report.forcedSide == rules::White ? QStringLiteral("Csak VILÁGOS kezdhet, OK?")
                                                  : QStringLiteral("Csak SÖTÉT kezdhet, OK?")))
        return false;
    // Answering "no" resets the count to 0 and the genre to direct, so a non-puzzle never triggers
    // the genre notice.
    if (Ask(QStringLiteral("Feladvány?"))) {
        QString description = QString::fromStdString(problemDescription);
        m_problemDialog.Run(m_main, m_main.AnchorRect(board_ui::Anchor::Continue), problemMoveCount,
            description, genre);
        problemDescription = description.toStdString();
    } else {
        problemMoveCount = 0;
        genre = game::ProblemGenre::Direct;
        problemDescription.clear();
    }
    if (!report.forced) {
        // A pasted side answers the question; otherwise the user is asked. White gets move number
        // 0 and Black 1.
        const bool white = pastedSide ? *pasted->sideToMove == rules::White
                                      : Ask(QStringLiteral("Világos kezd?"));
        p.sideToMove = white ? rules::White : rules::Black;
        p.moveNumber = white ? 0 : 1;
    }
    m_main.SetStatus(QString::fromStdString(game::SideToMoveText(p.sideToMove)), true);
    auto answer = [&](const SetUpQuestion& q) {
        const std::optional<bool> given = pasted ? PastedAnswer(q, *pasted) : std::nullopt;
        return given ? *given : Ask(QString::fromStdString(q.text));
    };
    // The castling questions are built after the side to move is set, and the en-passant questions
    // only after the castling answers are applied to p. A pasted answer, when PastedAnswer gives
    // one, replaces each question.
    for (const SetUpQuestion& q : CastlingQuestions(p))
        if (answer(q))
            ApplyAnswer(p, q);
    for (const SetUpQuestion& q : EnPassantQuestions(p))
        if (answer(q))
            ApplyAnswer(p, q);
    // A puzzle file holds direct mates only: another genre's position is saved as a position.
    const bool puzzle = problemMoveCount > 0 && genre == game::ProblemGenre::Direct;
    // Example: 3 moves of a help mate gives puzzle false and genreNotStored true, so a position
    // file is written and the notice follows.
    const bool genreNotStored = problemMoveCount > 0 && !puzzle;
    if (puzzle) {
        if (Ask(QStringLiteral("KOMMENTÁRT hozzáadni? "))) {
            m_commentDialog.Fill(header);
            // The dialog is shown again while it returns RepeatResult, which happens when a
            // comment line had to be shortened. It writes into the local header.
            while (m_commentDialog.ShowModalFor(
                       m_main, m_main.AnchorRect(board_ui::Anchor::Continue), header)
                == RepeatResult) { }
        } else {
            files::ClearCommentLines(header);
        }
    } else {
        files::SetStartPositionNames(header);
    }
    // The bytes are built from the local copies before the file dialog, so the later clearing of
    // the core's comment lines does not reach them.
    const std::string bytes = puzzle
        ? files::BuildPuzzleFileBytes(
            p, problemMoveCount, problemDescription, s.board.WhiteAtBottom, header)
        : files::BuildStartPositionFile(p, s.board.WhiteAtBottom, s.game.capturedPieceTable);
    // The answers reach the core before the file dialog, so they remain even if saving is
    // cancelled or fails. Only a successful write reaches FinishSetUp and analysis.
    m_core.TakeSetUp({ p, problemMoveCount, problemDescription, header, genre });
    const auto& services = m_main.services();
    // A missing file dialog service counts as a cancelled dialog.
    const auto path = services.fileDialog ? services.fileDialog(
                          files::PositionEditorSaveDialog(services.programDirectory, puzzle), true)
                                          : std::nullopt;
    if (!path) {
        m_main.SetStatus(QString(), true);
        return false;
    }
    if (!puzzle)
        m_core.ClearCommentLines();
    // A failed write shows its message; the caption keeps its old text and setup is not finished.
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        m_main.ShowMessage(QString::fromUtf8(files::HungarianMessage(failure->code).data()));
        return false;
    }
    m_main.SetCaption(QString::fromStdString(*path));
    FinishSetUp();
    // The genre notice appears after analysis has started.
    if (genreNotStored)
        m_main.ShowMessage(QString::fromUtf8(GenreNotStoredLine));
    return true;
}

void PositionEditor::FinishSetUp()
{
    // The pasted setup is finished before the core enters analysis, and the window shows the start
    // only after that.
    m_core.FinishPastedSetUp();
    m_core.EnterAnalysis();
    m_main.ShowAnalysisStart();
}

void PositionEditor::ShowPositionError(int code)
{
    board_ui::PictureDialog& w = m_errorWindow;
    platform::Canvas& c = PaintNoticeWindow(w, 170, 50);
    const std::string_view text = rules::PositionErrorText(code);
    // The length is passed explicitly because a string_view need not end in a null character.
    c.TextOut(15, 17, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    w.SetShapeFromPicture(c.Image());
    const QPoint origin = board_ui::ClientOrigin(m_main);
    w.SetPlace(origin.x() + 387, origin.y() + 483);
    w.ShowModal();
}

void PositionEditor::ShowPositionFlags()
{
    const auto& s = m_state;
    if (!s.game.history)
        return;
    // While the demo runs, the flags are those of the demo's node, not the current one.
    const rules::PositionNode& p
        = m_main.demo().On() ? s.game.history->At(s.demo.DemoNode) : s.game.history->Current();
    board_ui::PictureDialog& w = m_flagsWindow;
    platform::Canvas& c = PaintNoticeWindow(w, 170, 100);
    // Two upper-case hex digits: 5 gives "05" and 171 gives "AB". Wider values keep all their
    // digits.
    auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    const QStringList lines { QStringLiteral("flagV0-0= %1").arg(p.castleWhiteShort),
        QStringLiteral("flagV0-0-0= %1").arg(p.castleWhiteLong),
        QStringLiteral("flagS0-0= %1").arg(p.castleBlackShort),
        QStringLiteral("flagS0-0-0= %1").arg(p.castleBlackLong),
        QStringLiteral("flag_enp= ") + hex(p.epSquare), QStringLiteral("score= ") + hex(p.result) };
    for (int i = 0; i < lines.size(); ++i)
        c.TextOut(5, 5 + 15 * i, lines[i]);
    w.SetShapeFromPicture(c.Image());
    const QPoint origin = board_ui::ClientOrigin(m_main);
    w.SetPlace(origin.x() + 447, origin.y() + 400);
    w.ShowModal();
}

} // namespace editor
