#pragma once
// Writes of record windows and their pages to a data server: what the server
// refuses (no record, a value the field cannot hold, a lock held elsewhere,
// a full disk) is said in a German box with the server's own reason, so no
// failed write passes unseen.
#include "fennick/fennick_export.h"
#include "harrowin/table_text.h"

#include <QString>
#include <QVariant>

namespace tessarin::harrowin {
class dbGeneralDBServer;
} // namespace tessarin::harrowin
class QWidget;

namespace tessarin::fennick {

// FieldPut on the current record; false, after the box, when refused. A
// text longer than its character field is refused, with a box naming the
// limit, before the server sees it.
FENNICK_EXPORT bool putField(harrowin::dbGeneralDBServer& server, const QString& field, const QVariant& value,
                             QWidget* parent = nullptr);

// Whether the tables can hold every text; when one holds a character they
// cannot store, a box under `caption` names it and false is answered. Called
// once at the start of a save or a creation, before anything is written.
FENNICK_EXPORT bool acceptStorableTexts(const QString& caption, const QList<harrowin::NamedText>& texts,
                                        QWidget* parent = nullptr);

// Tells the user under `caption` that what the server was to write was not
// written, and why; answers false.
FENNICK_EXPORT bool reportRefusedWrite(const harrowin::dbGeneralDBServer& server, const QString& caption,
                                       QWidget* parent = nullptr);
// The same with the reason the server gave, kept while its locks were given
// back (no box is shown while a lock is held).
FENNICK_EXPORT bool reportRefusedWrite(const QString& reason, const QString& caption,
                                       QWidget* parent = nullptr);

} // namespace tessarin::fennick
