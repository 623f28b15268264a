#include "gui/german_translations.h"
#include "shell/version.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    tessarin::gui::installGermanTranslations(application);
    // The application object and its windows are not built yet; until then the
    // program only tells which version it is.
    std::printf("%s\n", tessarin::versionLine().toLocal8Bit().constData());
    return 0;
}
