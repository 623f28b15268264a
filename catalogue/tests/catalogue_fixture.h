#pragma once
// A program folder of its own for each test: CDBKPATH points at a temporary
// folder, the status bar is a StatusSink, the id counter a real "AUTOINC.DBF"
// there, the registry a private file, and boxes are answered by a script.
#include "catalogue/status_sink.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_auto_inc.h"
#include "support/private_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace tessarin::catalogue {

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

} // namespace tessarin::catalogue

namespace tessarin::catalogue::testing {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // As the program runs: deleted records hidden.
        harrowin::dbGeneralDBServer::SetDeletedHidden(true);
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), dir.path() + QStringLiteral("/"));
        fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), &statusBar);
        counter = std::make_unique<harrowin::dbAutoInc>(path(QStringLiteral("AUTOINC.DBF")));
        fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), counter.get());
    }
    void TearDown() override {
        counter->Close();
        fennick::AxitGlobal();
        harrowin::dbGeneralDBServer::SetDeletedHidden(false);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    bool erase(const QString& name) const { return QFile::remove(path(name)); }

    // A table in the program folder with the given records (values by field
    // position; an invalid value leaves the field blank).
    void makeTable(const QString& name, const harrowin::FieldList& fields, const QList<QVariantList>& rows,
                   const QString& driver = QStringLiteral("DBFCDX")) const {
        ASSERT_TRUE(harrowin::dbGeneralDBServer::CreateTable(path(name), fields, driver))
            << name.toStdString();
        harrowin::dbGeneralDBServer table(path(name), false, false, driver);
        ASSERT_TRUE(table.Used());
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(table.Append());
            for (int i = 0; i < row.size(); ++i) {
                if (row.at(i).isValid()) {
                    ASSERT_TRUE(table.FieldPut(i + 1, row.at(i))) << name.toStdString() << " field " << i + 1;
                }
            }
        }
        table.Close();
    }

    // A catalogue table: code, name, user mark, the colours of the S, G, N
    // and F layers, and the line weights of S, G, N and F.
    static harrowin::FieldList catalogueFields(bool withAltCode = false) {
        harrowin::FieldList fields{
            {"CODE_NR", "C", 5, 0},    {"TYPUS", "C", 40, 0},     {"USERMOD", "L", 1, 0},
            {"L_S_FAR", "C", 3, 0},    {"L_G_FAR", "C", 3, 0},    {"L_N_FAR", "C", 3, 0},
            {"L_F_FAR", "C", 3, 0},    {"L_S_LSTARK", "N", 4, 0}, {"L_G_LSTARK", "N", 4, 0},
            {"L_N_LSTARK", "N", 4, 0}, {"L_F_LSTARK", "N", 4, 0}};
        if (withAltCode) {
            fields.append({"ALT_CODE", "C", 5, 0});
        }
        return fields;
    }
    void makeCatalogue(const QString& name, const QStringList& codes, bool withAltCode = false) const {
        QList<QVariantList> rows;
        for (const QString& code : codes) {
            rows.append({code, QStringLiteral("Festsetzung ") + code, true});
        }
        makeTable(name, catalogueFields(withAltCode), rows);
    }

    static harrowin::FieldList profileFields() {
        return {{"NR", "N", 4, 0}, {"NAME", "C", 80, 0}, {"DATEI", "C", 10, 0}, {"INFO", "M", 10, 0}};
    }
    // "OBJPROF.DBF" with {NR, NAME, DATEI} records.
    void makeProfiles(const QList<QVariantList>& rows) const {
        makeTable(QStringLiteral("OBJPROF.DBF"), profileFields(), rows, QStringLiteral("DBFNTX"));
    }
    // The records of a table in file order, each as its trimmed field texts.
    QList<QStringList> rowsOf(const QString& name, const QString& driver = QStringLiteral("DBFNTX")) const {
        QList<QStringList> rows;
        harrowin::dbGeneralDBServer table(path(name), true, true, driver);
        table.SetOrder(QString());
        for (table.GoTop(); !table.Eof(); table.Skip()) {
            QStringList row;
            for (int i = 1; i <= table.FCount(); ++i) {
                row << table.FieldGet(i).toString().trimmed();
            }
            rows << row;
        }
        return rows;
    }

    QTemporaryDir dir;
    tessarin::testing::PrivateRegistry registry;
    gui::ScopedScriptedMessages messages;
    StatusSink statusBar;
    std::unique_ptr<harrowin::dbAutoInc> counter;
};

} // namespace tessarin::catalogue::testing
