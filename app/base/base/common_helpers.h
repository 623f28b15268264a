#pragma once
// Free functions that windows and routines of many subsystems call by name:
// the log line, menu lookup, plain-ASCII names, folder changes with a way
// back to the start folder, list difference, and a few small helpers. On
// Linux drive letters are empty and paths are native.
#include "base/tessarin_app_base_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace tessarin::base {

// One line "date TAB time TAB computer TAB text" in the log while logging is on.
TESSARIN_APP_BASE_EXPORT void LOGGING(const QString& text);

// The id of the first item of `menu` (a menu or menu bar) that carries the
// command `commandName`; 0 when none does.
TESSARIN_APP_BASE_EXPORT unsigned MENUGETID(const QWidget* menu, const QString& commandName);

// Umlauts and sharp s spelled with two letters: "Größe" -> "Groesse".
TESSARIN_APP_BASE_EXPORT QString STRNOUMLAUT(QString text);

// An absolute folder with a trailing separator; a relative name is taken
// below the root, as the original took it below the current drive's root.
TESSARIN_APP_BASE_EXPORT QString MAKEFULLPATHNAME(QString path);

// Back to the folder current at start; true when that succeeded.
TESSARIN_APP_BASE_EXPORT bool RESTOREWORKPATH();

// Whether `path` is a folder that can be made current; the current folder
// is the same afterwards.
TESSARIN_APP_BASE_EXPORT bool ISDIR(const QString& path);

// Makes the folder current (blanks around it removed, a relative one taken
// from the current folder); true when that succeeded.
TESSARIN_APP_BASE_EXPORT bool CHANGEPATH(const QString& path);

// The elements of `first` that `second` lacks. A list element (a table
// structure row) counts as present when `second` holds a row with the same
// first entry. Texts compare whole and trimmed.
TESSARIN_APP_BASE_EXPORT QVariantList ADIFF(const QVariantList& first, const QVariantList& second);

bool ISENABLED(const QWidget* control);

// A place for a breakpoint.
void DEB(const QVariant& value);

// The root folders of the mounted file systems a user can make current.
TESSARIN_APP_BASE_EXPORT QStringList ALLDRIVES();

// Waits `seconds` on a clock that does not wrap at midnight, without
// letting window events run. The pause between looks at the clock can be
// replaced, so that a test moves an injected clock on instead of waiting.
TESSARIN_APP_BASE_EXPORT void WAITSECONDS(double seconds);
TESSARIN_APP_BASE_EXPORT void setWaitPause(std::function<void()> pause);

// The variable takes the value unless the value is NIL.
TESSARIN_APP_BASE_EXPORT void NOTNULL(QVariant& variable, const QVariant& value);

// Whether `name` is a file name that Linux and Windows both accept: not
// empty, no separator, wildcard, quote, "<", ">", "|", ":" or control
// character, not ending in a point or a blank, not a reserved device name.
TESSARIN_APP_BASE_EXPORT bool VALIDFILENAME(const QString& name);

// The entries of `folder` matching `mask` as rows (name, size, date, time,
// attributes); a single placeholder row "[NAMENLOS]" for a drawing mask or
// "[keine]" otherwise when nothing matches.
TESSARIN_APP_BASE_EXPORT QList<QVariantList> LB_DATEIENFILL(const QString& folder, const QString& mask);

TESSARIN_APP_BASE_EXPORT bool INFOBEEP();
TESSARIN_APP_BASE_EXPORT bool WARNINGBEEP();
TESSARIN_APP_BASE_EXPORT bool ERRORBEEP();

// The drawing the user picks, "" when none.
TESSARIN_APP_BASE_EXPORT QString SUCHEDWG(QWidget* owner);

// The text to the developer log; never waits.
void DEBOUT(const QString& text);

} // namespace tessarin::base
