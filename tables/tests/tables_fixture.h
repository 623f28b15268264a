#pragma once
// A program folder in a temporary folder for the table tests: published as
// CDBKPATH, with the dictionary members installed into MyServer, scripted
// message boxes, and helpers that write dictionaries and tables there with
// the engine.
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "harrowin/my_server.h"
#include "support/child_process.h"
#include "tables/dictionary_tables.h"
#include "tables/table_upgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tessarin::tables::testing {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), folder());
        deletedWereHidden_ = harrowin::dbGeneralDBServer::DeletedHidden();
        harrowin::dbGeneralDBServer::SetDeletedHidden(true);
        previousCurrent_ = QDir::currentPath();
        installDictionary();
    }
    void TearDown() override {
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), QVariant());
        harrowin::dbGeneralDBServer::SetDeletedHidden(deletedWereHidden_);
        QDir::setCurrent(previousCurrent_);
    }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    void writeDictionary(const QString& text) {
        DictionaryDescription description;
        QString error;
        ASSERT_TRUE(parseDictionaryText(text, description, error)) << error.toStdString();
        ASSERT_TRUE(writeDictionaryTables(dir_.path(), description));
    }

    // A table with the fields and rows given (values in field order); rows
    // listed in `deleted` (1-based) are marked deleted.
    QString makeTable(const QString& name, const harrowin::FieldList& fields,
                      const std::vector<QVariantList>& rows, const QString& driver = QStringLiteral("DBFCDX"),
                      const QList<int>& deleted = {}) {
        const QString file = path(name);
        EXPECT_TRUE(harrowin::dbGeneralDBServer::CreateTable(file, fields, driver));
        harrowin::MyServer server(file, false, false, driver);
        EXPECT_TRUE(server.Used()) << server.lastError().toStdString();
        for (const QVariantList& row : rows) {
            EXPECT_TRUE(server.Append());
            for (int i = 0; i < row.size(); ++i) {
                EXPECT_TRUE(server.FieldPut(i + 1, row.at(i))) << server.lastError().toStdString();
            }
            EXPECT_TRUE(server.SaveRecord());
        }
        for (int recno : deleted) {
            EXPECT_TRUE(server.GoTo(recno));
            EXPECT_TRUE(server.Delete());
        }
        server.Close();
        return file;
    }

    QStringList fieldNames(const harrowin::FieldList& fields) const {
        QStringList names;
        for (const harrowin::FieldDescriptor& field : fields) {
            names << field.name;
        }
        return names;
    }

    gui::ScopedScriptedMessages messages_;
    // Where every user reaches it: a test upgrades as another user too.
    QTemporaryDir dir_{QString::fromStdString(
        (tessarin::testing::folderEveryUserReaches() / "tessarin-tables-XXXXXX").string())};

private:
    bool deletedWereHidden_ = false;
    QString previousCurrent_;
};

} // namespace tessarin::tables::testing
