// Menu commands by name: the owner's method of that name runs; without one, the
// window class of that name is made with the owner and shown.
#include "gui/class_factory.h"
#include "gui/command_dispatch.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tessarin::gui;

// Each invokable method records its name in calls. NeedsArgument takes an argument, so a dispatch
// that passes none must report it as Unknown. DS_NEU returns a value and still counts as Called.
class CommandOwner : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void VIEWTABLE() { calls << "VIEWTABLE"; }
    Q_INVOKABLE bool DS_NEU() {
        calls << "DS_NEU";
        return true;
    }
    Q_INVOKABLE void NeedsArgument(int) { calls << "NeedsArgument"; }
    Q_INVOKABLE void PBSPEICHERN() { calls << "PBSPEICHERN"; }
    QStringList calls;
};

// The invokable constructor taking the owner lets the factory build it from its meta object; Show
// counts its calls, and the test expects one call per dispatch that creates it.
class WDLGTESTFENSTER : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDLGTESTFENSTER(QWidget* owner) : QWidget(owner, Qt::Window) {}
    Q_INVOKABLE void Show() {
        ++shown;
        show();
    }
    int shown = 0;
};

namespace office::tables {

// Declared inside a namespace to show that registration stores the bare class name.
class DBTESTTABELLE : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE DBTESTTABELLE() = default;
};

} // namespace office::tables

using office::tables::DBTESTTABELLE;

namespace {

// Names are looked up ignoring case ("dbTestTabelle", "wdtaflbil"). Without an owner the object
// has no parent, so the unique_ptr frees it. Both classes are unregistered at the end because
// registration is a static, shared call.
TEST(ClassFactory, MakesTableClassesAndWhatACreatorMakes) {
    ClassFactory::registerClass(DBTESTTABELLE::staticMetaObject);
    QWidget owner;
    QObject* table = ClassFactory::create("dbTestTabelle", &owner);
    ASSERT_NE(qobject_cast<DBTESTTABELLE*>(table), nullptr);
    EXPECT_EQ(table->parent(), &owner) << "the owner keeps what it made";
    std::unique_ptr<QObject> alone(ClassFactory::create("DBTESTTABELLE"));
    EXPECT_NE(alone, nullptr);
    EXPECT_TRUE(ClassFactory::classNames().contains("DBTESTTABELLE")) << "registered without its namespace";

    ClassFactory::registerClass("WDTAFLBIL", [](QWidget* o) { return new QWidget(o, Qt::Window); });
    EXPECT_TRUE(ClassFactory::classNames().contains("WDTAFLBIL"));
    QObject* window = ClassFactory::create("wdtaflbil", &owner);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), &owner);
    EXPECT_EQ(ClassFactory::create("GIBTESNICHT", &owner), nullptr);
    ClassFactory::unregisterClass("WDTAFLBIL");
    ClassFactory::unregisterClass("DBTESTTABELLE");
}

// "ds_neu" reaches DS_NEU, so method lookup also ignores case; the out parameter receives the
// created window, whose parent is the owner.
TEST(CommandDispatch, MethodOfTheNameRunsElseTheWindowOfTheNameIsMade) {
    ClassFactory::registerClass(WDLGTESTFENSTER::staticMetaObject);
    CommandOwner owner;
    EXPECT_EQ(dispatchCommand(&owner, "VIEWTABLE"), DispatchResult::Called);
    EXPECT_EQ(dispatchCommand(&owner, "ds_neu"), DispatchResult::Called);
    EXPECT_EQ(owner.calls, QStringList({"VIEWTABLE", "DS_NEU"}));

    QObject* created = nullptr;
    EXPECT_EQ(dispatchCommand(&owner, "wdlgTestFenster", &created), DispatchResult::Created);
    auto* window = qobject_cast<WDLGTESTFENSTER*>(created);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(window->shown, 1);

    // explorer has no DS_NEU of its own; the call is expected to reach the owner, its parent.
    QWidget explorer(&owner, Qt::Window);
    EXPECT_EQ(dispatchCommand(&explorer, "DS_NEU"), DispatchResult::Called)
        << "passed on to the owning window";
    EXPECT_EQ(owner.calls.last(), "DS_NEU");

    // A method that needs an argument and a name matching neither a method nor a class both give
    // Unknown.
    EXPECT_EQ(dispatchCommand(&owner, "NeedsArgument"), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(&owner, "GIBTESNICHT"), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(nullptr, "wdlgTestFenster"), DispatchResult::Created)
        << "without an owner the class is made all the same";
    ClassFactory::unregisterClass("WDLGTESTFENSTER");
    EXPECT_FALSE(ClassFactory::isRegistered("wdlgtestfenster"));
}

// The bar is connected before its items exist, so items and submenus added later must carry their
// commands too. plain has no command name: triggering it calls nothing and is not reported as
// unknown.
TEST(CommandDispatch, MenuItemsAndToolBarButtonsCarryTheirCommand) {
    CommandOwner owner;
    QMenuBar bar;
    QMenu* menu = bar.addMenu("&Datei");
    QStringList unknown;
    connectCommands(&bar, &owner, [&](const QString& command) { unknown << command; });
    QAction* table = menu->addAction("&Tabelle"); // added after connecting
    setCommandName(table, "VIEWTABLE");
    QMenu* sub = menu->addMenu("Neu");
    QAction* neu = sub->addAction("&Neu");
    setCommandName(neu, "DS_NEU");
    QAction* missing = menu->addAction("Fehlt");
    setCommandName(missing, "GIBTESNICHT");
    QAction* plain = menu->addAction("Ohne Befehl");

    QToolBar toolBar;
    QAction* button = toolBar.addAction("Tabelle");
    setCommandName(button, "VIEWTABLE");
    // Connected without a callback for unknown commands; only the menu bar's callback collects
    // GIBTESNICHT.
    connectCommands(&toolBar, &owner);

    table->trigger();
    neu->trigger();
    missing->trigger();
    plain->trigger();
    button->trigger();
    EXPECT_EQ(owner.calls, QStringList({"VIEWTABLE", "DS_NEU", "VIEWTABLE"}));
    EXPECT_EQ(unknown, QStringList({"GIBTESNICHT"}));
    EXPECT_EQ(commandName(neu), "DS_NEU");
}

// Buttons are matched to methods by object name; PBANDERE has no method, so a click does nothing.
// After the second connectButtons, one click still gives one call.
TEST(CommandDispatch, ButtonsCallTheMethodOfTheirName) {
    CommandOwner owner;
    auto* neu = new QPushButton("&Neu", &owner);
    neu->setObjectName("DS_NEU");
    auto* other = new QPushButton("Andere", &owner);
    other->setObjectName("PBANDERE");
    connectButtons(&owner);
    connectButtons(&owner); // a second call connects nothing twice
    neu->click();
    other->click();
    EXPECT_EQ(owner.calls, QStringList({"DS_NEU"}));
}

// unwiredButtons lists only buttons named with the PB prefix that reach no method: pbSpeichern
// matches PBSPEICHERN ignoring case, and OHNEPB lacks the prefix. Yet connectButtons warns about
// both PBDS_NEU_FEHLT and OHNEPB.
TEST(CommandDispatch, AButtonThatReachesNoMethodIsLoggedAndReported) {
    CommandOwner owner;
    auto* page = new QWidget(&owner);
    auto* neu = new QPushButton("&Neu", page);
    neu->setObjectName("PBDS_NEU_FEHLT");
    auto* known = new QPushButton("Speichern", page);
    known->setObjectName("pbSpeichern"); // found on the owner, case ignored
    auto* other = new QPushButton("Andere", &owner);
    other->setObjectName("OHNEPB"); // not a "PB..." button
    EXPECT_EQ(unwiredButtons(&owner), QStringList({"PBDS_NEU_FEHLT"}));

    QStringList warnings;
    // The handler must be a captureless lambda to convert to a function pointer, so it reaches the
    // list through this static.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("tessarin.gui.dispatch")) {
                *sink << text;
            }
        });
    connectButtons(&owner);
    // The previous handler is restored before the assertions, so a failing ASSERT cannot leave the
    // handler writing into a list that no longer exists.
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings.filter("PBDS_NEU_FEHLT").size() == 1);
    EXPECT_TRUE(warnings.filter("OHNEPB").size() == 1);
    known->click();
    EXPECT_EQ(owner.calls, QStringList({"PBSPEICHERN"}));
}

} // namespace

#include "command_dispatch_test.moc"
