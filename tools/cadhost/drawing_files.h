#pragma once
// Opening and saving drawings by the names automation clients pass: a name
// without a folder counts from the current folder, names are found without
// regard to case, and ".dwg" is appended to a save name only when missing.
// The errors carry AutoCAD's German texts.
#include "drawing.h"

#include <QString>
#include <optional>

namespace tessarin::cadhost {

class HatchPatterns;

class DrawingFiles {
public:
    struct Opened {
        Drawing drawing;
        QString path; // the full path of the file read
    };

    // Nothing, and the reason in error, when the file is missing or no drawing.
    static std::optional<Opened> open(const QString& name, QString& error);
    // The drawing a new document starts with: the template's figures, or
    // an empty drawing when no template is named.
    static std::optional<Drawing> startFrom(const QString& templateFile, QString& error);
    // The full path written; nothing, and the reason, when the write failed.
    static std::optional<QString> saveAs(const QString& name, const Drawing& drawing,
                                         const HatchPatterns& patterns, QString& error);
};

} // namespace tessarin::cadhost
