#pragma once
// The three kinds of balance and the texts and columns in which each is
// shown, copied, printed and exported. One table of texts per kind keeps the
// three pages one class.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::balances {

enum class BalanceKind { FLAECHEN, LINIEN, MENGEN };

struct BalanceTexts {
    QString balanceName;    // "Flächenbilanz": box caption, sheet name, report title
    QString sizeHeading;    // list column of FLAECHE
    QString derivedHeading; // list column of the derived value; "" when there is none
    double derivedDivisor;  // FLAECHE divided by it gives the derived value; 0 without one
    QString clipboardTitle;
    QString clipboardDetailSection;
    QString clipboardDetailHeading;
    QString clipboardSummedSection;
    QString clipboardSummedHeading;
    QString copiedConfirmation;
    QString sheetTitle; // followed by the balance's name
    QString sheetDetailSection;
    QStringList sheetDetailHeadings;
    bool sheetDetailShowsSize; // the worksheet's detail rows hold FLAECHE (not for counts)
    QString sheetSummedSection;
    QStringList sheetSummedHeadings;
};

TESSARIN_APP_FEATURES_EXPORT const BalanceTexts& balanceTexts(BalanceKind kind);

// "FL_", "LI_" or "ME_": the file-name prefix of the kind's table.
QString balanceFilePrefix(BalanceKind kind);

} // namespace tessarin::balances
