#pragma once
// The print table "FLPR.DBF" of the schema printout: one character field F
// of 250, one record per print line (tabs for the line's depth, then its
// text), made anew in the program folder for every printout, and the
// printed report read back from it.
#include "balances/schemas/schema_fold.h"
#include "balances/shared/balance_report.h"
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::balance_schemas {

inline const QString printTableName = QStringLiteral("FLPR.DBF");
inline constexpr int printFieldWidth = 250;

// The print table's path in the program folder.
TESSARIN_APP_FEATURES_EXPORT QString printTablePath();

// Removes the print table of an earlier printout (in whatever case its name
// is spelled, with an index file that may lie beside it) and writes a new
// one with `lines`. False, with the German reason in `error`, when it cannot
// be made or written; nothing of a half-written table is left then.
TESSARIN_APP_FEATURES_EXPORT bool writePrintTable(const QList<PrintLine>& lines, QString* error);

// The records of the print table in their stored order, trailing blanks
// removed; false with the reason when it cannot be read.
TESSARIN_APP_FEATURES_EXPORT bool readPrintTable(QStringList* records, QString* error);

// The printed form of the print table's records: each record one line, its
// leading tabs as indentation.
TESSARIN_APP_FEATURES_EXPORT balances::BalanceReport schemaReport(const QStringList& records,
                                                                  const QString& title);

} // namespace tessarin::balance_schemas
