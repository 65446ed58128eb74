#include "shell/mode_run.h"

#include "board_ui/dialogs.h"
#include "board_ui/main_window.h"
#include "platform/clock.h"
#include "platform/codepage1250.h"
#include "shell/help_window.h"
#include "shell/launcher.h"
#include "shell/pack_sound_output.h"
#include "shell/resource_pack.h"
#include "shell/settings_file.h"

#include <algorithm>
#include <cstring>

namespace shell {

namespace colors = platform::colors;
using board_ui::ModeRunState;

namespace {

QString Setting(SettingsFile& settings, const char* key, const QString& defaultValue)
{
    return QString::fromStdString(settings.ReadSetting(key, defaultValue.toStdString()));
}

// The controls as every mode run finds them.
void ApplyResetLayout(board_ui::TForm1& w)
{
    for (QWidget* shown : std::initializer_list<QWidget*> { w.Label9, w.Label11, w.Edit1, w.Uzenet, w.ServerAddress,
             w.Online, w.Login, w.Start, w.Button1, w.Button3, w.Button5, w.Button6, w.Button7, w.Button11,
             w.Image3, w.Image4, w.Del_Tab_Bal, w.Del_Tab_Jobb, w.Log })
        shown->show();
    for (QWidget* hidden : std::initializer_list<QWidget*> { w.Label10, w.Button4, w.Demo_img })
        hidden->hide();
    for (QWidget* on : std::initializer_list<QWidget*> { w.Button1, w.Button3, w.Button6, w.Button11 })
        on->setEnabled(true);
    w.Button6->move(303, 522);
    w.Button6->setText(QStringLiteral("Betöltés"));
    // The server moves "Mentés"; put it back so no mode inherits another's layout.
    w.Button3->move(384, 595);
    w.Label11->setText(QStringLiteral("Saját név"));
    w.Online->setChecked(false);
    w.Uzenet->clear();
    w.Image3->SetTransparent(false);
}

void ShowHidden(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

void WriteDatedLogLine(board_ui::TForm1& w, const char* prefix)
{
    w.WriteLogLine(QString::fromUtf8(prefix) + platform::ShortDateText(w.services().now().date()));
}

void SetUpAnalyser(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    ModeRunState& s = w.state;
    w.RedrawBoard();
    s.game.history.emplace(rules::EmptyAnalyserPosition());
    w.ShowPosition(2, s.game.history->Current());
    w.Image3->SetTransparent(true);
    auto& overlay = w.Image3->canvas();
    overlay.penColor = colors::White;
    overlay.brushColor = colors::White;
    overlay.Rectangle(0, 0, 450, 580);
    ShowHidden({ w.Del_Tab_Bal, w.Del_Tab_Jobb }, false);
    w.DrawPalette();
    ShowHidden({ w.Button3, w.Button5, w.Button11 }, false);
    w.Label3->clear();
    files::SetStartPositionNames(s.game.gameHeader);
}

void SetUpNetwork(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    w.state.log.emplace();
    w.Log->Clear();
    WriteDatedLogLine(w, "Log started ");
    w.RedrawBoard();
    w.Label3->clear();
    ShowHidden({ w.Button5, w.Button11, w.Button7, w.Image3 }, false);
    ShowHidden({ w.Del_Tab_Bal, w.Del_Tab_Jobb }, true);
    w.DrawCapturedTables();
    w.state.input.MayMove = 0;
}

} // namespace

void ResetForMode(ModeRunContext& ctx, GameMode mode)
{
    board_ui::TForm1& w = ctx.main;
    w.state.game.history.reset();
    ctx.launcher.Label1->clear();
    QFont plain = w.Label_info->font();
    plain.setBold(false);
    w.Label_info->setFont(plain);
    w.Label_info->clear();
    w.Label3->clear();
    w.Label4->clear();
    ApplyResetLayout(w);
    for (QTimer* timer : { w.Timer1, w.TimerLepjel, w.TimerPartner, w.TimerSajat })
        timer->stop();
    for (QAction* item : { w.Demo1->menuAction(), w.LpselreAltDown1, w.LpshtraAltUp1, w.FejlcmdostsAltF1,
             w.PozcimentseAltS1 })
        item->setEnabled(false);
    w.Matt3->setText(QStringLiteral("&Matt3-vizsgálat  KIkapcsolva"));
    w.Matt3->setEnabled(false);
    ctx.help.ClearText();
    ctx.pack.ClearSectionLoaded();
    if (w.services().yesNoPopup)
        w.services().yesNoPopup->ResetTail();
    w.state = ModeRunState {};
    w.state.GameMode = mode;
    w.ResetSounds();
}

void SetUpMode(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    ModeRunState& s = w.state;
    w.SetPlace(ctx.launcher.x(), ctx.launcher.y());
    switch (s.GameMode) {
    case GameMode::Analyser:
        ShowHidden({ w.Log, w.Label11, w.Label9, w.Edit1, w.ServerAddress, w.Online, w.Login, w.Start, w.Label10,
                       w.Uzenet, w.Image4 },
            false);
        s.WorkPhase = board_ui::PositionEditing;
        s.ScratchStream.emplace();
        break;
    case GameMode::Server: {
        ShowHidden({ w.Label9, w.ServerAddress, w.Online }, false);
        w.ServerSocket1->SetPort(ctx.port);
        QString error;
        if (!w.ServerSocket1->Open(&error))
            w.Label_info->setText(QStringLiteral("A %1-es port nem nyitható meg: %2").arg(ctx.port).arg(error));
        w.Button3->setEnabled(false);
        w.Button3->move(333, 595);
        w.Button1->setEnabled(false);
        w.Button6->setEnabled(false);
        w.Button6->move(249, 595);
        w.Button6->setText(QStringLiteral("Visszatöltés"));
        w.Edit1->setText(Setting(ctx.settings, "ServerNév", QStringLiteral("Server")));
        s.WorkPhase = board_ui::NetworkPlay;
        break;
    }
    case GameMode::Client:
        ShowHidden({ w.Login, w.Start, w.Button1, w.Button3, w.Button6 }, false);
        w.ClientSocket1->SetPort(ctx.port);
        w.ServerAddress->setText(Setting(ctx.settings, "Ip_cím", w.ServerAddress->text()));
        w.Edit1->setText(QStringLiteral("Kliens"));
        w.Edit1->setText(Setting(ctx.settings, "KliensNév", QStringLiteral("Kliens")));
        s.WorkPhase = board_ui::NetworkPlay;
        break;
    case GameMode::None:
        break;
    }
    QString caption = ctx.executableName + QStringLiteral(" ") + QString::fromLatin1(GameModeText(s.GameMode).data());
    if (s.GameMode == GameMode::Analyser)
        caption += QStringLiteral("  -  ÚJ POZÍCIÓ SZERKESZTÉSE");
    w.setWindowTitle(caption);
    w.sounds().RefreshSoundOn(s.ModeSoundFlags);
    ctx.soundOutput.CreateBuffers();
    auto& bar = w.Image4->canvas();
    bar.penColor = colors::BtnFace;
    bar.brushColor = colors::BtnFace;
    bar.Rectangle(0, 0, 446, 22);
    w.Memo1->Clear();
    s.frameInfo = ctx.settings.ReadBoolSetting("Trg_Kinfo") ? 1 : 0;
    w.KInfo->setText(board_ui::KinfoCaption(s.frameInfo));
    if (s.WorkPhase == board_ui::PositionEditing)
        SetUpAnalyser(ctx);
    else if (s.WorkPhase == board_ui::NetworkPlay)
        SetUpNetwork(ctx);
}

void CloseModeRun(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    const GameMode mode = w.state.GameMode;
    if (IsNetworkMode(mode) && w.state.ExitState == board_ui::GameRunning)
        w.WriteLogLine(QStringLiteral("Nem várt leállítás az X gombbal"));
    if (mode == GameMode::Client && w.ClientSocket1->Active())
        w.ClientSocket1->SetActive(false);
    if (mode == GameMode::Analyser && w.Button4->text() == QStringLiteral("Demo-End"))
        w.EndDemoMode();
}

void TearDownMode(ModeRunContext& ctx)
{
    board_ui::TForm1& w = ctx.main;
    ModeRunState& s = w.state;
    if (s.GameMode == GameMode::Server)
        w.ServerSocket1->Close();
    if (IsNetworkMode(s.GameMode) && s.log) {
        WriteDatedLogLine(w, "Log ended ");
        const std::string path = w.services().programDirectory + LogFileName(s.GameMode == GameMode::Server);
        std::string error;
        if (!s.log->SaveTo(path, error) && w.services().showError)
            w.services().showError(QStringLiteral("A naplófájl nem írható: %1 (%2)")
                                       .arg(QString::fromStdString(path), QString::fromStdString(error)));
        s.log.reset();
    }
    s.puzzle.solverLevelCount = 0;
    s.ScratchStream.reset();
    ctx.soundOutput.FreeBuffers();
}

void RunMode(ModeRunContext& ctx, GameMode mode)
{
    ResetForMode(ctx, mode);
    SetUpMode(ctx);
    ctx.main.ShowModal();
    CloseModeRun(ctx);
    TearDownMode(ctx);
}

} // namespace shell
