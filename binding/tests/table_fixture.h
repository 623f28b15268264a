/*
 * Writes small DBF tables for tests into a given folder. writeTable creates the file with the
 * given fields, appends each row, puts its values into the fields by position and closes the
 * server, so that a test can open the file afresh. writePeople turns Person values into rows of
 * the LEUTE layout from peopleFields. threePeople gives three records: a memo with a line break,
 * an empty memo, an empty date and a non-ASCII name. trimmedText removes trailing blanks from a
 * value's text.
 */
#pragma once
// Small real tables for the window tests: written with the engine through the
// data servers into a temporary folder.
#include "harrowin/my_server.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

namespace tessarin::binding::testing {

struct Person {
    QString name;
    double betrag;
    QDate datum;
    bool aktiv;
    QString notiz;
};

inline harrowin::FieldList peopleFields() {
    return harrowin::FieldList{{"NAME", "C", 10, 0},
                               {"BETRAG", "N", 8, 2},
                               {"DATUM", "D", 8, 0},
                               {"AKTIV", "L", 1, 0},
                               {"NOTIZ", "M", 10, 0}};
}

// Creates `folder`/name.DBF with the people and answers its path; "" when
// the engine refused.
inline QString writeTable(const QString& folder, const QString& name, const harrowin::FieldList& fields,
                          const QVector<QVector<QVariant>>& rows) {
    const QString file = QDir(folder).filePath(name + QStringLiteral(".DBF"));
    if (!harrowin::dbGeneralDBServer::CreateTable(file, fields)) {
        return QString();
    }
    harrowin::MyServer server(file, false);
    for (const QVector<QVariant>& row : rows) {
        // Any failure answers "" and leaves the partly written file in the folder.
        if (!server.Append()) {
            return QString();
        }
        for (int i = 0; i < row.size(); ++i) {
            // Field positions start at 1, so value i goes to field i + 1; a row with fewer values
            // leaves its later fields unset.
            if (!server.FieldPut(i + 1, row.at(i))) {
                return QString();
            }
        }
    }
    server.Close();
    return file;
}

inline QString writePeople(const QString& folder, const QVector<Person>& people) {
    QVector<QVector<QVariant>> rows;
    for (const Person& p : people) {
        rows.append({p.name, p.betrag, p.datum, p.aktiv, p.notiz});
    }
    return writeTable(folder, QStringLiteral("LEUTE"), peopleFields(), rows);
}

inline QVector<Person> threePeople() {
    return {{"Maier", 12.5, QDate(2026, 12, 24), true, "erste Zeile\nzweite Zeile"},
            {"Huber", 7, QDate(1999, 1, 2), false, ""},
            {"Müller", 0.25, QDate(), true, "Ä"}};
}

inline QString trimmedText(const QVariant& value) {
    QString text = value.toString();
    // Only blanks are removed; tabs and line breaks stay.
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

} // namespace tessarin::binding::testing
