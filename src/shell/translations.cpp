#include "shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {

QTranslator* InstallQtTranslations(QCoreApplication& app)
{
    // The program is Hungarian whatever the user's locale, so its dialogs are too.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qt"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void UseHungarianLocale() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

} // namespace shell
