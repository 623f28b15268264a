// The checks that window tests make of their controls: they find what a
// user would see cut off and letters that two controls carry, and pass a
// window laid out with room.
#include "testing/widget_assertions.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using tessarin::testing::nothingSqueezed;
using tessarin::testing::squeezedControls;

// Whether one of `found` starts with `name`.
bool names(const QStringList& found, const QString& name) {
    for (const QString& entry : found) {
        if (entry.startsWith(name)) {
            return true;
        }
    }
    return false;
}

TEST(SqueezedControls, ALaidOutFormPasses) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->addWidget(new QLabel(QStringLiteral("Linientypfaktor:")), 0, 0);
    auto* factor = new QLineEdit(QStringLiteral("0.50"));
    grid->addWidget(factor, 0, 1);
    auto* weights = new QComboBox;
    weights->addItems({QStringLiteral("Vorgabe"), QStringLiteral("0.35 mm")});
    grid->addWidget(weights, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("Ü&bernehmen")), 2, 1);
    window.show();
    EXPECT_TRUE(nothingSqueezed(window));
}

// Fixed places, as a window built from a geometry table has them.
TEST(SqueezedControls, CutTextsSqueezedEditsAndOverlapsAreFound) {
    QWidget window;
    window.resize(400, 200);
    auto* label = new QLabel(QStringLiteral("Herkunft: Quelltext des Projekts"), &window);
    label->setObjectName(QStringLiteral("FT_2"));
    label->setGeometry(10, 10, 60, 16);
    auto* edit = new QLineEdit(QStringLiteral("0.50"), &window);
    edit->setObjectName(QStringLiteral("LTSCALE"));
    edit->setGeometry(10, 40, 14, 22);
    auto* button = new QPushButton(QStringLiteral("Vorschau erzeugen"), &window);
    button->setObjectName(QStringLiteral("PBPREVIEW"));
    button->setGeometry(10, 70, 40, 24);
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("CMBL_S_LSTARK"));
    combo->addItem(QStringLiteral("Vorgabe für alle Layer"));
    combo->setGeometry(10, 100, 50, 22);
    auto* under = new QLabel(QStringLiteral("x"), &window);
    under->setObjectName(QStringLiteral("UNDER"));
    under->setGeometry(200, 10, 40, 16);
    auto* over = new QLabel(QStringLiteral("y"), &window);
    over->setObjectName(QStringLiteral("OVER"));
    over->setGeometry(210, 12, 40, 16);
    window.show();

    const QStringList found = squeezedControls(window);
    for (const char* name : {"FT_2", "LTSCALE", "PBPREVIEW", "CMBL_S_LSTARK", "UNDER overlaps OVER"}) {
        EXPECT_TRUE(names(found, QString::fromLatin1(name)))
            << name << ": " << found.join(u';').toStdString();
    }
    EXPECT_FALSE(nothingSqueezed(window));

    // A hidden control is not judged.
    for (QWidget* control :
         {static_cast<QWidget*>(label), static_cast<QWidget*>(edit), static_cast<QWidget*>(button),
          static_cast<QWidget*>(combo), static_cast<QWidget*>(over)}) {
        control->hide();
    }
    EXPECT_TRUE(nothingSqueezed(window));
}

// Columns are whole when they lie inside the view and are as wide as their
// heading and values; a column cut by the view's edge or too narrow for its
// values is named.
TEST(CutColumns, ColumnsPastTheEdgeOrNarrowerThanTheirValuesAreFound) {
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Objekt-ID")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("01101")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Reines Wohngebiet mit Vorgarten")));
    model.setItem(1, 2, new QStandardItem(QStringLiteral("2A4F")));
    QTreeView view;
    view.setObjectName(QStringLiteral("LVBILANZ"));
    view.setModel(&model);
    view.resize(900, 200);
    view.show();
    for (int column = 0; column < 3; ++column) {
        view.resizeColumnToContents(column);
    }
    EXPECT_TRUE(tessarin::testing::everyColumnWhole(view));

    view.setColumnWidth(1, 60);
    EXPECT_TRUE(
        names(tessarin::testing::cutColumns(view), QStringLiteral("LVBILANZ column \"Bezeichnung\"")));
    view.resizeColumnToContents(1);
    view.resize(view.header()->sectionPosition(2) + 20, 200);
    const QStringList found = tessarin::testing::cutColumns(view);
    ASSERT_EQ(found.size(), 1) << found.join(u';').toStdString();
    EXPECT_TRUE(found.first().startsWith(QStringLiteral("LVBILANZ column \"Objekt-ID\"")));
    EXPECT_FALSE(tessarin::testing::everyColumnWhole(view));
}

} // namespace

// A window in the main window's area: a letter that two of its controls or
// one of them and a menu of the main window carry is found; a hidden
// control, a label without a buddy and a dialog's own letters against the
// main menu are not.
TEST(SharedLetters, TwoCarriersOfOneLetterAreFound) {
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&Datei"));
    main.menuBar()->addMenu(QStringLiteral("&Objektverwaltung"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    auto* ok = new QPushButton(QStringLiteral("&Ok"));
    auto* neu = new QPushButton(QStringLiteral("&Neu..."));
    auto* hidden = new QPushButton(QStringLiteral("&Kopieren"));
    auto* remove = new QPushButton(QStringLiteral("&Löschen"));
    auto* plainLabel = new QLabel(QStringLiteral("&Name"));
    for (QWidget* control : std::initializer_list<QWidget*>{ok, neu, hidden, remove, plainLabel}) {
        layout->addWidget(control);
    }
    hidden->hide();
    area->addSubWindow(window);
    main.show();

    EXPECT_EQ(tessarin::testing::sharedLetters(*window),
              QStringList{"Alt+O: \"Objektverwaltung\" (menu), \"Ok\" (QPushButton)"});
    ok->setText(QStringLiteral("O&k"));
    hidden->show();
    EXPECT_EQ(tessarin::testing::sharedLetters(*window),
              QStringList{"Alt+K: \"Kopieren\" (QPushButton), \"Ok\" (QPushButton)"});
    hidden->setText(QStringLiteral("Ko&pieren"));
    EXPECT_TRUE(tessarin::testing::lettersOfTheirOwn(*window));

    QDialog dialog(&main);
    auto* dialogLayout = new QVBoxLayout(&dialog);
    dialogLayout->addWidget(new QPushButton(QStringLiteral("&Datei wählen")));
    EXPECT_TRUE(tessarin::testing::lettersOfTheirOwn(dialog));
}
