#include "editor/position_editor.h"

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "board_ui/move_list.h"
#include "editor/header_dialogs.h"
#include "editor/problem_dialog.h"
#include "editor/setup_questions.h"
#include "files/game_file_writer.h"
#include "files/safe_write.h"

#include <algorithm>

namespace editor {

namespace colors = platform::colors;

namespace {

// A small notice window: a cream box with a red border and the "X" box that closes it; the
// canvas is left with the font of the notice's text.
platform::Canvas& PaintNoticeWindow(board_ui::PictureDialog& w, int width, int height)
{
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
    c.RoundRect(145, 5, 165, 25, 10, 10);
    c.font = { QStringLiteral("Arial"), 11, true, colors::Red };
    c.TextOut(150, 6, QStringLiteral("X"));
    c.font = { QStringLiteral("Arial"), 8, true, colors::Black };
    return c;
}

} // namespace

std::optional<int> PaletteCellAt(int x, int y)
{
    for (int i = 1; i <= 6; ++i) {
        const int left = (i - 1) * 39 + 2;
        if (left < x && x < left + 37) {
            if (480 < y && y < 517)
                return i;
            if (519 < y && y < 556)
                return i + 6;
        }
    }
    if (236 < x && x < 273 && 498 < y && y < 535)
        return 0;
    return std::nullopt;
}

int PieceOfCell(int cell)
{
    if (cell >= 1 && cell <= 6)
        return cell;
    if (cell >= 7 && cell <= 12)
        return 6 - cell;
    return 0;
}

QRect PaletteCellRect(int cell)
{
    if (cell == 0)
        return { 236, 498, 37, 37 };
    const int column = (cell - 1) % 6;
    return { column * 39 + 2, cell <= 6 ? 480 : 519, 37, 37 };
}

PositionEditor::PositionEditor(board_ui::TForm1& main, TForm7& problemDialog, TForm10& commentDialog,
    board_ui::PictureDialog& flagsWindow, board_ui::PictureDialog& errorWindow)
    : m_main(main)
    , m_problemDialog(problemDialog)
    , m_commentDialog(commentDialog)
    , m_flagsWindow(flagsWindow)
    , m_errorWindow(errorWindow)
{
    main.Image3->onMouseDown = [this](Qt::MouseButton b, int x, int y) { Image3MouseDown(b, x, y); };
    main.Image3->onMouseUp = [this](Qt::MouseButton b, int x, int y) { Image3MouseUp(b, x, y); };
    QObject::connect(main.Button7, &QPushButton::clicked, &main, [this] { Button7Click(); });
    main.services().showPositionFlags = [this] { ShowPositionFlags(); };
}

std::optional<int> PositionEditor::HitPalette(int x, int y)
{
    const auto cell = PaletteCellAt(x, y);
    if (!cell)
        return std::nullopt;
    const QRect r = PaletteCellRect(*cell);
    auto& c = m_main.Image3->canvas();
    c.penColor = colors::Red;
    c.MoveTo(r.left(), r.top());
    c.LineTo(r.left() + 36, r.top());
    c.LineTo(r.left() + 36, r.top() + 36);
    c.LineTo(r.left(), r.top() + 36);
    c.LineTo(r.left(), r.top());
    return cell;
}

void PositionEditor::Image3MouseDown(Qt::MouseButton button, int x, int y)
{
    auto& in = m_main.state.input;
    if (button != Qt::LeftButton || in.PieceLifted)
        return;
    in.pressPoint.x = x;
    in.pressPoint.y = y;
    in.PieceLifted = 1;
    if (const auto cell = HitPalette(x, y))
        m_main.state.editor.PieceInHand = static_cast<std::int8_t>(PieceOfCell(*cell));
    else
        in.PieceLifted = 0;
}

void PositionEditor::Image3MouseUp(Qt::MouseButton button, int x, int y)
{
    auto& in = m_main.state.input;
    if (button != Qt::LeftButton || !in.PieceLifted || (x == in.pressPoint.x && y == in.pressPoint.y)
        || !m_main.state.game.history)
        return;
    const auto square = board_ui::PixelToSquare(x, y, m_main.state.board.WhiteAtBottom);
    if (!square)
        return;
    rules::PositionNode& current = m_main.state.game.history->Current();
    current.board[rules::BoardIndex(square->first, square->second)] = m_main.state.editor.PieceInHand;
    m_main.state.editor.PositionEdited = 1;
    m_main.Label3->clear();
    const QString caption = m_main.windowTitle();
    if (!caption.endsWith(QLatin1Char('*')))
        m_main.setWindowTitle(QStringLiteral("*") + caption + QStringLiteral("*"));
    m_main.ShowPosition(2, current);
    m_main.DrawPalette();
    in.PieceLifted = 0;
}

bool PositionEditor::Ask(const QString& question)
{
    auto* popup = m_main.services().yesNoPopup;
    return popup && popup->AskYesNo(m_main, question, m_main.Button7->y(), m_main.Button7->x());
}

int PositionEditor::PrepareSetUpPosition(rules::LegalityReport& report)
{
    auto& s = m_main.state;
    rules::PositionNode& p = s.game.history->Current();
    report = rules::LegalityCheck(p);
    s.game.capturedPieceTable = report.captured;
    s.game.MoveText.clear();
    s.game.ResultText.clear();
    if (report.forced) {
        p.sideToMove = static_cast<std::int8_t>(report.forcedSide);
        p.moveNumber = report.forcedSide == rules::Black ? 1 : 0;
    }
    for (int index = 0; index < 64; ++index) {
        if (p.board[index] == rules::King)
            p.whiteKing = rules::SquareOfIndex(index);
        else if (p.board[index] == -rules::King)
            p.blackKing = rules::SquareOfIndex(index);
    }
    p.castleWhiteShort = p.castleWhiteLong = p.castleBlackShort = p.castleBlackLong = 0;
    p.epSquare = 0;
    p.result = 0;
    return report.code;
}

void PositionEditor::Button7Click()
{
    auto& s = m_main.state;
    if (s.input.PieceLifted || !s.game.history)
        return;
    const rules::PositionNode& p = s.game.history->Current();
    const bool occupied = std::any_of(std::begin(p.board), std::end(p.board), [](auto piece) { return piece != 0; });
    if (occupied && s.editor.PositionEdited == 0)
        return FinishSetUp();
    s.game.capturedPieceTable = {};
    rules::LegalityReport report;
    if (const int code = PrepareSetUpPosition(report); code >= 1)
        return ShowPositionError(code);
    AskQuestionsAndSave(report);
}

bool PositionEditor::AskQuestionsAndSave(const rules::LegalityReport& report)
{
    auto& s = m_main.state;
    rules::PositionNode& p = s.game.history->Current();
    if (report.forced
        && !Ask(report.forcedSide == rules::White ? QStringLiteral("Csak VILÁGOS kezdhet, OK?")
                                                  : QStringLiteral("Csak SÖTÉT kezdhet, OK?")))
        return false;
    if (Ask(QStringLiteral("Feladvány?"))) {
        m_problemDialog.Run(m_main, m_main.Button7->geometry(), s.puzzle.ProblemMoveCount, s.puzzle.description);
    } else {
        s.puzzle.ProblemMoveCount = 0;
        s.puzzle.description.clear();
    }
    if (!report.forced) {
        const bool white = Ask(QStringLiteral("Világos kezd?"));
        p.sideToMove = white ? rules::White : rules::Black;
        p.moveNumber = white ? 0 : 1;
    }
    QFont bold = m_main.Label3->font();
    bold.setBold(true);
    m_main.Label3->setFont(bold);
    m_main.Label3->setText(QString::fromStdString(board_ui::SideToMoveText(p.sideToMove)));
    for (const SetUpQuestion& q : CastlingQuestions(p))
        if (Ask(QString::fromStdString(q.text)))
            ApplyAnswer(p, q);
    for (const SetUpQuestion& q : EnPassantQuestions(p))
        if (Ask(QString::fromStdString(q.text)))
            ApplyAnswer(p, q);
    const bool puzzle = s.puzzle.ProblemMoveCount > 0;
    files::GameHeader& header = s.game.gameHeader;
    if (puzzle) {
        if (Ask(QStringLiteral("KOMMENTÁRT hozzáadni? "))) {
            m_commentDialog.Fill(header);
            while (m_commentDialog.ShowModalFor(m_main, m_main.Button7->geometry(), header) == RepeatResult) { }
        } else {
            files::ClearCommentLines(header);
        }
    } else {
        files::SetStartPositionNames(header);
    }
    const std::string bytes = puzzle
        ? files::BuildPuzzleFileBytes(p, s.puzzle.ProblemMoveCount, s.puzzle.description.toStdString(),
              s.board.WhiteAtBottom, header)
        : files::BuildStartPositionFile(p, s.board.WhiteAtBottom, s.game.capturedPieceTable);
    const auto& services = m_main.services();
    const auto path = services.fileDialog
        ? services.fileDialog(files::PositionEditorSaveDialog(services.programDirectory, puzzle), true)
        : std::nullopt;
    if (!path) {
        m_main.Label3->clear();
        return false;
    }
    if (!puzzle)
        files::ClearCommentLines(header);
    if (const auto failure = files::WriteFileSafely(*path, bytes)) {
        m_main.Label4->setText(QString::fromUtf8(files::HungarianMessage(failure->code).data()));
        return false;
    }
    m_main.setWindowTitle(QString::fromStdString(*path));
    FinishSetUp();
    return true;
}

void PositionEditor::FinishSetUp()
{
    auto& s = m_main.state;
    s.WorkPhase = board_ui::Analysis;
    m_main.Memo1->Clear();
    m_main.Image3->hide();
    if (s.puzzle.ProblemMoveCount != 0) {
        m_main.setWindowTitle(QStringLiteral("REJTVÉNYFEJTÉS - ") + m_main.windowTitle());
        m_main.Button3->hide();
        m_main.Button5->show();
        s.puzzle.AttackerSide = s.game.history->Current().sideToMove == rules::White ? rules::White : rules::Black;
        m_main.DrawCommentBox(files::CommentLineWidth - 1);
        s.puzzle.solverLevelCount = s.puzzle.ProblemMoveCount;
    } else {
        m_main.setWindowTitle(QStringLiteral("ELEMZÉS - ") + m_main.windowTitle());
        m_main.Button3->show();
        m_main.Button5->hide();
    }
    m_main.Button6->hide();
    m_main.Button7->hide();
    m_main.Button11->show();
    s.ModeSoundFlags.Set(shell::GameMode::Analyser, 1);
    m_main.sounds().RefreshSoundOn(s.ModeSoundFlags);
    m_main.RedrawBoard();
    m_main.ShowPosition(2, s.game.history->Current());
}

void PositionEditor::ShowPositionError(int code)
{
    board_ui::PictureDialog& w = m_errorWindow;
    platform::Canvas& c = PaintNoticeWindow(w, 170, 50);
    const std::string_view text = rules::PositionErrorText(code);
    c.TextOut(15, 17, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    w.SetShapeFromPicture(c.Image());
    const QPoint origin = board_ui::ClientOrigin(m_main);
    w.SetPlace(origin.x() + 387, origin.y() + 483);
    w.ShowModal();
}

void PositionEditor::ShowPositionFlags()
{
    const auto& s = m_main.state;
    if (!s.game.history)
        return;
    const rules::PositionNode& p = m_main.DemoModeOn() ? s.game.history->At(s.demo.DemoNode) : s.game.history->Current();
    board_ui::PictureDialog& w = m_flagsWindow;
    platform::Canvas& c = PaintNoticeWindow(w, 170, 100);
    auto hex = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    const QStringList lines { QStringLiteral("flagV0-0= %1").arg(p.castleWhiteShort),
        QStringLiteral("flagV0-0-0= %1").arg(p.castleWhiteLong), QStringLiteral("flagS0-0= %1").arg(p.castleBlackShort),
        QStringLiteral("flagS0-0-0= %1").arg(p.castleBlackLong), QStringLiteral("flag_enp= ") + hex(p.epSquare),
        QStringLiteral("score= ") + hex(p.result) };
    for (int i = 0; i < lines.size(); ++i)
        c.TextOut(5, 5 + 15 * i, lines[i]);
    w.SetShapeFromPicture(c.Image());
    const QPoint origin = board_ui::ClientOrigin(m_main);
    w.SetPlace(origin.x() + 447, origin.y() + 400);
    w.ShowModal();
}

} // namespace editor
