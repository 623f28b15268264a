// A cell refused in the browse view of a table window among other child
// windows, with the real box over a real window manager: once the box is
// closed, the keys and the front go back to the table window, not to the
// first control of another child window.
#include "fennick/my_data_window.h"

#include "table_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using tessarin::binding::testing::threePeople;
using tessarin::binding::testing::writePeople;
using tessarin::fennick::MyDataWindow;
using tessarin::harrowin::MyServer;

namespace {

// Bound of the waits for the window manager: each ends when what it waits
// for has happened, well within the test's time limit on a loaded machine.
constexpr int ManagerWaitMs = 20000;

TEST(BrowseRefusalOnTheDesktop, AfterTheBoxTheTableWindowKeepsTheKeysAndTheFront) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MyServer server(writePeople(dir.path(), threePeople()));
    ASSERT_TRUE(server.Used());

    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(900, 600);
    // Another child window, first in the area, with a control that takes keys.
    auto* other = new QWidget;
    new QLineEdit(other);
    area->addSubWindow(other)->resize(300, 200);
    auto* table = new MyDataWindow;
    table->Use(&server);
    table->VIEWTABLE();
    QMdiSubWindow* frame = area->addSubWindow(table);
    frame->resize(500, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, ManagerWaitMs));
    area->setActiveSubWindow(frame);
    QTableView* view = table->Browser();
    ASSERT_NE(view, nullptr);
    const QModelIndex cell = view->model()->index(1, 0);
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&editor, view] {
            editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return editor != nullptr && view->isAncestorOf(editor);
        },
        ManagerWaitMs));
    editor->setText(QStringLiteral("Łąka"));

    // The real box, answered with Ok once it is in front, as the user does.
    QString told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && QApplication::activeWindow() == box) {
            told = box->text();
            box->accept();
        }
    });
    answer.start(20);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&told] { return !told.isEmpty(); }, ManagerWaitMs));
    answer.stop();
    EXPECT_TRUE(told.contains(QStringLiteral("„Ł“"))) << told.toStdString();

    ASSERT_TRUE(QTest::qWaitFor(
        [&main] { return QApplication::activeWindow() == &main && QApplication::focusWidget() != nullptr; },
        ManagerWaitMs));
    EXPECT_EQ(area->activeSubWindow(), frame);
    EXPECT_TRUE(table->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
    EXPECT_EQ(cell.data().toString(), QStringLiteral("Łąka"));
}

} // namespace
