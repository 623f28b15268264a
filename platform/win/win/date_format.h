#pragma once
// The program's date format: how dates are written as text for the user, the
// log and the value viewer. One setting for the whole process, as the
// runtime had; the program's start-up sets the German form, which is also
// what holds before anything sets it.
#include "win/tessarin_win_export.h"
#include <QDate>
#include <QString>

namespace tessarin::win {

// In Qt's notation ("dd.MM.yyyy").
TESSARIN_WIN_EXPORT QString dateFormat();
TESSARIN_WIN_EXPORT void setDateFormat(const QString& format);

// The date as text in the date format; an invalid date gives "".
TESSARIN_WIN_EXPORT QString dateText(const QDate& date);

} // namespace tessarin::win
