#pragma once
// The records of one balance table as the pages show, copy, print and export
// them: read once, in the table's current order (code order), and the runs
// of equal codes with their sums.
#include "balances/shared/balance_kind.h"
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::balances {

struct BalanceRow {
    QString code;     // trimmed
    QString name;     // trimmed
    double size = 0;  // FLAECHE: square metres, metres or a count
    QString objectId; // as stored
    double weights[3] = {0, 0, 0};

    // The id without the blanks that fill its field.
    QString shownId() const;
};

} // namespace tessarin::balances

Q_DECLARE_TYPEINFO(tessarin::balances::BalanceRow, Q_RELOCATABLE_TYPE);

namespace tessarin::balances {

struct BalanceRun {
    QString code;
    QString name; // of the run's first record
    double sum = 0;
};

struct TESSARIN_APP_FEATURES_EXPORT BalanceRows {
    QList<BalanceRow> rows;
    int decimals = 0; // of the FLAECHE field

    // One run per sequence of records with exactly the same trimmed code.
    QList<BalanceRun> runs() const;
};

// Every record from the first to the last, read in one go; the table is left
// on its first record.
TESSARIN_APP_FEATURES_EXPORT BalanceRows readBalanceRows(harrowin::MyServer& table);

// The texts of one row's values as the list, the clipboard and the printout
// show them, in German notation: sizes with the decimals of their field,
// derived values with as many more as make them exact, weights whole.
struct BalanceValueTexts {
    QString size;
    QString derived; // "" for a kind without a derived value
    QString weights[3];
};
BalanceValueTexts valueTexts(const BalanceRow& row, const BalanceTexts& texts, int decimals);

// The derived value of a size: hectares or kilometres.
double derivedValue(double size, const BalanceTexts& texts);
// The decimals a derived value is shown with: as many more than the size's
// as make it exact.
int derivedDecimals(const BalanceTexts& texts, int decimals);
// Its shown text; "" for a kind without a derived value.
TESSARIN_APP_FEATURES_EXPORT QString derivedText(double size, const BalanceTexts& texts, int decimals);
// A size or a sum of sizes as shown.
TESSARIN_APP_FEATURES_EXPORT QString sizeText(double size, int decimals);

} // namespace tessarin::balances
