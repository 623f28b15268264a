#pragma once
// The program's date format: how dates are written as text for the user, the
// log and the value viewer. One setting for the whole process, as the
// runtime had; the program's start-up sets the German form, which is also
// what holds before anything sets it.
#include <QDate>
#include <QString>

namespace tessarin::win {

// In Qt's notation ("dd.MM.yyyy").
QString dateFormat();
void setDateFormat(const QString& format);

// The date as text in the date format; an invalid date gives "".
QString dateText(const QDate& date);

} // namespace tessarin::win
