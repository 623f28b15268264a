#pragma once
// The change lists of the drawings in "ZEICHN.DBF": per project and drawing
// file one overview record (empty date, the drawing's general note) and one
// change record per date of last change seen (that date's note). Keys are
// made the way the table's index makes them, with the drawing name cut to
// the width of Z_NAME, so that a long name finds its records again.
#include "features/tessarin_app_features_export.h"

#include <QDate>
#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::drawings {

// The width of Z_NAME.
inline constexpr int kDrawingNameWidth = 100;

// The file name as Z_NAME holds it.
TESSARIN_APP_FEATURES_EXPORT QString storedDrawingName(const QString& fileName);

// The index key "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)" of a drawing's
// record; an invalid date stands for the overview record (eight blanks).
TESSARIN_APP_FEATURES_EXPORT QString drawingRecordKey(long projectNumber, const QString& fileName,
                                                      const QDate& date);

// Whether the table's current record is the project's record of that
// drawing (any date).
bool isDrawingRecord(const harrowin::MyServer& table, long projectNumber, const QString& fileName);

// Brings the change lists of every "*.DWG" file in `folder` up to date:
// the overview record once, a change record for every new date. Seeks and
// appends run under the table's file lock, so that two pages or two
// programs never add the same record twice; the table's filter is cleared
// meanwhile and put back, and the table stands on its first record after.
// False, with nothing written, when the lock was not given within a
// moment (the next refresh catches up) or a record could not be written.
TESSARIN_APP_FEATURES_EXPORT bool refreshDrawingRecords(harrowin::MyServer& table, long projectNumber,
                                                        const QString& folder);

} // namespace tessarin::drawings
