#pragma once
// What the desktop offers for spreadsheet workbooks: whether a program is
// associated with ".xlsx" files, and opening a workbook with it. Tests
// replace both so that no program is started.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <functional>

class QObject;

namespace tessarin::balances {

struct SpreadsheetDesktop {
    using Answered = std::function<void(bool programAssociated)>;
    // Runs once it is known that the program handed a workbook did not
    // take it (it could not be started).
    using Refusal = std::function<void()>;
    // Asks whether a program is associated with workbooks: `answered` runs
    // with the answer, at once where it is known, else later from the event
    // loop, and never once `asker` is gone; the question ends with it.
    std::function<void(QObject* asker, Answered answered)> askProgramAssociated;
    // Hands `file` to the associated program; false when the desktop's
    // opener cannot be started at all (`refused` has run then).
    std::function<bool(const QString& file, const Refusal& refused)> open;
};

// The process-wide desktop access; the real one unless a test set another.
TESSARIN_APP_FEATURES_EXPORT SpreadsheetDesktop& spreadsheetDesktop();

// The real question, put to the desktop beside the event loop: the MIME
// database's default application for the workbook type, as the desktop's
// query program answers within a minute on the program's clock, taken as a
// program only when the answer is one desktop entry's name; a query that has
// not answered by then is ended and counts as no program. An
// answer is kept, and asked again only when one of the files it is made of
// changed (the MIME-application lists and the folders of desktop entries)
// or another query program is found.
TESSARIN_APP_FEATURES_EXPORT void askDesktopForSpreadsheetProgram(QObject* asker,
                                                                  SpreadsheetDesktop::Answered answered);
// The desktop's "open", which learns whether the program started.
bool openWithDesktop(const QString& file, const SpreadsheetDesktop::Refusal& refused);

} // namespace tessarin::balances
