#pragma once
// The records of the profile table as the profile window writes them: a new
// profile is appended under a free name with the next id of the counter
// "OBJPROF" and the table name "VKRX" + id in four digits; it stays unsaved
// until its table file is there, and is dropped whole when it never gets one.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <functional>

class QWidget;

namespace tessarin::harrowin {
class dbBufferedServer;
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::profiles {

// "VKRX" followed by the id with at least four digits.
TESSARIN_APP_FEATURES_EXPORT QString profileTableName(long id);

// Whether the profile table can store a profile's name and description; when
// not, a box under `caption` over `owner` named the character, or the
// name's length and the limit, before anything was written.
TESSARIN_APP_FEATURES_EXPORT bool acceptStorableProfileTexts(const QString& caption, const QString& name,
                                                             const QString& info, QWidget* owner);

// Appends a profile record with the first free name among `name`,
// `name` + "1", `name` + "12", ... (each refusal is told to `renamed` with
// the next name tried) and answers its DATEI. The record is the current one
// and unsaved. "" (and no record) when the id counter gives no id or the
// record cannot take the values.
TESSARIN_APP_FEATURES_EXPORT QString
appendProfileRecord(harrowin::MyServer& profiles, QString name, const QString& info,
                    const std::function<void(const QString& newName)>& renamed);

// Moves the profile table onto the profile whose table name (DATEI) is
// `table`, compared without regard to case; at end of file when none has
// it. A profile keeps its table name when it is renamed, so this finds it
// under whatever name it has now.
TESSARIN_APP_FEATURES_EXPORT bool locateProfileTable(harrowin::MyServer& profiles, const QString& table);

// Drops an appended, unsaved profile record: its changes and the blank
// record the append left in the file.
TESSARIN_APP_FEATURES_EXPORT void discardProfileRecord(harrowin::dbBufferedServer& profiles);

} // namespace tessarin::profiles
