#pragma once
// The printed balance: a title, the detail section with one line per object
// and the summed section with one line per code, laid out on the printer's
// pages with the column headings repeated and the pages numbered.
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace tessarin::balances {

struct ReportColumn {
    QString heading;
    bool rightAligned;
};

struct ReportSection {
    QString title;
    QList<ReportColumn> columns;
    QList<QStringList> rows;
    // Per row, how many steps the name column is indented (a tree printed
    // as lines); none when empty.
    QList<int> indents;
};

struct BalanceReport {
    QString title; // "Flächenbilanz für PLAN1"
    QList<ReportSection> sections;
};

// The report of one balance; `balanceName` is the drawing's balance name.
TESSARIN_APP_FEATURES_EXPORT BalanceReport balanceReport(BalanceKind kind, const BalanceRows& balance,
                                                         const QString& balanceName);

// Draws the report on the printer's pages; false when the printer could not
// be started.
TESSARIN_APP_FEATURES_EXPORT bool printReport(const BalanceReport& report, QPrinter& printer);

} // namespace tessarin::balances
