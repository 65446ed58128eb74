#pragma once

// The move list beside the board ("Memo1"): the lines the game state holds, and the mouse
// presses on them, which the window answers by showing the last move on the board.

#include "platform/memo.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace board_ui {

class MoveList : public QObject {
public:
    // Makes the list on `window`; the window keeps the part.
    explicit MoveList(QWidget& window);

    // Shows the lines, the list's earlier text replaced.
    void Show(const std::vector<std::string>& lines);
    void Clear();
    // Lets `filter` see the list's keys first.
    void ForwardKeysTo(QObject* filter);

    std::function<void(Qt::MouseButton)> onPress;
    std::function<void(Qt::MouseButton)> onRelease;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::Memo* listMemo; // Memo1
};

} // namespace board_ui
