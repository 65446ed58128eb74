// The solver panel's help-, self- and reflex-mates: "Megoldás" lists every solution or key,
// Alt+Up/Alt+Down choose among them, and in a self- or reflex-mate the machine defends the
// user's attack. Every search runs on the panel's search thread.

#include "board_ui/solver_info.h"
#include "board_ui/solver_panel.h"
#include "solver/genre_play.h"

namespace board_ui {

namespace {

// Direct, and any value outside the listed cases, maps to solver::Genre::Direct.
solver::Genre SolverGenre(game::ProblemGenre genre)
{
    switch (genre) {
    case game::ProblemGenre::Help:
        return solver::Genre::Help;
    case game::ProblemGenre::Self:
        return solver::Genre::Self;
    case game::ProblemGenre::Reflex:
        return solver::Genre::Reflex;
    case game::ProblemGenre::Direct:
        break;
    }
    return solver::Genre::Direct;
}

// The chosen line's mark in the move list, as a direct mate marks its chosen key.
constexpr char ChosenMark = '=';

} // namespace

bool SolverPanel::GenrePosed() const
{
    // True only in Analyser mode, with a stated move count above zero, a genre other than Direct
    // and a loaded game history.
    return m_state.GameMode == resources::GameMode::Analyser && m_state.puzzle.ProblemMoveCount > 0
        && m_state.puzzle.genre != game::ProblemGenre::Direct && m_state.game.history.has_value();
}

// Creates the solver on first use with the cache size from the settings. Later calls reuse the
// same object and switch its genre only when the puzzle's genre has changed.
solver::GenreSolver& SolverPanel::GenreSearch()
{
    const solver::Genre genre = SolverGenre(m_state.puzzle.genre);
    if (!m_genreSolver)
        m_genreSolver = std::make_unique<solver::GenreSolver>(genre, m_setup.settings().cacheBits);
    else if (m_genreSolver->GenreSolved() != genre)
        m_genreSolver->SetGenre(genre);
    return *m_genreSolver;
}

void SolverPanel::SolveGenre()
{
    // Search-thread jobs see only their captured values: the start position and the stipulation
    // are copied before the job starts.
    CloseSolutionTree();
    m_setup.messageLine->clear();
    m_setup.exitButton->show();
    m_searchStart = m_setup.clock()();
    solver::GenreSolver& search = GenreSearch();
    const solver::Stipulation stipulation { SolverGenre(m_state.puzzle.genre),
        m_state.puzzle.ProblemMoveCount };
    const rules::PositionNode start = m_state.game.history->First();
    m_solverInUse = true;
    Hold();
    // search is captured by reference, so the object m_genreSolver owns must stay in place until
    // the job ends.
    m_search.Start(
        [this, &search, start, stipulation](const SearchThread::Job& job) -> SearchThread::Finish {
            search.SetProgressCallback(ReportProgress(job, nullptr));
            // The results live in shared pointers so the finish closure, run after the job, can
            // move them out.
            auto tree = std::make_shared<solver::SolutionTree>();
            auto help = std::make_shared<solver::HelpOutcome>();
            auto lines = std::make_shared<std::vector<std::string>>();
            if (stipulation.genre == solver::Genre::Help) {
                *help = solver::SolveHelpMate(search, start, stipulation.moves, false);
                for (const auto& line : help->solutions)
                    lines->push_back(solver::HelpLineText(start, line));
            } else {
                *tree = solver::BuildGenreTree(search, start, stipulation, {});
            }
            // The progress callback is cleared before the job returns, so the solver keeps no
            // reference to the finished job.
            search.SetProgressCallback({});
            return [this, tree, help, lines] {
                m_solverInUse = false;
                // Pairs with the Hold taken before the search started.
                Release();
                m_setup.exitButton->hide();
                ShowGenreSolution(std::move(*tree), std::move(*lines), *help);
            };
        });
}

void SolverPanel::ShowGenreSolution(
    solver::SolutionTree tree, std::vector<std::string> helpLines, const solver::HelpOutcome& help)
{
    const game::ProblemGenre genre = m_state.puzzle.genre;
    const int n = m_state.puzzle.ProblemMoveCount;
    const bool helpMate = genre == game::ProblemGenre::Help;
    GenreSolution shown;
    // The list starts with the stipulation line. The next lines hold, in order: an optional
    // shorter-solution line, the choices indented by two spaces, and one closing line for an
    // error, a stop or no solution at all.
    shown.lines.push_back(solver::StipulationText({ SolverGenre(genre), n }));
    if (helpMate) {
        shown.choices = std::move(helpLines);
    } else {
        for (const solver::TreeMove& key : tree.keys)
            shown.choices.push_back("1." + solver::SolutionMoveText(key) + "!");
        // A self-mate forced sooner than stated: said as the command line says it.
        if (!tree.keys.empty() && tree.length > 0 && tree.length < n)
            shown.lines.push_back(
                "rövidebb: " + solver::StipulationText({ SolverGenre(genre), tree.length }));
    }
    // Index of the first choice line: the stipulation alone gives 1, and with the shorter line it
    // becomes 2.
    shown.firstChoice = shown.lines.size();
    for (const std::string& choice : shown.choices)
        shown.lines.push_back("  " + choice);
    const std::string& error = helpMate ? help.error : tree.error;
    const bool stopped = helpMate ? help.status == solver::MateStatus::Stopped : tree.stopped;
    // An error is reported before a stop, and a stop before an empty result.
    if (!error.empty())
        shown.lines.push_back("HIBÁS FELADVÁNY: " + error);
    else if (stopped)
        shown.lines.push_back("megállítva");
    else if (shown.choices.empty())
        shown.lines.push_back(
            "  HIBÁS FELADVÁNY " + std::to_string(n) + " lépésben nem oldható meg");
    if (!helpMate)
        m_tree = std::move(tree);
    m_treeStart = m_state.game.history->First();
    m_genreSolution = std::move(shown);
    ShowGenreChoice();
}

void SolverPanel::ShowGenreChoice()
{
    // With no choices, only the lines and the error status are shown, and no tree window opens.
    const GenreSolution& shown = *m_genreSolution;
    game::MoveLines lines = shown.lines;
    const bool helpMate = m_state.puzzle.genre == game::ProblemGenre::Help;
    const std::string stipulation = shown.lines.front();
    if (shown.choices.empty()) {
        m_setup.listLines(std::move(lines));
        m_setup.setStatus(QStringLiteral("HIBÁS FELADVÁNY"), false);
        return;
    }
    // The chosen line's first leading space becomes the mark, on a copy of the lines.
    lines[shown.firstChoice + shown.chosen][0] = ChosenMark;
    m_setup.listLines(std::move(lines));
    // The count is 1-based, for example "… kulcs 2/5" for the second of five keys.
    m_setup.setStatus(
        QString::fromStdString(stipulation + (helpMate ? "  megoldás " : "  kulcs ")
            + std::to_string(shown.chosen + 1) + "/" + std::to_string(shown.choices.size())),
        true);
    // The tree window is created once and reused; clicking one of its lines plays that line.
    if (!m_treeWindow) {
        m_treeWindow = std::make_unique<SolutionTreeWindow>(&m_window);
        m_treeWindow->onLineClicked
            = [this](const std::vector<rules::PackedMove>& line) { PlayTreeLine(line); };
    }
    if (helpMate) {
        m_treeWindow->ShowLines(m_window, shown.choices, shown.chosen);
    } else if (m_tree && shown.chosen < m_tree->keys.size()) {
        std::string note;
        if (m_tree->cut > 0)
            note = "kihagyva: " + std::to_string(m_tree->cut) + " védekezés és folytatás";
        m_treeWindow->ShowTree(m_window, m_tree->keys[shown.chosen], note);
    }
}

// Only self- and reflex-mates outside a solution run. An odd ply count means the attacker has just
// moved. The defence stops at 2 × the stated moves, or once the current position's result is no
// longer 0: with 3 stated moves the machine answers at plies 1, 3 and 5.
bool SolverPanel::MachineDefends() const
{
    const game::ProblemGenre genre = m_state.puzzle.genre;
    if (!GenrePosed() || m_state.input.SolutionRunning
        || (genre != game::ProblemGenre::Self && genre != game::ProblemGenre::Reflex))
        return false;
    const rules::GameHistory& history = *m_state.game.history;
    const std::size_t plies = history.CurrentIndex();
    const auto stated = static_cast<std::size_t>(m_state.puzzle.ProblemMoveCount);
    return plies % 2 == 1 && plies < 2 * stated && history.Current().result == 0;
}

void SolverPanel::AnswerGenreMove()
{
    // Stops any running search first, so only one job uses the solver at a time.
    StopSearch();
    const rules::GameHistory& history = *m_state.game.history;
    const rules::PositionNode node = history.Current();
    // After the attacker's jth move the defender has its jth move and those after it left.
    const int movesLeft
        = m_state.puzzle.ProblemMoveCount - static_cast<int>(history.CurrentIndex() / 2);
    solver::GenreSolver& search = GenreSearch();
    m_searchStart = m_setup.clock()();
    m_solverInUse = true;
    Hold();
    m_search.Start(
        [this, &search, node, movesLeft](const SearchThread::Job& job) -> SearchThread::Finish {
            search.SetProgressCallback(ReportProgress(job, nullptr));
            const std::optional<rules::PackedMove> defence
                = solver::GenreDefence(search, node, movesLeft);
            search.SetProgressCallback({});
            return [this, defence] {
                m_solverInUse = false;
                Release();
                // Without a defence, or without a playMove callback, nothing is played.
                if (defence && m_setup.playMove)
                    m_setup.playMove(*defence);
            };
        });
}

} // namespace board_ui
