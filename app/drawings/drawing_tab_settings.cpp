/*
 * Reads and writes the drawings page's settings in the current user's registry. View and file type
 * are written through FileListSettings under the page name, while preview, note mode and the
 * raster add-on are read and written directly under their own keys. rasterAddOnToLoad answers a
 * path only when loading is switched on and the chosen program has a non-blank path stored.
 */
#include "drawings/drawing_tab_settings.h"

#include "fennick/registry_functions.h"
#include "projects/file_list_settings.h"

namespace tessarin::drawings {

namespace {

// The drawings page keeps view and file type under the same keys as the
// file-list pages, under its own value name.
const QString pageName = QStringLiteral("Zeichnungen");
const QString fileTypeKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Dateityp");
const QString tabKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Tabzeichnung");
const QString extrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

} // namespace

QString DrawingTabSettings::view() {
    const QString stored = projects::FileListSettings(pageName).view();
    // An empty stored view falls back to the "RB_DETAIL" button.
    return stored.isEmpty() ? QStringLiteral("RB_DETAIL") : stored;
}

void DrawingTabSettings::setView(const QString& buttonName) {
    projects::FileListSettings(pageName).setView(buttonName);
}

QString DrawingTabSettings::fileType() {
    // Read directly from the file-type key under the page name, with surrounding blanks dropped.
    return RegistryReadString(CU, fileTypeKey, pageName).trimmed();
}

void DrawingTabSettings::setFileType(const QString& mask) {
    projects::FileListSettings(pageName).setFileType(mask);
}

bool DrawingTabSettings::preview() {
    // Only a stored 1 turns the preview on; a missing or any other value means off.
    return RegistryReadInt(CU, tabKey, QStringLiteral("Voransicht")) == 1;
}

void DrawingTabSettings::setPreview(bool on) {
    RegistryWrite(CU, tabKey, QStringLiteral("Voransicht"), on ? 1 : 0);
}

int DrawingTabSettings::noteMode() {
    const int mode = RegistryReadInt(CU, tabKey, QStringLiteral("Detailinfo"));
    // Values other than 1 or 2 read as 0, so a stored 5 gives 0, although setNoteMode writes any
    // number unchecked.
    return mode == 1 || mode == 2 ? mode : 0;
}

void DrawingTabSettings::setNoteMode(int mode) {
    RegistryWrite(CU, tabKey, QStringLiteral("Detailinfo"), mode);
}

std::optional<QString> rasterAddOnToLoad() {
    if (RegistryReadInt(CU, extrasKey, QStringLiteral("Zusatz-Rasterladen")) != 1) {
        return std::nullopt;
    }
    const QString program = RegistryReadString(CU, extrasKey, QStringLiteral("Zusatz-Rasterprogramm"));
    QString path;
    // The program name picks the value to read: the first match reads Zusatz-CADOverlay, the
    // second Zusatz-CADRaster, and any other program leaves the path empty, so nothing is loaded.
    if (program.contains(QLatin1String("Autodesk"))) {
        path = RegistryReadString(CU, extrasKey, QStringLiteral("Zusatz-CADOverlay"));
    } else if (program.contains(QLatin1String("Tessel"))) {
        path = RegistryReadString(CU, extrasKey, QStringLiteral("Zusatz-CADRaster"));
    }
    // Loading an empty path would only earn an error from the CAD program.
    if (path.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace tessarin::drawings
