/*
 * Builds the application on a program directory of its own, switches it to analyser mode and shows
 * the main window, so that tests can enter a position and play moves through the board's own mouse
 * handlers. Centre turns a square into the pixel those handlers receive, following the board's
 * orientation.
 */
#pragma once

// An analyser mode run on a program directory of its own, with helpers that play moves with
// the mouse handlers of the board.

#include "board_ui/main_window.h"
#include "program_fixture.h"
#include "rules/fen.h"
#include "shell/launcher.h"
#include "shell/mode_run.h"

#include <gtest/gtest.h>

namespace testsupport {

// The standard starting position.
inline const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Board pixel of a square's centre with white at the bottom (or black).
inline QPoint Centre(const char* square, int whiteAtBottom = 1)
{
    const int f = square[0] - 'a';
    const int r = square[1] - '1';
    const auto cell = board_ui::CellOf(f, r, whiteAtBottom);
    // The board image starts 25 pixels in with 50-pixel cells, so adding 25 more lands in the
    // cell's centre: cell (0, 0) gives (50, 50).
    return { 25 + 50 * cell.column + 25, 25 + 50 * cell.row + 25 };
}

class AnalyserBoard : public testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<shell::Application>(testsupport::TestEnvironment(dir, errors));
        QString error;
        ASSERT_TRUE(app->Create(error)) << error.toStdString();
        // Records each stop request so a test can check it instead of the program ending.
        main().services().stopProgram = [this](const std::string& m) { stops.push_back(m); };
        shell::ModeRunContext ctx { main(), app->core(), app->launcher(), app->helpWindow(),
            app->pack(), app->settings(), app->soundOutput(), QStringLiteral("Zori_Lanx"), 0 };
        // Resets for the analyser mode before SetUpMode builds on it.
        shell::ResetForMode(ctx, resources::GameMode::Analyser);
        shell::SetUpMode(ctx);
        main().show();
    }
    void TearDown() override { main().hide(); }

    // Enters analysis of a position as loading or "Tovább" would.
    void Analyse(const char* fen)
    {
        auto& s = testsupport::ArrangedState(*app);
        s.WorkPhase = game::Analysis;
        // The history restarts at the given position.
        s.game.history.emplace(*rules::NodeFromFen(fen).node);
        Child<platform::ImageControl>(main(), "Image3")->hide();
        main().RedrawBoard();
        main().ShowPosition(game::DisplayMode::SideLabel, s.game.history->Current());
    }

    void Drag(const char* from, const char* to)
    {
        // Orientation is read at each call, so the squares stay right after the board is turned.
        const QPoint a = Centre(from, app->state().board.WhiteAtBottom);
        const QPoint b = Centre(to, app->state().board.WhiteAtBottom);
        // A drag presses on one square and releases on the other; TwoClicks below presses and
        // releases on each square in turn.
        main().OnBoardPressed(Qt::LeftButton, a.x(), a.y());
        main().OnBoardReleased(Qt::LeftButton, b.x(), b.y());
    }

    void TwoClicks(const char* from, const char* to)
    {
        const QPoint a = Centre(from, app->state().board.WhiteAtBottom);
        const QPoint b = Centre(to, app->state().board.WhiteAtBottom);
        main().OnBoardPressed(Qt::LeftButton, a.x(), a.y());
        main().OnBoardReleased(Qt::LeftButton, a.x(), a.y());
        main().OnBoardPressed(Qt::LeftButton, b.x(), b.y());
        main().OnBoardReleased(Qt::LeftButton, b.x(), b.y());
    }

    int PieceOn(const char* square) const
    {
        return rules::PieceAt(app->state().game.history->Current(),
            rules::MakeSquare(square[0] - 'a', square[1] - '1'));
    }

    QStringList Lines() { return Child<platform::Memo>(main(), "Memo1")->Lines(); }
    board_ui::TForm1& main() { return app->mainWindow(); }
    // Reads a pixel of the board image's canvas in board coordinates, such as those from Centre.
    QRgb BoardPixel(QPoint p)
    {
        return Child<platform::ImageControl>(main(), "Image1")->canvas().Pixel(p.x(), p.y());
    }

    testsupport::ProgramDirectory dir;
    QStringList errors;
    std::vector<std::string> stops;
    std::unique_ptr<shell::Application> app;
};

} // namespace testsupport
