#pragma once

// The platform's open and save dialogs, set up as the file commands ask.

#include "files/save_dialog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace shell {

// "Text (*.a)|*.a|Other (*.b)|*.b" in the form the dialogs take: "Text (*.a);;Other (*.b)".
std::string DialogFilter(std::string_view filter);

// A file's size as Hungarian desktops write it: "792 bájt", "10,6 kB", "2,9 MB" (powers of
// 1000, one decimal).
std::string FileSizeText(std::int64_t bytes);

// The kind of the program's own files and PGN games by their name ("Zori_Lanx játszma");
// empty for any other file.
std::string FileKindText(std::string_view fileName);

// Shows the dialog; the chosen file's full path, or nothing when cancelled.
std::optional<std::string> ShowFileDialog(
    QWidget* parent, const files::FileDialogSetup& setup, bool save);

} // namespace shell
