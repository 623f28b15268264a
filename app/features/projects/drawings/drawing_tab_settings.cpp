#include "projects/drawings/drawing_tab_settings.h"

#include "projects/shared/file_list_settings.h"
#include "settings/extras_values.h"
#include "settings/program_settings.h"

namespace tessarin::drawings {

namespace {

// The drawings page keeps view and file type under the same keys as the
// file-list pages, under its own value name.
const QString pageName = QStringLiteral("Zeichnungen");

} // namespace

QString DrawingTabSettings::view() {
    const QString stored = projects::FileListSettings(pageName).view();
    return stored.isEmpty() ? QStringLiteral("RB_DETAIL") : stored;
}

void DrawingTabSettings::setView(const QString& buttonName) {
    projects::FileListSettings(pageName).setView(buttonName);
}

QString DrawingTabSettings::fileType() {
    return settings::kPageFileType.named(pageName).value().trimmed();
}

void DrawingTabSettings::setFileType(const QString& mask) {
    projects::FileListSettings(pageName).setFileType(mask);
}

bool DrawingTabSettings::preview() {
    return settings::kDrawingPreview.value() == 1;
}

void DrawingTabSettings::setPreview(bool on) {
    settings::kDrawingPreview.setValue(on ? 1 : 0);
}

int DrawingTabSettings::noteMode() {
    const int mode = settings::kDrawingNotes.value();
    return mode == 1 || mode == 2 ? mode : 0;
}

void DrawingTabSettings::setNoteMode(int mode) {
    settings::kDrawingNotes.setValue(mode);
}

std::optional<QString> rasterAddOnToLoad() {
    if (settings::kRasterladen.value() != 1) {
        return std::nullopt;
    }
    const QString program = settings::kRasterprogramm.value();
    QString path;
    if (program.contains(QLatin1String("Autodesk"))) {
        path = settings::kCadOverlay.value();
    } else if (program.contains(QLatin1String("Tessel"))) {
        path = settings::kCadRaster.value();
    }
    // Loading an empty path would only earn an error from the CAD program.
    if (path.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace tessarin::drawings
