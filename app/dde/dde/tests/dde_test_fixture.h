#pragma once
// The DDE topics' tests: a program folder of their own (the catalogue's
// fixture) that is also the current folder, "Kardune.INI" as OINI, the
// standard profile's catalogue, line types, land-use assignments and layer
// groups, all as real tables.
#include "catalogue/db_lg.h"
#include "catalogue/db_lgi.h"
#include "catalogue/db_lin_typ.h"
#include "catalogue_fixture.h"
#include "core/cp1252.h"
#include "dde/attribute_table_state.h"
#include "fake_designation_explorer.h"
#include "utility/ini_filespec.h"

namespace tessarin::dde::testing {

class DdeTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        FakeDesignationExplorer::install();
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        fennick::SetGlobal(QStringLiteral("OINI"),
                           QVariant::fromValue(utility::IniFileSpec(path(QStringLiteral("Kardune.INI")))));
        makeProfiles({{1, "Standard", "DODIRID"}});
        makeTable(QStringLiteral("DODIRID.DBF"),
                  {{"CODE_NR", "C", 5, 0},
                   {"TYPUS", "C", 40, 0},
                   {"L_S_LTYP", "N", 4, 0},
                   {"BREITE", "N", 6, 2},
                   {"GUELTIG", "D", 8, 0},
                   {"USERMOD", "L", 1, 0}},
                  {{"01000", " Wohnbaufläche", 3, 1.5, QDate(2001, 2, 3), true},
                   {"01010", "Kleinsiedlung", 7, 12.25, QVariant(), false},
                   {"02000", "Gemischte Baufläche", 0, 0.0, QVariant(), false}});
        makeTable(QStringLiteral("LINTYP.DBF"), catalogue::dbLinTyp::Structure(),
                  {{3, "STRICHPUNKT", "TESSARIN.LIN"}, {30, "BAUGRENZE", "TESSARIN.LIN"}},
                  QStringLiteral("DBFNTX"));
        makeTable(QStringLiteral("NutzZuOr.DBF"), {{"NUTZUNG", "C", 10, 0}, {"CODE_NR", "C", 5, 0}},
                  {{"WA", "01000"}, {"WAX", "09999"}}, QStringLiteral("DBFNTX"));
        makeTable(QStringLiteral("LayGp.DBF"), catalogue::dbLG::Structure(),
                  {{1, "GRENZEN"}, {2, "GRENZE"}, {3, "LEER"}});
        makeTable(QStringLiteral("LayGPI.DBF"), catalogue::dbLGI::Structure(),
                  {{2, "GR_INNEN"}, {1, "GR_AUSSEN"}, {2, "GR_AUSSEN2"}, {1, "GR_MITTE"}});
    }
    void TearDown() override {
        // The SACHDATEN topic's table is the program's one; a test that
        // leaves it open must not hand it to the next.
        attributeTableState().closeTable();
        attributeTableState() = {};
        QDir::setCurrent(previousFolder_);
        CatalogueTest::TearDown();
    }

    void makeCodeTable() const {
        makeTable(QStringLiteral("VK_CODE.DBF"), {{"CODE_JOP", "C", 5, 0}, {"CODE_14", "C", 5, 0}},
                  {{"01000", "1.1"}, {"01010", "1.1.1"}}, QStringLiteral("DBFNTX"));
    }
    QString logText() const {
        QFile log(path(QStringLiteral("arc2vkrx.log")));
        // The log is written in Windows-1252, as every file of the system.
        return log.open(QIODevice::ReadOnly) ? QString::fromStdString(fromCp1252(log.readAll().toStdString()))
                                             : QString();
    }

    QString previousFolder_;
};

} // namespace tessarin::dde::testing
