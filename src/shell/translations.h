#pragma once

// Qt's own texts (the file dialogs' labels and buttons, the message boxes' buttons) in
// Hungarian, as the rest of the program speaks.

class QCoreApplication;
class QTranslator;

namespace shell {

// Installs Qt's Hungarian catalogue into the application, which owns it; nothing when it is
// not on the machine (Qt then stays English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

} // namespace shell
