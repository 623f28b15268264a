// The check that window tests make of their controls: it finds what a user
// would see cut off, and passes a window laid out with room.
#include "testing/widget_assertions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

} // namespace
