/*
 * Runs a game against a chess engine inside the analyser. `AskMachineGame` gathers the user's
 * colour and level, and `Start` seats this object, orients the board, restores saved clocks and
 * launches the engine child process. Engine output comes back through the channel callbacks into
 * `Take`. There a ready event leads to `AskForMove`, and a move is played through `playMove` and
 * then `Continue`, which judges the game's end or asks the machine again. A single-shot silence
 * timer turns an engine that does not answer in time into a `Silent` event. A one-second timer
 * counts up the clock of the side to move. `Fault`, `Pause` and `End` each stop the engine, unseat
 * the machine and stop the clock.
 */
#include "board_ui/machine_game.h"

#include "board_ui/engine_link.h"
#include "engine/engine_runner.h"
#include "engine/engine_settings.h"
#include "engine/strength.h"
#include "files/game_header.h"
#include "game/clock_text.h"
#include "platform/quoted_text.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRandomGenerator>

namespace board_ui {

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Any side value other than White counts as Black.
game::Colour ColourOf(int side)
{
    return side == rules::White ? game::Colour::White : game::Colour::Black;
}

// The level a saved game's machine played at: the "(N." of its name, when the name says so.
std::optional<int> MachineLevelIn(const std::string& name)
{
    // Takes a single digit after " (" that must be followed by '.'. For example, "X (3." gives
    // `open` at the space, `name[open+2]` = '3' and `name[open+3]` = '.', so the result is 3 when
    // 3 lies within MinLevel..MaxLevel. The size test guarantees `open+3` is a valid index.
    const std::size_t open = name.find(" (");
    if (open == std::string::npos || open + 3 >= name.size())
        return std::nullopt;
    const char digit = name[open + 2];
    if (digit < '0' + engine::MinLevel || digit > '0' + engine::MaxLevel || name[open + 3] != '.')
        return std::nullopt;
    return digit - '0';
}

int ClockIn(const files::ClockField& field)
{
    // A clock field that does not parse counts as zero seconds.
    return game::ParseClock(files::TextFieldReader(field)).value_or(0);
}

} // namespace

std::optional<MachineGameChoice> AskMachineGame(QWidget& parent, const MachineGameChoice& preset)
{
    QDialog dialog(&parent);
    dialog.setObjectName(QStringLiteral("GepJatek"));
    dialog.setWindowTitle(QStringLiteral("Játék a gép ellen"));
    auto* layout = new QFormLayout(&dialog);
    auto* side = new QComboBox(&dialog);
    side->setObjectName(QStringLiteral("SzinValaszto"));
    side->addItems(
        { QStringLiteral("Világos"), QStringLiteral("Sötét"), QStringLiteral("Véletlen") });
    // The combo's item order matches the `Side` enumerators, which the cast back on the way out
    // relies on.
    side->setCurrentIndex(static_cast<int>(preset.side));
    auto* level = new QComboBox(&dialog);
    level->setObjectName(QStringLiteral("SzintValaszto"));
    for (int l = engine::MinLevel; l <= engine::MaxLevel; ++l)
        level->addItem(QStringLiteral("%1 - %2").arg(l).arg(Utf8(engine::LevelOf(l).name)));
    // The item index is the level minus MinLevel, so level MinLevel+2 is item 2.
    level->setCurrentIndex(preset.level - engine::MinLevel);
    layout->addRow(QStringLiteral("Az Ön színe:"), side);
    layout->addRow(QStringLiteral("A gép erőssége:"), level);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Játék"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    // Cancel, or closing the dialog, gives no choice.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return MachineGameChoice { static_cast<MachineGameChoice::Side>(side->currentIndex()),
        level->currentIndex() + engine::MinLevel };
}

MachineGame::MachineGame(
    QWidget& window, game::GameCore& core, game::Seats& seats, MachineGameSetup setup)
    : m_window(window)
    , m_core(core)
    , m_state(core.State())
    , m_seats(seats)
    , m_setup(std::move(setup))
{
    // When the engine stays silent past the armed time, `MachinePlayer` turns that into an event.
    // The timeout checks for a player first because the engine may already have been dropped.
    m_silence.setSingleShot(true);
    QObject::connect(&m_silence, &QTimer::timeout, &window, [this] {
        if (m_player)
            Take(m_player->Silent());
    });
    m_clock.setInterval(1000);
    QObject::connect(&m_clock, &QTimer::timeout, &window, [this] { Tick(); });
}

// Ending on destruction asks a running engine to quit and frees the machine's seat.
MachineGame::~MachineGame() { End(); }

bool MachineGame::MachineToMove() const
{
    return m_seated && m_state.game.history
        && ColourOf(m_state.game.history->Current().sideToMove) == m_machineColour;
}

bool MachineGame::GameOver() const
{
    // A missing history counts as a finished game; otherwise any nonzero result means the game is
    // decided.
    return !m_state.game.history || m_state.game.history->Current().result != 0;
}

std::string MachineGame::UserName() const
{
    const std::string nick = m_setup.nickname ? m_setup.nickname() : std::string();
    return nick.empty() ? std::string("Játékos") : nick;
}

std::string MachineGame::MachineName() const
{
    // Before any engine exists, the name is derived from the level alone.
    return m_player ? m_player->PlayerName() : engine::MachinePlayerName("", m_level);
}

MachineGameChoice MachineGame::Preset() const
{
    MachineGameChoice preset;
    preset.level = m_level;
    // The preset's side is the user's, the opposite of the machine's colour.
    preset.side = m_machineColour == game::Colour::Black ? MachineGameChoice::Side::White
                                                         : MachineGameChoice::Side::Black;
    // A game saved against the machine goes on with its colours and level: the user sat at
    // the bottom of the board.
    const std::string client = files::TextFieldReader(m_state.game.gameHeader.clientName);
    // Only while no game is seated and no engine runs: a saved game whose client name carries a
    // level offers that level, with the user playing the colour shown at the bottom.
    if (!m_seated && !m_player)
        if (const auto level = MachineLevelIn(client)) {
            preset.level = *level;
            preset.side = m_state.board.WhiteAtBottom ? MachineGameChoice::Side::White
                                                      : MachineGameChoice::Side::Black;
        }
    return preset;
}

void MachineGame::Ask()
{
    // A machine game needs analyser mode and a position to start from.
    if (!game::AnalysingGame(m_state) || !m_state.game.history) {
        m_setup.showMessage(QStringLiteral("Játék a gép ellen: előbb egy állás kell (Tovább)"));
        return;
    }
    if (const auto choice = AskMachineGame(m_window, Preset()))
        Start(*choice);
}

void MachineGame::Start(const MachineGameChoice& choice)
{
    if (!game::AnalysingGame(m_state) || !m_state.game.history)
        return;
    if (GameOver()) {
        m_setup.showMessage(QStringLiteral("A játszma véget ért"));
        return;
    }
    // Any previous engine is stopped before a new one is started.
    StopEngine();
    bool userWhite = choice.side == MachineGameChoice::Side::White;
    if (choice.side == MachineGameChoice::Side::Random)
        userWhite = QRandomGenerator::global()->bounded(2) == 0;
    // The clocks of a game against the machine go on where it was saved or left.
    const files::GameHeader& header = m_state.game.gameHeader;
    // For a game saved against the machine, the server clock holds the user's seconds and the
    // client clock the machine's. They are mapped onto colours by the user's side, and any other
    // game starts both clocks at zero.
    if (MachineLevelIn(files::TextFieldReader(header.clientName))) {
        const int user = ClockIn(header.serverClock);
        const int machine = ClockIn(header.clientClock);
        m_whiteSeconds = userWhite ? user : machine;
        m_blackSeconds = userWhite ? machine : user;
    } else {
        m_whiteSeconds = m_blackSeconds = 0;
    }
    // The chosen level is normalised through `LevelOf` before it is stored.
    m_level = engine::LevelOf(choice.level).level;
    m_machineColour = userWhite ? game::Colour::Black : game::Colour::White;
    // The seats are emptied first, so only the machine is seated, at its colour.
    m_seats.Clear();
    m_seats.Seat(m_machineColour, *this);
    m_seated = true;
    m_core.Orient(userWhite);
    if (m_setup.hideEngines)
        m_setup.hideEngines();
    if (m_setup.players) {
        m_setup.players->SetShown(true);
        m_setup.players->Clear();
        // The panels' clock width is measured against the text of a zero clock.
        m_setup.players->MeasureClock(Utf8(game::FormatClock(0)));
    }
    m_setup.showMessage(QString());
    // `StartEngine` can fail into `Fault`, which unseats the machine, so the game only continues
    // if the seat survived.
    m_clock.start();
    StartEngine();
    WriteHeader();
    DrawPanels();
    if (m_seated)
        Continue();
}

void MachineGame::StartEngine()
{
    const engine::EngineSettings settings = engine::LoadEngineSettings(m_setup.settingsFile);
    // The quoted name is used in fault lines; an empty path is shown as "stockfish".
    m_engineName = platform::QuotedInput(settings.path.empty() ? "stockfish" : settings.path);
    m_ready = false;
    // The player exists before the program is searched for; a missing program goes to `Fault`,
    // which drops it again.
    m_player = std::make_unique<engine::MachinePlayer>(m_level, settings.options);
    const std::string program
        = engine::LocateEngine(settings.path, EngineSearchPath(m_setup.searchPath));
    if (program.empty())
        return Fault(engine::MissingEngine(settings.path));
    m_channel = std::make_unique<platform::ChildChannel>();
    // Both callbacks test the player, since `StopEngine` may reset it while the channel still
    // delivers.
    m_channel->onLine = [this](const std::string& line) {
        if (m_player)
            Take(m_player->Take(line));
    };
    m_channel->onClosed = [this] {
        if (m_player)
            Take(m_player->Ended());
    };
    std::string error;
    if (!m_channel->Start(program, error))
        return Fault(engine::EngineProblem::NotStarted);
    // The silence timer waits for the first ready event, which stops it.
    Send(m_player->Begin());
    m_silence.start(m_player->AnswerTimeMs());
}

void MachineGame::Send(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (!m_channel || !m_channel->Send(line))
            return; // the end of its output follows and tells the rest
}

void MachineGame::Take(const engine::MachinePlayer::Event& event)
{
    // Lines the event asks to send go out first, even when it also reports a fault.
    Send(event.send);
    if (event.fault)
        return Fault(*event.fault);
    // Only the first ready event counts; if the machine is to move by then, it is asked at once.
    if (event.ready && !m_ready) {
        m_ready = true;
        m_silence.stop();
        if (MachineToMove() && !GameOver())
            AskForMove();
    }
    // If analysis was switched on meanwhile, a move or resignation pauses the game instead of
    // being played.
    if ((event.move || event.resigns) && m_setup.analysing && m_setup.analysing())
        return Pause();
    if (event.move) {
        m_silence.stop();
        // An answer to a position taken back or a game left is not played.
        if (!MachineToMove() || GameOver())
            return;
        // A move the board refuses ends the engine as an illegal-move fault.
        if (!m_setup.playMove(*event.move))
            return Fault(engine::EngineProblem::IllegalMove);
        Continue();
    } else if (event.resigns) {
        m_silence.stop();
        if (!MachineToMove() || GameOver())
            return;
        m_setup.declare(game::Declaration::Resign);
        m_setup.showMessage(QStringLiteral("A gép feladta a játszmát"));
        Ended();
    }
}

void MachineGame::AskForMove()
{
    if (!m_player || !m_ready || m_player->Failed())
        return;
    const rules::GameHistory& history = *m_state.game.history;
    Send(m_player->Think(engine::GameLineTo(history, history.CurrentIndex())));
    // The silence timer is armed only if the player actually started thinking.
    if (m_player && m_player->Thinking())
        m_silence.start(m_player->AnswerTimeMs());
}

void MachineGame::Fault(engine::EngineProblem problem)
{
    const std::string line = engine::ProblemText(problem, m_engineName);
    StopEngine();
    // The game stays as it stands; the person plays on for both sides or starts the machine
    // again from the menu.
    m_seats.Clear();
    m_seated = false;
    m_clock.stop();
    DrawPanels();
    m_setup.showMessage(Utf8(line) + QStringLiteral(" - a játszma áll"));
}

void MachineGame::StopEngine()
{
    m_silence.stop();
    m_ready = false;
    // Moving the channel to `m_retiring` destroys the channel retired before it, so at most one
    // retiring channel is kept.
    if (m_channel && m_player) {
        // Called from the channel's own callbacks too: they stay, and neither comes after End.
        Send(m_player->Quit());
        m_channel->End(std::chrono::milliseconds(engine::QuitGraceMs));
        m_retiring = std::move(m_channel);
    }
    m_channel.reset();
    m_player.reset();
}

void MachineGame::Continue()
{
    // Order matters: analysis pauses first, then the header is written, then a finished game or a
    // draw by rule ends play, and only then may the machine be asked.
    if (!m_seated || !m_state.game.history)
        return;
    if (m_setup.analysing && m_setup.analysing())
        return Pause();
    WriteHeader();
    if (GameOver())
        return Ended();
    if (const auto draw = game::DrawByRule(*m_state.game.history)) {
        m_setup.declare(game::Declaration::Draw);
        m_setup.showMessage(Utf8(game::RuleDrawText(*draw)));
        return Ended();
    }
    // Restarts the clock that `Ended` stopped, for example after a finished game is taken back.
    if (!m_clock.isActive())
        m_clock.start();
    DrawPanels();
    if (MachineToMove())
        AskForMove();
}

void MachineGame::MoveMade()
{
    if (m_seated)
        Continue();
}

void MachineGame::TakeBack()
{
    if (!m_state.game.history)
        return;
    // A pending search is cancelled before plies vanish under it.
    if (m_player && m_player->Thinking()) {
        Send(m_player->Cancel());
        m_silence.stop();
    }
    // The user's turn comes back: his move alone while the machine thinks, else the machine's
    // answer with it.
    const int plies = MachineToMove() ? 1 : 2;
    for (int i = 0; i < plies && m_state.game.history->CurrentIndex() > 0; ++i)
        m_setup.takeBackPly();
    Continue();
}

bool MachineGame::AcceptsDraw()
{
    // Without an engine, the draw is declined.
    const bool accepts = m_player && m_player->AcceptsDrawOffer();
    m_setup.showMessage(accepts ? QStringLiteral("A gép elfogadja a döntetlent")
                                : QStringLiteral("A gép nem fogadja el a döntetlent"));
    return accepts;
}

void MachineGame::Ended()
{
    if (m_player && m_player->Thinking())
        Send(m_player->Cancel());
    m_silence.stop();
    m_clock.stop();
    WriteHeader();
    DrawPanels();
}

void MachineGame::Pause()
{
    // Pausing a game that is not seated does nothing, so its message is not shown again.
    if (!m_seated)
        return;
    StopEngine();
    m_seats.Clear();
    m_seated = false;
    m_clock.stop();
    DrawPanels();
    m_setup.showMessage(
        QStringLiteral("Elemzés - a játszma szünetel (folytatás: Játék a gép ellen)"));
}

void MachineGame::End()
{
    StopEngine();
    m_seats.Clear();
    m_seated = false;
    m_clock.stop();
}

void MachineGame::Tick()
{
    // Each second is added to the side to move, and only while seated and the game still runs.
    if (!m_seated || GameOver())
        return;
    (m_state.game.history->Current().sideToMove == rules::White ? m_whiteSeconds
                                                                : m_blackSeconds)++;
    DrawPanels();
}

void MachineGame::DrawPanels()
{
    if (!m_setup.players || !m_state.game.history)
        return;
    // The user is always drawn on the left and the machine on the right, with "V" or "S" for the
    // colour.
    const game::Colour user = game::Opposite(m_machineColour);
    const game::Colour toMove = ColourOf(m_state.game.history->Current().sideToMove);
    // A panel is marked as moving only while the game runs and it is that colour's turn.
    const bool running = m_seated && !GameOver();
    auto draw = [&](net::Panel panel, game::Colour colour, const std::string& name) {
        m_setup.players->Draw(panel,
            colour == game::Colour::White ? QStringLiteral("V") : QStringLiteral("S"), Utf8(name),
            running && toMove == colour, Utf8(game::FormatClock(Seconds(colour))));
    };
    draw(net::Panel::Left, user, UserName());
    draw(net::Panel::Right, m_machineColour, MachineName());
}

void MachineGame::WriteHeader()
{
    const game::Colour user = game::Opposite(m_machineColour);
    // The user's name and seconds go first and the machine's second.
    m_core.NamePlayers(UserName(), MachineName(), Seconds(user), Seconds(m_machineColour));
}

} // namespace board_ui
