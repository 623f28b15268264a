#pragma once
// What the desktop offers for spreadsheet workbooks: whether a program is
// associated with ".xlsx" files, and opening a workbook with it. Tests
// replace both so that no program is started.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <functional>

namespace tessarin::balances {

struct SpreadsheetDesktop {
    std::function<bool()> programAssociated;
    std::function<bool(const QString& file)> open;
};

// The process-wide desktop access; the real one unless a test set another.
TESSARIN_APP_FEATURES_EXPORT SpreadsheetDesktop& spreadsheetDesktop();

// The real answers: the MIME database's default application for the
// workbook type, and the desktop's "open".
TESSARIN_APP_FEATURES_EXPORT bool desktopHasSpreadsheetProgram();
bool openWithDesktop(const QString& file);

// The desktop's answer, asked again only when one of the files it is made
// of changed: the MIME-application lists and the folders of desktop entries.
TESSARIN_APP_FEATURES_EXPORT bool desktopHasSpreadsheetProgramCached();

} // namespace tessarin::balances
