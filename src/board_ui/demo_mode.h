#pragma once

// Demo mode of the analyser: a played game walked position by position with its comment box
// ("Demo_img") under the board; the game stays whole and comes back listed afresh at the end.

#include "game/display_mode.h"
#include "game/game_core.h"
#include "platform/image_control.h"
#include "rules/position.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>

namespace board_ui {

// What demo mode draws through the main window.
struct DemoViews {
    rules::StopProgram stop;
    // The window's frame of demo mode: "Exit" shown, take-back and save closed, "DEMO - " in
    // the caption, the info line bold; and back.
    std::function<void(bool demoOn)> showFrame;
    // Silent during demo mode; afterwards the mode's sound switch again.
    std::function<void(bool demoOn)> setSounds;
    std::function<void()> redrawBoard;
    std::function<void(game::DisplayMode, const rules::PositionNode&)> showPosition;
    // The list the state holds; the list rebuilt from the first position.
    std::function<void()> renderMoveList;
    std::function<void()> replayMoveList;
    std::function<void(const QString&, bool bold)> setStatus;
    std::function<void()> clearStatus;
    std::function<void(const QString&)> setInfo;
};

class DemoMode {
public:
    // Makes the comment box on `window`, hidden.
    DemoMode(QWidget& window, game::GameCore& core, DemoViews views);

    bool On() const { return m_core.State().demo.On; }
    void Start();
    void StepForward() { Step(game::DemoDirection::Forward); }
    void StepBack() { Step(game::DemoDirection::Back); }
    // Shows the game's position at `index` with its page of the list.
    void ShowNode(std::size_t index);
    void End();

    // The comment box with the header's comment lines (read `lineWidth` wide); a puzzle's
    // analysis shows it too.
    void DrawCommentBox(std::size_t lineWidth);
    void HideCommentBox();

private:
    void Step(game::DemoDirection direction);

    game::GameCore& m_core;
    DemoViews m_views;
    platform::ImageControl* commentBox;
};

} // namespace board_ui
