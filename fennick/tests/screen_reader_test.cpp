// Table windows that a screen reader has read, on a desktop of the test's
// own with Qt's accessibility bridge on (desktop_test_main.cpp): the reader
// holds an interface for every cell, and the window still closes within
// seconds, which each test holds as the bound of its close.
#include "fennick/my_data_window.h"
#include "fennick/wdlg_auswahl.h"

#include "table_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using tessarin::binding::testing::writeTable;
using tessarin::fennick::MyDataWindow;
using tessarin::fennick::wdlgAuswahl;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace {

// Bound of the wait for the accessibility bus: it ends when the bus is
// there, well within the test's time limit on a loaded machine.
constexpr int WaitMs = 40000;

// Bound of a close: a window that a screen reader has read closes within a
// few seconds, also on a loaded machine; a walk over the reader's cells in
// a model whose cells share a few hash values took more than a minute.
constexpr qint64 CloseBoundMs = 15000;

// Whether the close that `clock` timed ended within its bound.
::testing::AssertionResult closedWithinBound(const QElapsedTimer& clock) {
    const qint64 took = clock.elapsed();
    if (took <= CloseBoundMs) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the close took " << took << " ms, more than " << CloseBoundMs;
}

struct TableSize {
    int rows;
    int fields;
};

// A table of `size`, every field holding a text of its row and column.
QString writeWideTable(const QString& folder, TableSize size) {
    FieldList fields;
    for (int field = 1; field <= size.fields; ++field) {
        fields.append(
            {QStringLiteral("FELD%1").arg(field, 2, 10, QLatin1Char('0')), QStringLiteral("C"), 12, 0});
    }
    QVector<QVector<QVariant>> rows;
    for (int row = 1; row <= size.rows; ++row) {
        QVector<QVariant> values;
        for (int field = 1; field <= size.fields; ++field) {
            values << QStringLiteral("Z%1 S%2").arg(row).arg(field);
        }
        rows << values;
    }
    return writeTable(folder, QStringLiteral("BREIT"), fields, rows);
}

// What a screen reader does with a table: it asks for each cell and reads
// its text. Answers the number of cells read.
int readEveryCell(QTableView* view) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (table == nullptr || table->tableInterface() == nullptr) {
        return 0;
    }
    QAccessibleTableInterface* cells = table->tableInterface();
    int read = 0;
    for (int row = 0; row < cells->rowCount(); ++row) {
        for (int column = 0; column < cells->columnCount(); ++column) {
            QAccessibleInterface* cell = cells->cellAt(row, column);
            if (cell != nullptr && !cell->text(QAccessible::Name).isEmpty()) {
                ++read;
            }
        }
    }
    return read;
}

class TableWindowsUnderAScreenReader : public ::testing::Test {
protected:
    // The desktop's accessibility bus is started as a screen reader's
    // session starts it; Qt's bridge turns on once it has reached it.
    void SetUp() override {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        ASSERT_NE(bus, nullptr) << "no session bus";
        const QDBusReply<void> started = bus->startService(QStringLiteral("org.a11y.Bus"));
        ASSERT_TRUE(started.isValid()) << "no accessibility bus: " << started.error().message().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, WaitMs))
            << "Qt's accessibility bridge did not turn on";
        ASSERT_TRUE(dir_.isValid());
    }

    QTemporaryDir dir_;
};

// The catalogue's browse window, 140 records of 85 fields, read whole by the
// screen reader, then closed: the window drops its binding and its view.
TEST_F(TableWindowsUnderAScreenReader, BrowseWindowClosesAfterEveryCellWasRead) {
    const TableSize size{140, 85};
    MyServer server(writeWideTable(dir_.path(), size), false);
    ASSERT_TRUE(server.Used());
    auto window = std::make_unique<MyDataWindow>();
    window->resize(900, 600);
    ASSERT_TRUE(window->Use(&server));
    window->ViewAs(MyDataWindow::BROWSEVIEW);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    tessarin::binding::ServerTableModel* model = window->BrowserModel();
    while (model->canFetchMore(QModelIndex())) {
        model->fetchMore(QModelIndex());
    }
    ASSERT_EQ(model->rowCount(), size.rows);

    EXPECT_EQ(readEveryCell(window->Browser()), size.rows * size.fields);

    QElapsedTimer closing;
    closing.start();
    window->close();
    window.reset();
    EXPECT_TRUE(closedWithinBound(closing));
    EXPECT_TRUE(server.Used()) << "the server stays the caller's";
}

// The designation editor's key search over every catalogue field, read
// whole, then left with Escape: the dialog goes away with its view.
TEST_F(TableWindowsUnderAScreenReader, KeySearchClosesOnEscapeAfterEveryCellWasRead) {
    const TableSize size{256, 50};
    MyServer server(writeWideTable(dir_.path(), size), false);
    ASSERT_TRUE(server.Used());
    QWidget owner;
    owner.resize(900, 600);
    owner.show();
    int read = 0;
    QElapsedTimer closing;
    {
        wdlgAuswahl search(&owner, QStringLiteral("Suche Kardune Tessarin Objekt"), &server,
                           {QStringLiteral("FELD01"), QStringLiteral("FELD02")});
        ASSERT_EQ(search.RecordTable()->model()->rowCount(), size.rows);
        QTimer::singleShot(0, &search, [&search, &read, &closing] {
            read = readEveryCell(search.RecordTable());
            closing.start();
            QTest::keyClick(search.RecordTable(), Qt::Key_Escape);
        });
        EXPECT_EQ(search.Show(), 0) << "Escape cancels";
        EXPECT_EQ(search.NRECNO(), 0);
    }
    ASSERT_TRUE(closing.isValid()) << "Escape was never pressed";
    EXPECT_TRUE(closedWithinBound(closing));
    EXPECT_EQ(read, size.rows * size.fields);
}

} // namespace
