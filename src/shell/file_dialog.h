#pragma once

// The platform's open and save dialogs, set up as the file commands ask.

#include "files/save_dialog.h"

#include <optional>
#include <string>

class QWidget;

namespace shell {

// "Text (*.a)|*.a|Other (*.b)|*.b" in the form the dialogs take: "Text (*.a);;Other (*.b)".
std::string DialogFilter(std::string_view filter);

// Shows the dialog; the chosen file's full path, or nothing when cancelled.
std::optional<std::string> ShowFileDialog(
    QWidget* parent, const files::FileDialogSetup& setup, bool save);

} // namespace shell
