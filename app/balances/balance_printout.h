#pragma once
// The printout of a balance page, shown in a print preview from which the
// user prints to any printer or to a PDF file. Its layout is built in, so
// no report file of the installation is needed.
#include "balances/balance_kind.h"
#include "balances/balance_report.h"

#include <QString>

class QWidget;

namespace tessarin::balances {

// The print preview of the report, modal over `parent`.
void showPrintPreview(const BalanceReport& report, const BalanceTexts& texts, QWidget* parent);

} // namespace tessarin::balances
