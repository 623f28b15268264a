/*
 * Maps icon class names to SVG files in a compiled-in resource and builds the project window's
 * image list from six of them. The resource is registered once, on the first lookup of a known
 * name.
 */
#include "projects/project_icons.h"

#include <QHash>

// The icons live in the program library, which is static: their resource
// must be registered by hand before the first look-up.
static void registerProjectIconResource() {
    // A static local's initializer runs exactly once, even when first calls happen at the same
    // time, so Q_INIT_RESOURCE is not repeated.
    static const bool registered = [] {
        Q_INIT_RESOURCE(project_icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tessarin::projects {

namespace {

// Each class name maps to a base file name under :/projects/icons/; a name missing here gets a
// null icon.
const QHash<QString, QString>& iconFiles() {
    static const QHash<QString, QString> files{
        {QStringLiteral("ICOACADMAP"), QStringLiteral("acadmap")},
        {QStringLiteral("ICOPM_TEXTE"), QStringLiteral("pm_texte")},
        {QStringLiteral("ICOPM_TABELLEN"), QStringLiteral("pm_tabellen")},
        {QStringLiteral("ICOPM_SACHDATEN"), QStringLiteral("pm_sachdaten")},
        {QStringLiteral("ICOPM_MULTIMEDIA"), QStringLiteral("pm_multimedia")},
        {QStringLiteral("ICOPM_RASTER"), QStringLiteral("pm_raster")},
        {QStringLiteral("ICOPROJEKTLADEN_PX"), QStringLiteral("projekt_laden")},
        {QStringLiteral("ICOPROJEKTOPEN"), QStringLiteral("projekt_open")},
    };
    return files;
}

} // namespace

QIcon projectIcon(const QString& className) {
    const auto file = iconFiles().constFind(className);
    if (file == iconFiles().cend()) {
        return {};
    }
    // Registration waits until a name is known, so an unknown name never touches the resource.
    registerProjectIconResource();
    return QIcon(QStringLiteral(":/projects/icons/%1.svg").arg(*file));
}

QList<QIcon> projectImageList() {
    QList<QIcon> images;
    // This order fixes the image numbers: ICOACADMAP is image 1 (index 0) and ICOPM_RASTER image 6
    // (index 5).
    for (const char* name : {"ICOACADMAP", "ICOPM_TEXTE", "ICOPM_TABELLEN", "ICOPM_SACHDATEN",
                             "ICOPM_MULTIMEDIA", "ICOPM_RASTER"}) {
        images << projectIcon(QString::fromLatin1(name));
    }
    return images;
}

} // namespace tessarin::projects
