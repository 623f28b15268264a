#pragma once
// What the drawings page keeps in the current user's registry (view, file
// type, preview, note mode) and reads of the settings dialog's choices (the
// raster add-on to load with every drawing).
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <optional>

namespace tessarin::drawings {

class TESSARIN_APP_FEATURES_EXPORT DrawingTabSettings {
public:
    // The stored view button ("RB_GROSS", "RB_KLEIN", "RB_LISTE"), compared
    // without regard to case; "RB_DETAIL" for anything else.
    static QString view();
    static void setView(const QString& buttonName);
    // The stored file mask as stored, "" when missing or blank.
    static QString fileType();
    static void setFileType(const QString& mask);
    static bool preview();
    static void setPreview(bool on);
    // 1 "Detailinfo", 2 "Übersicht", 0 when neither was chosen.
    static int noteMode();
    static void setNoteMode(int mode);
};

// The ARX file of the raster add-on that the settings ask to load with
// every drawing: the overlay program's or the raster program's path by the
// chosen program's name. Nothing when loading is off, no add-on is
// recognised or its path is empty.
std::optional<QString> rasterAddOnToLoad();

} // namespace tessarin::drawings
