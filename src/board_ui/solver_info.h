#pragma once

// TForm8, "Mattker_infók": the solver's technical data as a read-only text, shown beside the
// main window without blocking it. The text is a snapshot; it is not refreshed.

#include "platform/form.h"
#include "platform/memo.h"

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

    platform::Memo* Memo1;
};

} // namespace board_ui
