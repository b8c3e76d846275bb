/*
 * Loads and installs Qt's French catalogue into the application at most once, the translator being
 * owned by the application object.
 */
#include "ui/services/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv::ui {

bool installQtTranslations(QCoreApplication& application) {
    static QTranslator* installed = nullptr;
    // Set only after a successful load, so a load that failed is tried again on the next call.
    if (installed) return true;
    auto* translator = new QTranslator(&application);
    // "qt_fr" gathers the catalogues of every Qt module (qtbase_fr among them).
    if (!translator->load(QLocale(QLocale::French, QLocale::France), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace qv::ui
