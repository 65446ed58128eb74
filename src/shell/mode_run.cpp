/*
 * Runs one mode of the main window from start to end: a reset, the mode's set-up, the modal
 * window, close handling and tear-down, in that order inside RunMode. The game state lives in
 * ctx.core: ResetForMode writes it, and the later steps read it through core.State(), so the
 * set-up sees the mode chosen by the reset. The network role and the sound buffers are opened in
 * the set-up and released in the tear-down.
 */
#include "shell/mode_run.h"

#include "board_ui/main_window.h"
#include "platform/clock.h"
#include "platform/program_folders.h"
#include "resources/help_window.h"
#include "resources/pack_sound_output.h"
#include "resources/resource_pack.h"
#include "resources/settings_file.h"
#include "shell/launcher.h"

namespace shell {

using resources::GameMode;

namespace {

// Reads a text setting by going through std::string in both directions; the default is passed on
// to ReadSetting in the same form.
QString Setting(resources::SettingsFile& settings, const char* key, const QString& defaultValue)
{
    return QString::fromStdString(settings.ReadSetting(key, defaultValue.toStdString()));
}

// Appends the short date of services().now() to the prefix, e.g. "Log started " followed by the
// date.
void WriteDatedLogLine(board_ui::TForm1& w, const char* prefix)
{
    w.network().WriteLogLine(
        QString::fromUtf8(prefix) + platform::ShortDateText(w.services().now().date()));
}

// The executable's name, a space and the mode's text; only the analyser gets the position-editing
// suffix.
QString MainCaption(const ModeRunContext& ctx, GameMode mode)
{
    QString caption
        = ctx.executableName + QStringLiteral(" ") + QString::fromLatin1(GameModeText(mode).data());
    if (mode == GameMode::Analyser)
        caption += QStringLiteral("  -  ÚJ POZÍCIÓ SZERKESZTÉSE");
    return caption;
}

void SetUpAnalyser(ModeRunContext& ctx)
{
    ctx.core.StartAnalyserBoard();
    ctx.main.ShowEditorStart();
}

// The core's state is started before the window shows its network start. The dated log line is
// written before StartRole, so the log opens with it.
void SetUpNetwork(ModeRunContext& ctx)
{
    ctx.core.StartNetworkRun();
    ctx.main.ShowNetworkStart();
    WriteDatedLogLine(ctx.main, "Log started ");
    ctx.main.network().StartRole();
}

} // namespace

// Every run begins here. The core is reset first, with the mode and the Trg_Kinfo setting, and
// then the launcher label, the window's controls, the help text, the pack's loaded section and the
// sounds are cleared. This way nothing from an earlier run carries over.
void ResetForMode(ModeRunContext& ctx, GameMode mode)
{
    ctx.core.Reset(mode, ctx.settings.ReadBoolSetting("Trg_Kinfo"));
    ctx.launcher.Label1->clear();
    ctx.main.ResetControls();
    ctx.help.ClearText();
    ctx.pack.ClearSectionLoaded();
    ctx.main.ResetSounds();
}

void SetUpMode(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    const game::ModeRunState& s = ctx.core.State();
    // The main window opens where the launcher stands.
    w.SetPlace(ctx.launcher.x(), ctx.launcher.y());
    switch (s.GameMode) {
    case GameMode::Analyser:
        break;
    // The server opens its socket on ctx.port and takes its own name from "ServerNév", with
    // "Server" as the default.
    case GameMode::Server: {
        QString error;
        w.network().OpenServerSocket(ctx.port, error);
        w.network().SetOwnName(Setting(ctx.settings, "ServerNév", QStringLiteral("Server")));
        break;
    }
    // The client takes its port, its server address from "Ip_cím" (default
    // board_ui::DefaultServerAddress) and its name from "KliensNév".
    case GameMode::Client:
        w.network().SetClientPort(ctx.port);
        w.network().SetServerAddress(
            Setting(ctx.settings, "Ip_cím", QString::fromLatin1(board_ui::DefaultServerAddress)));
        w.network().SetOwnName(Setting(ctx.settings, "KliensNév", QStringLiteral("Kliens")));
        break;
    case GameMode::None:
        break;
    }
    w.SetCaption(MainCaption(ctx, s.GameMode));
    w.sounds().RefreshSoundOn(s.ModeSoundFlags);
    ctx.soundOutput.CreateBuffers();
    w.ApplyModeLayout(s.GameMode);
    // Only these two work phases get extra set-up; any other phase stops after the layout.
    if (s.WorkPhase == game::PositionEditing)
        SetUpAnalyser(ctx);
    else if (s.WorkPhase == game::NetworkPlay)
        SetUpNetwork(ctx);
}

void CloseModeRun(ModeRunContext& ctx)
{
    const GameMode mode = ctx.core.State().GameMode;
    // A network mode whose state still marks the game as running was closed without a normal end,
    // so this is written to the log.
    if (IsNetworkMode(mode) && ctx.core.State().ExitState == game::GameRunning)
        ctx.main.network().WriteLogLine(QStringLiteral("Nem várt leállítás az X gombbal"));
    // Only the client closes its connections here; the server's are closed in TearDownMode.
    if (mode == GameMode::Client)
        ctx.main.network().CloseConnections();
    if (mode == GameMode::Analyser && ctx.core.State().demo.On)
        ctx.main.demo().End();
}

void TearDownMode(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    const game::ModeRunState& s = ctx.core.State();
    if (s.GameMode == GameMode::Server)
        w.network().CloseConnections();
    // EndRole runs for every mode, the analyser included.
    w.network().EndRole();
    // The log is saved only in network modes and only when s.log is set.
    if (IsNetworkMode(s.GameMode) && s.log) {
        WriteDatedLogLine(w, "Log ended ");
        const std::string& folder = w.services().logDirectory;
        // The file name depends only on whether this copy is the server.
        const std::string path = folder + resources::LogFileName(s.GameMode == GameMode::Server);
        std::string error;
        const auto log = ctx.core.TakeNetworkLog();
        // The && stops the save from being tried when the folder can't be made; either failure
        // leaves its text in error.
        const bool saved = platform::EnsureFolder(folder, error) && log->SaveTo(path, error);
        if (!saved && w.services().showError)
            w.services().showError(
                QStringLiteral("A naplófájl nem írható: %1 (%2)")
                    .arg(QString::fromStdString(path), QString::fromStdString(error)));
    }
    // Frees the buffers created in SetUpMode, so each run starts with a fresh pair.
    ctx.soundOutput.FreeBuffers();
}

void RunMode(ModeRunContext& ctx, GameMode mode)
{
    ResetForMode(ctx, mode);
    SetUpMode(ctx);
    // Blocks until the main window closes; everything after it handles the closed window.
    ctx.main.ShowModal();
    CloseModeRun(ctx);
    TearDownMode(ctx);
}

} // namespace shell
