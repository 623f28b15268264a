// The main window's command for the schema editor: refused while a balance
// window is open, the editor opened once that window is closed.
#include "balances/schemas/wdta_fl_bil_def.h"
#include "balances/wdta_fl_bil.h"
#include "schema_fixture.h"
#include "shell/my_shell_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace tessarin::balance_schemas;
using namespace tessarin::balance_schemas::testing;
using tessarin::balances::WDTAFLBIL;
using tessarin::shell::MYSHELLWINDOW;

namespace {

class SchemaEditorCommandTest : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        makeAreaCatalogue();
    }
};

} // namespace

TEST_F(SchemaEditorCommandTest, RefusesWhileABalanceWindowIsOpen) {
    writeBalance(QStringLiteral("FL"), QStringLiteral("PLAN1"), threeRecords());
    MYSHELLWINDOW shell;
    {
        WDTAFLBIL balance(nullptr, path(QStringLiteral("FL_PLAN1.DBF")));
        shell.EXTRASFLBIL();
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().at(0).caption, QStringLiteral("Flächenbilanz"));
        EXPECT_EQ(messages->boxes().at(0).text,
                  QStringLiteral("Ich kann die Flächenbilanzverwaltung nicht laden,\r\n"
                                 "wenn eine Flächenbilanz angezeigt wird!\r\n"
                                 "Bitte schließen Sie das Flächenbilanzfenster!"));
        EXPECT_TRUE(shell.MdiArea()->subWindowList().isEmpty());
    }
    shell.EXTRASFLBIL();
    ASSERT_EQ(shell.MdiArea()->subWindowList().size(), 1);
    auto* opened = qobject_cast<WDTAFLBILDEF*>(shell.MdiArea()->subWindowList().at(0)->widget());
    ASSERT_NE(opened, nullptr);
    // The buttons without an action are never visible; "<" adds the chosen
    // area to the group.
    for (const char* hidden : {"PBKOPIEREN", "PBDELETE"})
        EXPECT_TRUE(opened->findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
    EXPECT_FALSE(opened->findChild<QWidget*>(QStringLiteral("PBAPPEND"))->isHidden());
}
