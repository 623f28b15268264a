/*
 * Creates and indexes the counter table AUTOINC.DBF in the program folder. CHKSYSTEM first makes
 * the program folder the process's current folder. It creates the table only when findExistingPath
 * finds no existing file, then opens the table and builds the index on the upper-cased search key.
 */
#include "shell/auto_inc_check.h"

#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "harrowin/my_server.h"
#include "win/current_folder.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::shell {

namespace {

const QString kDriver = QStringLiteral("DBFCDX");

QString autoIncTable() {
    return tessarin::fennick::programFolder() + QStringLiteral("AUTOINC.DBF");
}

bool autoIncExists() {
    return tessarin::findExistingPath(autoIncTable().toStdString()).has_value();
}

} // namespace

bool CREATEAUTOINC() {
    const FieldList fields{{QStringLiteral("COUNTER"), QStringLiteral("N"), 10, 0},
                           {QStringLiteral("SEARCHKEY"), QStringLiteral("C"), 10, 0}};
    // CreateTable's own result is ignored, and success is judged by whether the file exists
    // afterwards.
    dbGeneralDBServer::CreateTable(autoIncTable(), fields, kDriver);
    return autoIncExists();
}

bool CHKSYSTEM() {
    tessarin::win::setCurrentFolder(tessarin::fennick::programFolder());
    // Creation is tried only for a missing table, and a failed creation ends the check with false.
    if (!autoIncExists() && !CREATEAUTOINC()) {
        return false;
    }
    MyServer table(autoIncTable(), false, false, kDriver);
    // A table that cannot be opened alone, or whose index cannot be built,
    // is not reported as checked.
    const bool built =
        table.Used() && table.CreateIndex(QStringLiteral("AUTOINC"), QStringLiteral("UPPER(SEARCHKEY)"));
    // The table is closed whether or not the index was built.
    table.Close();
    return built;
}

} // namespace tessarin::shell
