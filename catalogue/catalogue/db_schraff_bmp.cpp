#include "catalogue/db_schraff_bmp.h"

#include "catalogue/catalogue_files.h"

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

namespace {

// Created and opened with one driver, so that a table this class creates
// (with its FPT memo file) can be opened by it.
const QString driver = QStringLiteral("DBFCDX");

} // namespace

dbSchraffBmp::dbSchraffBmp(QObject* parent) {
    setParent(parent);
    Init();
}

FieldList dbSchraffBmp::Structure() {
    return {{QStringLiteral("CODE_NR"), QStringLiteral("N"), 4, 0},
            {QStringLiteral("NAME"), QStringLiteral("C"), 220, 0},
            {QStringLiteral("BMP"), QStringLiteral("M"), 10, 0}};
}

dbSchraffBmp& dbSchraffBmp::Init() {
    MyServer::Init(programFile(QStringLiteral("SCHRAFFBMP.DBF")), true, false, driver);
    CHKINDEX();
    return *this;
}

dbSchraffBmp& dbSchraffBmp::CREATEDBSCHRAFFBMP() {
    CreateTable(programFile(QStringLiteral("SCHRAFFBMP.DBF")), Structure(), driver);
    return *this;
}

} // namespace tessarin::catalogue
