#pragma once
// The printout of a balance page, shown in a print preview from which the
// user prints to any printer or to a PDF file. Its layout is built in, so
// no report file of the installation is needed.
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_report.h"
#include "features/tessarin_app_features_export.h"

#include <QString>

class QPrinter;
class QWidget;

namespace tessarin::balances {

// The name of the print job of a balance: "Flächenbilanz.prn".
TESSARIN_APP_FEATURES_EXPORT QString printJobName(const BalanceTexts& texts);
// What the status bar says while a balance is printed: "Drucke
// Flächenbilanz...".
TESSARIN_APP_FEATURES_EXPORT QString printingStatus(const BalanceTexts& texts);

// Prints the report. While it goes to a printer or a file, not into a
// preview, the status bar says so; afterwards it shows its own text again.
TESSARIN_APP_FEATURES_EXPORT bool printBalance(const BalanceReport& report, const BalanceTexts& texts,
                                               QPrinter& printer);

// The print preview of the report, modal over `parent`, titled with the
// balance's name; printing from it runs under the balance's job name.
void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent);

} // namespace tessarin::balances
