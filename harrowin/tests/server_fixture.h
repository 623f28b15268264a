#pragma once
// Small tables in a temporary folder for the server tests, and a client that
// records the notifications it hears.
#include "harrowin/my_server.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessarin::harrowin::testing {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousDeleted_ = dbGeneralDBServer::DeletedHidden();
        previousCurrent_ = QDir::currentPath();
    }
    void TearDown() override {
        dbGeneralDBServer::SetDeletedHidden(previousDeleted_);
        QDir::setCurrent(previousCurrent_);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A table with the fields and rows given (values in field order), closed
    // again; answers its path.
    QString makeTable(const QString& name, const FieldList& fields, const std::vector<QVariantList>& rows,
                      const QString& driver = QStringLiteral("DBFNTX")) {
        const QString file = path(name);
        EXPECT_TRUE(dbGeneralDBServer::CreateTable(file, fields, driver));
        MyServer server(file, false, false, driver);
        EXPECT_TRUE(server.Used()) << server.lastError().toStdString();
        for (const QVariantList& row : rows) {
            EXPECT_TRUE(server.Append());
            for (int i = 0; i < row.size(); ++i) {
                EXPECT_TRUE(server.FieldPut(i + 1, row.at(i))) << server.lastError().toStdString();
            }
            EXPECT_TRUE(server.SaveRecord());
        }
        server.Close();
        return file;
    }

    // NAME C 10, NR N 4: the people table most tests walk through.
    QString makePeople(const QString& driver = QStringLiteral("DBFNTX")) {
        return makeTable(QStringLiteral("PEOPLE.DBF"), {{"NAME", "C", 10, 0}, {"NR", "N", 4, 0}},
                         {{"Maier", 3}, {"adler", 1}, {"Zorn", 5}, {"Berger", 2}, {"Meister", 4}}, driver);
    }

    QTemporaryDir dir_;

private:
    bool previousDeleted_ = false;
    QString previousCurrent_;
};

class RecordingClient : public ServerListener {
public:
    bool serverNotify(dbGeneralDBServer&, int kind, const QVariant& description) override {
        heard.emplace_back(kind, description.toString());
        return true;
    }
    int count(int kind) const {
        int n = 0;
        for (const auto& entry : heard) {
            n += entry.first == kind ? 1 : 0;
        }
        return n;
    }
    std::vector<std::pair<int, QString>> heard;
};

inline QString trimmed(const QVariant& value) {
    return value.toString().trimmed();
}

} // namespace tessarin::harrowin::testing
