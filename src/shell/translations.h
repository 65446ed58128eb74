#pragma once

// Qt's own texts (the file dialogs' labels and buttons, the message boxes' buttons) and its
// numbers, sizes, dates and file kinds in Hungarian, as the rest of the program speaks.

class QCoreApplication;
class QTranslator;

namespace shell {

// Installs Qt's Hungarian catalogue into the application, which owns it; nothing when it is
// not on the machine (Qt then stays English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

// Makes Hungarian the locale of everything that takes the default one, whatever the system's
// locale is.
void UseHungarianLocale();

} // namespace shell
