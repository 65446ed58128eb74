// The mate solver in the main window: "Megoldás", the defence answered, the key moves under
// Alt+Up/Alt+Down, the information window under Alt+X and the Exit button during a search.

#include "analyser_board.h"
#include "board_ui/solver_info.h"
#include "game/game_core.h"
#include "game/game_operations.h"
#include "solver/solve_mate.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using testsupport::Child;
using Text = std::vector<std::string>;

// Mate in 2 with two keys, Kc7 (Ka7, Ra1#) and Kb6 (Kb8, Rd8#), one defence each.
const char* const TwoKeys = "k7/8/2K5/8/8/8/8/3R4 w - - 0 1";
const char* const BareKings = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

class SolverWindow : public testsupport::AnalyserBoard {
protected:
    // A puzzle entered from the editor; the machine answers a defence without a pause.
    void Puzzle(const char* fen, int n, bool analysis)
    {
        auto& s = testsupport::ArrangedState(*app);
        s.puzzle.ProblemMoveCount = n;
        s.game.history.emplace(*rules::NodeFromFen(fen).node);
        game::GameCore(s).EnterAnalysis();
        s.board.AnalysisMode = analysis ? 1 : 0;
        main().services().replyPause = std::chrono::milliseconds(0);
        main().ShowAnalysisStart();
    }

    // The move list as the window shows it.
    Text Shown()
    {
        Text lines;
        for (const QString& line : Lines())
            lines.push_back(line.toStdString());
        return lines;
    }

    // The searches run off the window's thread: their results arrive as events.
    bool Idle()
    {
        return testsupport::WaitFor([this] { return !main().solverPanel().Busy(); });
    }
    void PressSolve()
    {
        Child<QPushButton>(main(), "Button5")->click();
        ASSERT_TRUE(Idle());
    }
    // A defence on the board, and the machine's answer.
    void Defend(const char* from, const char* to)
    {
        Drag(from, to);
        ASSERT_TRUE(Idle());
    }
    bool AltKey(int key) { return main().RunKeyCommand(key, Qt::AltModifier); }

    QString Status() { return Child<QLabel>(main(), "Label3")->text(); }
    bool StatusBold() { return Child<QLabel>(main(), "Label3")->font().bold(); }
    QString Info() { return Child<QLabel>(main(), "Label_info")->text(); }
    bool ExitShown() { return Child<QPushButton>(main(), "Button4")->isVisible(); }
    board_ui::TForm8& InfoWindow() { return *main().services().solverInfo; }
    const game::ModeRunState& State() { return app->state(); }
};

TEST_F(SolverWindow, OptiPlaysTheKeyAnswersTheDefenceAndClosesThePuzzle)
{
    Puzzle(TwoKeys, 2, false);
    PressSolve();
    EXPECT_EQ(Shown(), (Text { "     MEGOLDÁS", "  1. Kc6-c7 " }));
    EXPECT_EQ(Status(), QStringLiteral("        Sötét lép"));
    EXPECT_TRUE(StatusBold());
    EXPECT_EQ(PieceOn("c7"), rules::King);
    EXPECT_FALSE(ExitShown());
    EXPECT_EQ(State().input.MayMove, 1);
    EXPECT_EQ(State().input.SolutionRunning, 1);
    EXPECT_FALSE(Child<QPushButton>(main(), "Button11")->isEnabled());

    Defend("a8", "a7");
    EXPECT_EQ(Shown(), (Text { "     MEGOLDÁS", "  1. Kc6-c7  Ka8-a7 ", "  2. Bd1-a1+", " MATT" }));
    EXPECT_EQ(Status(), QStringLiteral("FELADVÁNY VÉGE"));
    EXPECT_FALSE(StatusBold());
    EXPECT_EQ(PieceOn("a1"), rules::Rook);
    EXPECT_EQ(State().game.history->Current().result, rules::ResultCode::ProblemClosed);
    EXPECT_EQ(State().input.MayMove, 1);
    EXPECT_FALSE(ExitShown());
    EXPECT_TRUE(stops.empty());
}

TEST_F(SolverWindow, AnalysisListsEveryKeyAndAltUpDownChooseAmongThem)
{
    Puzzle(TwoKeys, 2, true);
    PressSolve();
    EXPECT_EQ(Shown(), (Text { "    =MEGOLDÁS=", "  1. Kc6-c7 ", "= 1. Kc6-b6 " }));
    EXPECT_EQ(PieceOn("b6"), rules::King);

    EXPECT_TRUE(AltKey(Qt::Key_Up));
    EXPECT_EQ(Shown(), (Text { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 " }));
    EXPECT_EQ(PieceOn("c7"), rules::King);
    EXPECT_EQ(PieceOn("b6"), 0);
    EXPECT_EQ(Status(), QStringLiteral("        Sötét lép"));
    AltKey(Qt::Key_Up); // the first key already: nothing changes
    EXPECT_EQ(Shown(), (Text { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 " }));
    AltKey(Qt::Key_Down);
    EXPECT_EQ(Shown(), (Text { "    =MEGOLDÁS=", "  1. Kc6-c7 ", "= 1. Kc6-b6 " }));
    EXPECT_EQ(PieceOn("b6"), rules::King);

    Defend("a8", "b8");
    EXPECT_EQ(Shown(),
        (Text {
            "    =MEGOLDÁS=", "  1. Kc6-c7 ", "= 1. Kc6-b6  Ka8-b8 ", "= 2. Bd1-d8+", " MATT" }));
    EXPECT_EQ(Status(), QStringLiteral("FELADVÁNY VÉGE"));
    EXPECT_EQ(PieceOn("d8"), rules::Rook);
}

// Analysis mode shows the chosen key's whole solution beside the board; a click on a defence
// plays it and the machine answers as after a drag.
TEST_F(SolverWindow, AnalysisShowsTheChosenKeysTreeAndAClickPlaysItsDefence)
{
    Puzzle(TwoKeys, 2, true);
    PressSolve();
    auto* window
        = main().findChild<board_ui::SolutionTreeWindow*>(QStringLiteral("SolutionTreeWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QTreeWidget& tree = *window->TreeView1;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* key = tree.topLevelItem(0);
    EXPECT_EQ(key->text(0), QStringLiteral("1.Kc6-b6! fenyegetés: 2.Bd1-d8 #"));
    EXPECT_TRUE(key->isExpanded());
    ASSERT_EQ(key->childCount(), 1);
    EXPECT_EQ(key->child(0)->text(0), QStringLiteral("1...Ka8-b8 2.Bd1-d8 #"));

    AltKey(Qt::Key_Up);
    key = tree.topLevelItem(0);
    EXPECT_EQ(key->text(0), QStringLiteral("1.Kc6-c7! fenyegetés: 2.Bd1-a1 #"));
    // The key's own line is on the board already: a click on it changes nothing.
    Q_EMIT tree.itemClicked(key, 0);
    EXPECT_EQ(Shown(), (Text { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 " }));
    Q_EMIT tree.itemClicked(key->child(0), 0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Shown(),
        (Text { "    =MEGOLDÁS=", "= 1. Kc6-c7 ", "  1. Kc6-b6 ", "             Ka8-a7 ",
            "= 2. Bd1-a1+", " MATT" }));
    EXPECT_EQ(PieceOn("a1"), rules::Rook);
    EXPECT_EQ(Status(), QStringLiteral("FELADVÁNY VÉGE"));
    window->hide();
}

// A click on a deeper line plays its defences one after the other while the machine's
// answers follow it.
TEST_F(SolverWindow, AClickOnADeepLinePlaysItToTheMate)
{
    Puzzle("k7/8/8/3K4/8/8/8/7R w - - 0 1", 3, true);
    PressSolve();
    auto* window
        = main().findChild<board_ui::SolutionTreeWindow*>(QStringLiteral("SolutionTreeWindow"));
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->TreeView1;
    const QList<QTreeWidgetItem*> found = tree.findItems(
        QStringLiteral("2...Ka7-a6 3.Bh8-a8 #"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // Folded below the first move.
    EXPECT_FALSE(found[0]->parent()->isExpanded());
    // A threat's line needs a pass: a click on it plays nothing.
    const QList<QTreeWidgetItem*> threat = tree.findItems(
        QStringLiteral("2...Ka8-b8 3.Bh1-h8 #"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(threat.size(), 1);
    Q_EMIT tree.itemClicked(threat[0], 0);
    EXPECT_EQ(PieceOn("a8"), -rules::King);
    Q_EMIT tree.itemClicked(found[0], 0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(PieceOn("a6"), -rules::King);
    EXPECT_EQ(PieceOn("a8"), rules::Rook);
    EXPECT_EQ(Status(), QStringLiteral("FELADVÁNY VÉGE"));
    window->hide();
}

// The tree window speaks Hungarian, shows every line whole (sideways scrolling) and stays on
// the screen even when the main window leaves no room beside it.
TEST_F(SolverWindow, TheTreeWindowIsHungarianWholeAndOnTheScreen)
{
    const QRect room = main().screen()->availableGeometry();
    main().move(room.right() + 1 - main().frameGeometry().width(), room.top());
    // A mate in 3 whose king move is mated at once: a short mate.
    Puzzle("1k6/7R/2K5/8/8/8/8/8 w - - 0 1", 3, true);
    PressSolve();
    auto* window
        = main().findChild<board_ui::SolutionTreeWindow*>(QStringLiteral("SolutionTreeWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(room.contains(window->frameGeometry()));
    QTreeWidget& tree = *window->TreeView1;
    tree.expandAll();
    QCoreApplication::processEvents();
    QStringList texts;
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
        texts << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            collect(item->child(i));
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        collect(tree.topLevelItem(i));
    // The chosen key is the last of the rook's; its 1...Kb8-c8 is mated at once.
    EXPECT_TRUE(texts.contains(QStringLiteral("1...Kb8-c8 2.Bh1-h8 # rövid")))
        << texts.join(QStringLiteral(" | ")).toStdString();
    int widest = 0;
    for (const QString& text : texts) {
        for (const char* english : { "short", "threat", "zugzwang", "dual", "but" })
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
        widest = std::max(widest, tree.fontMetrics().horizontalAdvance(text));
    }
    EXPECT_EQ(tree.textElideMode(), Qt::ElideNone);
    EXPECT_GE(tree.header()->sectionSize(0), widest);
    window->hide();
}

TEST_F(SolverWindow, KeyChoiceNeedsACompleteKeyList)
{
    Puzzle(TwoKeys, 2, false);
    EXPECT_FALSE(AltKey(Qt::Key_Up)) << "no solution runs";
    PressSolve();
    EXPECT_FALSE(AltKey(Qt::Key_Up)) << "OPTI lists one key only";
    EXPECT_EQ(PieceOn("c7"), rules::King);
}

TEST_F(SolverWindow, AShorterMateIsReportedAndSolved)
{
    Puzzle(TwoKeys, 3, false);
    PressSolve();
    EXPECT_EQ(Shown(),
        (Text { "   HIBÁS KITŰZÉS", "Matt 2 lépésben", "Idő(sec): 0", "", "     MEGOLDÁS",
            "  1. Kc6-c7 " }));
    EXPECT_EQ(State().puzzle.ProblemMoveCount, 2);
    EXPECT_EQ(PieceOn("c7"), rules::King);
}

TEST_F(SolverWindow, AnUnsolvableProblemTakesNoMoveAfterwards)
{
    Puzzle(BareKings, 2, true);
    PressSolve();
    EXPECT_EQ(Shown(), Text { "  HIBÁS FELADVÁNY 2 lépésben nem oldható meg" });
    EXPECT_EQ(Status(), QStringLiteral("HIBÁS FELADVÁNY"));
    EXPECT_EQ(State().game.history->Current().result, rules::ResultCode::ProblemClosed);
    Drag("e1", "e2");
    EXPECT_EQ(PieceOn("e1"), rules::King);
    EXPECT_EQ(State().game.history->Size(), 1u);
    EXPECT_TRUE(stops.empty());
}

TEST_F(SolverWindow, AfterMovesOnTheBoardTheFirstPressShowsTheStartAndTheSecondSolves)
{
    Puzzle(TwoKeys, 2, false);
    Drag("c6", "b6");
    ASSERT_EQ(PieceOn("b6"), rules::King);
    PressSolve();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PieceOn("c6"), rules::King);
    EXPECT_EQ(Info(), QStringLiteral("Újrafejtés: a Megoldás gombot ismét megnyomni"));
    EXPECT_TRUE(Child<QLabel>(main(), "Label_info")->font().bold());
    EXPECT_EQ(State().input.MayMove, 1);

    PressSolve();
    EXPECT_TRUE(Info().isEmpty());
    EXPECT_EQ(Shown(), (Text { "     MEGOLDÁS", "  1. Kc6-c7 " }));

    // Once solved, the next press only shows the start again.
    PressSolve();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PieceOn("c6"), rules::King);
}

TEST_F(SolverWindow, AltXShowsTheWaitingStateBesideTheWindow)
{
    Puzzle(TwoKeys, 2, true);
    EXPECT_FALSE(AltKey(Qt::Key_X)) << "no solution runs";
    PressSolve();
    EXPECT_TRUE(AltKey(Qt::Key_X));
    board_ui::TForm8& info = InfoWindow();
    EXPECT_TRUE(info.isVisible());
    EXPECT_FALSE(info.isModal());
    EXPECT_EQ(info.windowTitle(), QStringLiteral("VÁRAKOZOM a válaszlépésre - (Alt+X)"));
    EXPECT_EQ(info.pos(), main().pos() + QPoint(-70, 270));
    const QStringList lines = info.infoMemo->Lines();
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[2], QStringLiteral("Gép utolsó lépése: = 1. Kc6-b6  ......."));
    EXPECT_EQ(lines[4], QStringLiteral("Válaszlehetőségek: = 1.         Ka8-b8 "));
    EXPECT_EQ(lines[6], QStringLiteral("Lehetőségek száma:   1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Technikai adatok (ANAL)")));
    info.hide();
}

// The window's solver settings are read at each "Megoldás": a change takes effect at once.
TEST_F(SolverWindow, AChangedSettingTakesEffectAtTheNextSolve)
{
    Puzzle(TwoKeys, 2, true);
    PressSolve();
    ASSERT_EQ(State().input.SolutionRunning, 1);
    // A report at every position: the window's events are handled during the next search.
    main().services().solverSettings
        = solver::SolverSettings { 10, std::chrono::milliseconds(0), 1 };
    PressSolve(); // shows the start again
    bool handled = false;
    QTimer::singleShot(0, &main(), [&] { handled = true; });
    PressSolve();
    EXPECT_TRUE(handled);
    EXPECT_EQ(State().input.SolutionRunning, 1);
}

// The search pumps the window's events: during it the board is closed, Alt+X shows the
// level lists and Exit ends the program.
TEST_F(SolverWindow, DuringTheSearchExitIsShownAndEndsTheProgram)
{
    // A report at every position, so the events are handled at the very first one.
    main().services().solverSettings
        = solver::SolverSettings { 10, std::chrono::milliseconds(0), 1 };
    bool ended = false;
    main().services().endProgram = [&ended] { ended = true; };
    Puzzle(TwoKeys, 2, false);
    bool handled = false;
    bool exitShown = false;
    bool boardOpen = true;
    QString caption;
    QTimer::singleShot(0, &main(), [&] {
        handled = true;
        exitShown = ExitShown();
        boardOpen = main().InputOpen();
        AltKey(Qt::Key_X);
        caption = InfoWindow().windowTitle();
        Child<QPushButton>(main(), "Button4")->click();
    });
    PressSolve();
    ASSERT_TRUE(handled);
    EXPECT_TRUE(exitShown);
    EXPECT_FALSE(boardOpen);
    EXPECT_EQ(caption, QStringLiteral("GONDOLKOZOM a kulcslépésen - (Alt+X)"));
    // The level lines from N down to 1.
    const QStringList lines = InfoWindow().infoMemo->Lines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("VL[2]  L="))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("VL[1]  L="))) << lines[3].toStdString();
    EXPECT_TRUE(ended);
    InfoWindow().hide();
}

TEST_F(SolverWindow, DuringThePauseBeforeTheAnswerTheBoardIsClosedAndExitShown)
{
    Puzzle(TwoKeys, 2, false);
    PressSolve();
    main().services().replyPause = std::chrono::milliseconds(200);
    bool handled = false;
    bool exitShown = false;
    bool boardOpen = true;
    Text listed;
    QTimer::singleShot(0, &main(), [&] {
        handled = true;
        exitShown = ExitShown();
        boardOpen = main().InputOpen();
        listed = Shown();
        Drag("d1", "d8"); // not taken while the machine thinks
    });
    Defend("a8", "a7");
    ASSERT_TRUE(handled);
    EXPECT_TRUE(exitShown);
    EXPECT_FALSE(boardOpen);
    EXPECT_EQ(listed, (Text { "     MEGOLDÁS", "  1. Kc6-c7  Ka8-a7 " }));
    EXPECT_EQ(Shown().back(), " MATT");
    EXPECT_EQ(PieceOn("a1"), rules::Rook);
    EXPECT_EQ(PieceOn("d8"), 0);
    EXPECT_FALSE(ExitShown());
}

TEST_F(SolverWindow, TheMateWatchFindsTheFirstMoveOfTheShortestMate)
{
    Analyse(TwoKeys);
    // Each answer arrives later, as an event, with the board closed until then.
    auto watch = [this](const char* fen) {
        std::optional<std::optional<rules::PackedMove>> answer;
        main().solverPanel().WatchMateInN(*rules::NodeFromFen(fen).node, 3,
            [&answer](std::optional<rules::PackedMove> first) { answer = first; });
        EXPECT_FALSE(answer);
        EXPECT_FALSE(main().InputOpen());
        EXPECT_TRUE(testsupport::WaitFor([&answer] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    };
    const auto first = watch(TwoKeys);
    ASSERT_TRUE(first);
    EXPECT_EQ(solver::FromToText(*first), "c6c7");
    EXPECT_FALSE(watch(BareKings));
    EXPECT_TRUE(main().InputOpen());
}

// A search far too deep to end soon: the window stays live, Alt+X shows the search under way
// and leaving the mode ends it at once, with the board open again.
TEST_F(SolverWindow, ADeepSearchLeavesTheWindowLiveAndLeavingTheModeEndsIt)
{
    Puzzle("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7, false);
    Child<QPushButton>(main(), "Button5")->click();
    ASSERT_TRUE(main().solverPanel().Busy());
    bool handled = false;
    QTimer::singleShot(30, &main(), [&] {
        handled = true;
        AltKey(Qt::Key_X);
    });
    ASSERT_TRUE(testsupport::WaitFor([&handled] { return handled; }));
    EXPECT_TRUE(main().solverPanel().Busy());
    EXPECT_FALSE(main().InputOpen());
    EXPECT_TRUE(ExitShown());
    EXPECT_EQ(InfoWindow().windowTitle(), QStringLiteral("GONDOLKOZOM a kulcslépésen - (Alt+X)"));
    EXPECT_TRUE(InfoWindow().infoMemo->Lines().value(2).startsWith(QStringLiteral("VL[7]  L=")));

    main().done(0);
    EXPECT_FALSE(main().solverPanel().Busy());
    EXPECT_TRUE(main().InputOpen());
    EXPECT_EQ(State().input.MayMove, 1);
    EXPECT_FALSE(ExitShown());
    EXPECT_TRUE(stops.empty());
}

TEST_F(SolverWindow, AnAnswerThatFindsNoMateStopsTheProgram)
{
    Puzzle(TwoKeys, 2, false);
    PressSolve();
    // The rook gone, the defence can no longer be mated at once.
    auto& current = testsupport::ArrangedState(*app).game.history->Current();
    current.board[rules::BoardIndex(3, 0)] = 0;
    Defend("a8", "a7");
    EXPECT_EQ(stops, std::vector<std::string> { "Ordo_vizsgOPTI-HALT" });
}

} // namespace

namespace {

// Help-, self- and reflex-mates posed in the analyser: no solution run of their own.
class GenreWindow : public SolverWindow {
protected:
    void Posed(const char* fen, game::ProblemGenre genre, int n)
    {
        testsupport::ArrangedState(*app).puzzle.genre = genre;
        Puzzle(fen, n, true);
    }
    QStringList TreeLines()
    {
        auto* window
            = main().findChild<board_ui::SolutionTreeWindow*>(QStringLiteral("SolutionTreeWindow"));
        QStringList lines;
        if (!window || !window->isVisible())
            return lines;
        for (int i = 0; i < window->TreeView1->topLevelItemCount(); ++i)
            lines << window->TreeView1->topLevelItem(i)->text(0);
        return lines;
    }
};

// Black begins and White mates with its first move.
const char* const HelpOne = "7k/8/6K1/8/8/8/8/R7 b - - 0 1";
// Black's pawn steps once or twice, White promotes to a queen or a rook: four solutions.
const char* const HelpPromotions = "7k/p4P2/6K1/8/8/8/8/8 b - - 0 1";
// Only Ra5-a4 takes both flights and leaves Black the pawn's mate g3-g2.
const char* const SelfOne = "8/8/8/R7/8/6pk/7p/7K w - - 0 1";

TEST_F(GenreWindow, SolveListsEveryHelpMateAndAltUpDownStepThroughThem)
{
    Posed(HelpOne, game::ProblemGenre::Help, 1);
    PressSolve();
    EXPECT_EQ(Shown(), (Text { "h#1", "= 1.Kh8-g8 Ba1-a8 #" }));
    EXPECT_EQ(TreeLines(), QStringList { QStringLiteral("1.Kh8-g8 Ba1-a8 #") });
    // The board stays at the start, open for the user's own tries.
    EXPECT_EQ(State().game.history->CurrentIndex(), 0u);
    EXPECT_TRUE(main().InputOpen());

    Posed(HelpPromotions, game::ProblemGenre::Help, 1);
    PressSolve();
    const Text solutions = Shown();
    ASSERT_EQ(solutions.size(), 5u);
    EXPECT_EQ(solutions[0], "h#1");
    EXPECT_EQ(Status(), QStringLiteral("h#1  megoldás 1/4"));
    EXPECT_TRUE(AltKey(Qt::Key_Down));
    EXPECT_TRUE(AltKey(Qt::Key_Down));
    EXPECT_EQ(Status(), QStringLiteral("h#1  megoldás 3/4"));
    const Text third = Shown();
    for (std::size_t i = 1; i < third.size(); ++i)
        EXPECT_EQ(third[i][0], i == 3 ? '=' : ' ') << third[i];
    EXPECT_TRUE(AltKey(Qt::Key_Up));
    EXPECT_EQ(Status(), QStringLiteral("h#1  megoldás 2/4"));
    // Every solution once: both pawn steps, each answered by both promotions that mate.
    std::set<std::string> lines;
    for (std::size_t i = 1; i < third.size(); ++i)
        lines.insert(third[i].substr(2));
    EXPECT_EQ(lines.size(), 4u);
    for (const std::string& line : lines)
        EXPECT_TRUE(line.starts_with("1.a7-a") && line.ends_with(" #")) << line;
    EXPECT_EQ(TreeLines().size(), 4);
}

TEST_F(GenreWindow, SolveListsTheSelfAndReflexMatesKeysWithTheTree)
{
    struct Case {
        game::ProblemGenre genre;
        Text first;
        std::size_t keys;
    };
    const Case cases[] = {
        { game::ProblemGenre::Self, { "s#1", "= 1.Ba5-a4!" }, 1 },
        // Black must mate whenever it can: every rook move that neither checks nor lets the
        // rook take the mating pawn.
        { game::ProblemGenre::Reflex, { "r#1" }, 10 },
    };
    for (const Case& c : cases) {
        Posed(SelfOne, c.genre, 1);
        PressSolve();
        const Text shown = Shown();
        ASSERT_EQ(shown.size(), c.keys + 1);
        EXPECT_EQ(Text(shown.begin(), shown.begin() + static_cast<long>(c.first.size())), c.first);
        EXPECT_EQ(Status().toStdString(), shown[0] + "  kulcs 1/" + std::to_string(c.keys));
        // The chosen key's tree: the key, then the defence that mates.
        const QStringList tree = TreeLines();
        ASSERT_FALSE(tree.isEmpty());
        EXPECT_TRUE(tree[0].contains(QString::fromStdString(shown[1].substr(4, 6))))
            << tree[0].toStdString();
    }
}

TEST_F(GenreWindow, AnUnsolvableGenreSaysSo)
{
    Posed(BareKings, game::ProblemGenre::Self, 2);
    PressSolve();
    EXPECT_EQ(Shown(), (Text { "s#2", "  HIBÁS FELADVÁNY 2 lépésben nem oldható meg" }));
    EXPECT_EQ(Status(), QStringLiteral("HIBÁS FELADVÁNY"));
    EXPECT_FALSE(AltKey(Qt::Key_Up));
}

TEST_F(GenreWindow, InASelfMateTheMachineDefendsAndAvoidsMating)
{
    // A wrong first move: Black's king walks out instead of mating, and the puzzle closes.
    Posed(SelfOne, game::ProblemGenre::Self, 1);
    Drag("a5", "b5");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(PieceOn("g3"), -rules::Pawn);
    EXPECT_EQ(PieceOn("h3"), 0) << "the king has moved";
    EXPECT_EQ(State().game.history->CurrentIndex(), 2u);
    EXPECT_EQ(State().game.history->Current().result, rules::ResultCode::ProblemClosed);
    EXPECT_EQ(Child<QLabel>(main(), "Label4")->text(), QStringLiteral("Próbálkozás sikertelen"));

    // The key: Black has nothing but the mate.
    Posed(SelfOne, game::ProblemGenre::Self, 1);
    Drag("a5", "a4");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(PieceOn("g2"), -rules::Pawn);
    EXPECT_EQ(State().game.history->Current().result, rules::ResultCode::WhiteMated);
    EXPECT_TRUE(stops.empty());
}

TEST_F(GenreWindow, AHelpMateLeavesBothSidesToTheUser)
{
    Posed(HelpOne, game::ProblemGenre::Help, 1);
    Drag("h8", "g8");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(State().game.history->CurrentIndex(), 1u);
    Drag("a1", "a8");
    EXPECT_EQ(State().game.history->Current().result, rules::ResultCode::BlackMated);
}

} // namespace
