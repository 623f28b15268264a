#pragma once
// What the fields of a designation record mean, as plain functions over a
// code, a mode or a record: the kind of a code (chapter, group, designation),
// the tree image of its chapter, the representation codes held in MODE, the
// values a new record starts with, and the copy of a record's values.
#include "features/tessarin_app_features_export.h"
#include "harrowin/db_general_db_server.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <utility>

namespace tessarin::editor {

// Characters 1 and 2 of a code are its chapter, 3 its group, 4 and 5 the item.
enum class CodeKind { Chapter, Group, Designation };

// The kind of a (trimmed) code: "NN000" a chapter heading, "NNk00" a group
// heading, everything else a designation.
TESSARIN_APP_FEATURES_EXPORT CodeKind codeKind(const QString& code);
// The chapter heading's code of a code ("05101" -> "05000").
TESSARIN_APP_FEATURES_EXPORT QString chapterCode(const QString& code);
// The group heading's code of a code ("05101" -> "05100").
TESSARIN_APP_FEATURES_EXPORT QString groupCode(const QString& code);

// The tree image of a code, 1 to 17: chapters 1 to 15 have images 2 to 16,
// chapter 0 (or characters that do not begin with a digit) image 1, every
// other chapter image 17.
TESSARIN_APP_FEATURES_EXPORT int treeImage(const QString& code);

// The two representation codes of an area record's MODE: characters 1 and 2
// (black and white) and 4 and 5 (colour).
struct AreaModes {
    QString blackWhite;
    QString colour;
};
TESSARIN_APP_FEATURES_EXPORT AreaModes areaModes(const QString& mode);

// The position of a line record's MODE (trimmed, upper-cased) in "MARKI",
// "MARKI2", "MARKI3"; 0 for any other mode.
TESSARIN_APP_FEATURES_EXPORT int lineModePosition(const QString& mode);

// The fields a record created without a copy gets, in the order written.
TESSARIN_APP_FEATURES_EXPORT const QList<std::pair<QString, QString>>& newRecordDefaults();
// Writes those values into the server's current record.
TESSARIN_APP_FEATURES_EXPORT bool writeNewRecordDefaults(harrowin::dbGeneralDBServer& server);

// The current record's values, one per field in field order, as the record
// buffer holds them (unsaved changes included).
TESSARIN_APP_FEATURES_EXPORT QVariantList recordValues(const harrowin::dbGeneralDBServer& server);
// Writes every field but CODE_NR from `values`; nothing, and false, when the
// number of values is not the table's field count.
TESSARIN_APP_FEATURES_EXPORT bool writeCopy(harrowin::dbGeneralDBServer& server, const QVariantList& values);

} // namespace tessarin::editor
