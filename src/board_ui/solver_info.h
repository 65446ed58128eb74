#pragma once

// TForm8, "Mattker_infók": the solver's technical data as a read-only text, shown beside the
// main window without blocking it. The text is a snapshot; it is not refreshed.

#include "platform/form.h"
#include "platform/memo.h"
#include "rules/packed_move.h"
#include "solver/solution_tree.h"

#include <QTreeWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace board_ui {

class TForm8 : public platform::Form {
public:
    explicit TForm8(QWidget* parent = nullptr);

    // Fills the memo, sets the caption and shows the window 270 pixels below and 70 left of
    // the main window's top-left corner, not modally.
    void ShowSolverInfo(const QWidget& mainWindow, const std::string& caption,
        const std::vector<std::string>& lines);

    platform::Memo* infoMemo; // Memo1
};

// "Megoldásfa": the whole solution of the chosen key beside the board, a line per move as
// lanx-tool writes it (in Hungarian words), the lines below the first move collapsed; long
// lines scroll sideways. A click on a line hands its
// moves from the start position on (none for a threat's line, which needs the defender to
// pass).
class SolutionTreeWindow : public platform::Form {
public:
    explicit SolutionTreeWindow(QWidget* parent = nullptr);

    // Shows `key`'s tree (and `note`, what the cap cut or a stop left out, when not empty) at
    // the main window's right, or its left when the screen ends first.
    void ShowTree(const QWidget& mainWindow, const solver::TreeMove& key, const std::string& note);
    // A help-mate's solutions, one a line, the chosen one selected.
    void ShowLines(
        const QWidget& mainWindow, const std::vector<std::string>& lines, std::size_t chosen);

    std::function<void(const std::vector<rules::PackedMove>& line)> onLineClicked;

    QTreeWidget* TreeView1;

private:
    void ShowBesideMain(const QWidget& mainWindow);
    void AddAttacker(QTreeWidgetItem* parent, const solver::TreeMove& move, const char* mark,
        std::optional<std::vector<rules::PackedMove>> line);
};

} // namespace board_ui
