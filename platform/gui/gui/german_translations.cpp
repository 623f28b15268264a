#include "gui/german_translations.h"

#include "gui/gui_log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessarin::gui {

bool installGermanTranslations(QCoreApplication& application) {
    const QString name = QStringLiteral("qtbase_de");
    // Once per application: a later call keeps the translator installed.
    if (application.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator lives as long as the application that uses it.
    auto* translator = new QTranslator(&application);
    translator->setObjectName(name);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        qCWarning(translationsLog) << "Qt's German texts (qtbase_de) are not installed in" << folder;
        delete translator;
        return false;
    }
    return true;
}

} // namespace tessarin::gui
