#pragma once
// The rules of the hatch page as plain functions: the hatch style a pattern
// name carries in its suffix, the name with another style, the pattern
// headers of a ".PAT" file, and which of the two versions a record lets the
// user edit.
#include "editor/editor_state.h"
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::editor {

// How a hatch treats areas inside its boundary; None: the name carries no style.
enum class HatchStyle { None, Ignore, Outer, Normal };

// The style a hatch name's suffix names. Both versions know ",_I", ",_O" and
// ",_N" (in any case); the black-and-white name also the older ",i", ",a"
// and ",n" (in lower case only). The older suffixes are looked for first.
TESSARIN_APP_FEATURES_EXPORT HatchStyle hatchStyleOf(const QString& name, bool blackWhite);

// ",_I", ",_O" or ",_N"; "" for None.
QString styleSuffix(HatchStyle style);

// The pattern name (up to its first comma, trailing blanks removed) with the
// suffix of `style`. A name without a pattern stays empty: a suffix alone
// names no hatch.
TESSARIN_APP_FEATURES_EXPORT QString withHatchStyle(const QString& name, HatchStyle style);

// One entry of the pattern list: the text shown and the pattern's name.
struct PatternEntry {
    QString text;
    QString name;
    bool operator==(const PatternEntry&) const = default;
};

// The entry of a pattern header line ("*NAME, description"); nothing for any
// other line. A header without a comma is a name without description.
TESSARIN_APP_FEATURES_EXPORT std::optional<PatternEntry> patternHeader(const QString& line);

// The entries of every header line of a ".PAT" file (Windows-1252), in file
// order; none when the file cannot be read.
TESSARIN_APP_FEATURES_EXPORT QList<PatternEntry> readPatternFile(const QString& path);

// One entry of the pattern-file list: the file name and its folder (with
// trailing separator).
struct PatternFile {
    QString name;
    QString folder;
    bool operator==(const PatternFile&) const = default;
};

// The ".PAT" files of the support-path folders, folder by folder; empty
// entries of the path are passed over, and a name found in two folders is
// listed twice.
TESSARIN_APP_FEATURES_EXPORT QList<PatternFile> patternFiles(const QStringList& folders);

// Which version of the hatch the record lets the user edit. `anything` is
// false when the whole page is closed.
struct HatchVersions {
    bool anything = false;
    bool blackWhite = false;
    bool colour = false;
    bool operator==(const HatchVersions&) const = default;
};
TESSARIN_APP_FEATURES_EXPORT HatchVersions hatchVersionsFor(const EditorState& state);

} // namespace tessarin::editor
