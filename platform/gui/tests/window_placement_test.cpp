// Placing windows: centred on the screen or in the parent, fitted to what
// they hold and to their room, child windows of an MDI area inside the area,
// and the guard that keeps every shown window inside its room.
#include "gui/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tessarin::gui;

namespace {

QRect screenRoom() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window whose layout asks for `hint`.
class HintedWindow : public QWidget {
public:
    explicit HintedWindow(const QSize& hint, QWidget* parent = nullptr) : QWidget(parent), hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

TEST(WindowPlacement, CentresOnTheScreenOrInTheParent) {
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    child.resize(100, 50);
    centreWindow(&child);
    EXPECT_EQ(child.geometry().center(), parent.rect().center());

    QWidget window;
    window.resize(200, 100);
    centreWindow(&window);
    EXPECT_LE((window.frameGeometry().center() - screenRoom().center()).manhattanLength(), 2);
    centreWindow(nullptr);
    fitWindow(nullptr);
}

// A window gets the size asked for, grown to what its content needs and
// shrunk to the screen, and lies wholly on the screen.
TEST(WindowPlacement, ATopLevelWindowFitsItsContentAndTheScreen) {
    const QRect room = screenRoom();
    struct Case {
        const char* what;
        QSize hint;
        QSize wanted;
        QPoint at;
        QSize expected;
    };
    const Case cases[] = {
        {"as asked", {100, 80}, {300, 200}, {10, 10}, {300, 200}},
        {"grown to its content", {420, 260}, {300, 200}, {10, 10}, {420, 260}},
        {"larger than the screen", {100, 80}, room.size() + QSize(300, 200), {0, 0}, room.size()},
        {"past the lower right corner",
         {100, 80},
         {300, 200},
         room.bottomRight() - QPoint(50, 50),
         {300, 200}},
        {"above and left of the screen", {100, 80}, {300, 200}, room.topLeft() - QPoint(80, 90), {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintedWindow window(c.hint);
        window.move(c.at);
        fitWindow(&window, c.wanted);
        // The screen less what the window manager puts around the window.
        const QSize expected =
            c.expected == room.size() ? room.size().shrunkBy(decorationOf(&window)) : c.expected;
        EXPECT_EQ(window.size(), expected);
        EXPECT_TRUE(room.contains(window.frameGeometry())) << window.x() << "," << window.y();
    }

    // A window already on the screen keeps its place.
    HintedWindow placed({100, 80});
    placed.move(room.topLeft() + QPoint(40, 30));
    fitWindow(&placed, {200, 100});
    EXPECT_EQ(placed.pos(), room.topLeft() + QPoint(40, 30));
}

class MdiAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        area_.resize(600, 400);
        area_.show();
        QCoreApplication::processEvents();
    }
    QRect areaRoom() const { return {QPoint(0, 0), area_.viewport()->size()}; }

    QMdiArea area_;
};

// A child window opens in a frame around the size its content asks for,
// with the content's icon; one larger than the area gets the area's size;
// every frame lies wholly inside the area.
TEST_F(MdiAreaTest, AChildWindowOpensWhollyInsideTheArea) {
    auto* small = new HintedWindow({200, 120});
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    small->setWindowIcon(QIcon(picture));
    QMdiSubWindow* frame = showInArea(&area_, small, {260, 150});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(small->size(), QSize(260, 150));
    EXPECT_TRUE(areaRoom().contains(frame->geometry()));
    EXPECT_EQ(frame->windowIcon().pixmap(16).toImage(), picture.toImage());

    auto* large = new HintedWindow({900, 700});
    QMdiSubWindow* largeFrame = showInArea(&area_, large);
    EXPECT_EQ(largeFrame->size(), areaRoom().size());
    EXPECT_EQ(largeFrame->pos(), QPoint(0, 0));

    // A window that ends itself takes its frame along.
    QPointer<QMdiSubWindow> gone = frame;
    delete small;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// While the area shows its child windows maximised, a new one comes up
// maximised too, over the whole area: none of the window behind it shows
// beside it, where the clicks would land in that window.
TEST_F(MdiAreaTest, ANewChildOfAMaximisedAreaFillsIt) {
    QMdiSubWindow* first = showInArea(&area_, new HintedWindow({300, 200}));
    first->showMaximized();
    QCoreApplication::processEvents();
    QMdiSubWindow* next = showInArea(&area_, new HintedWindow({200, 120}), {260, 150});
    QCoreApplication::processEvents();
    EXPECT_EQ(area_.activeSubWindow(), next);
    EXPECT_TRUE(next->isMaximized());
    EXPECT_EQ(next->geometry(), areaRoom());
}

// A window that keeps its controls only at a given smallest size, and may
// refuse to close.
class FormWindow : public QWidget {
public:
    explicit FormWindow(const QSize& smallest) { setMinimumSize(smallest); }
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        event->setAccepted(!refuseClose);
    }
};

// A child window that even at its smallest would reach past the area opens
// in a frame of the area's size and scrolls inside it, never smaller than
// its smallest size; the frame carries its title and follows it, closing
// the frame asks the window, and a window that ends itself ends the frame.
TEST_F(MdiAreaTest, AChildThatCannotShrinkToTheAreaScrollsInsideIt) {
    auto* form = new FormWindow({800, 300});
    form->setWindowTitle(QStringLiteral("Objektverwaltung"));
    QMdiSubWindow* frame = showInArea(&area_, form, {900, 500});
    ASSERT_NE(frame, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->geometry(), areaRoom());
    EXPECT_EQ(mdiFrameOf(form), frame);
    EXPECT_TRUE(form->isVisible());
    EXPECT_GE(form->width(), 800);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Objektverwaltung"));
    form->setWindowTitle(QStringLiteral("Objektverwaltung [Standard]"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Objektverwaltung [Standard]"));
    // The rest of the window is reached by scrolling.
    auto* scrolled = qobject_cast<QScrollArea*>(frame->widget());
    ASSERT_NE(scrolled, nullptr);
    EXPECT_TRUE(scrolled->horizontalScrollBar()->isVisible());
    EXPECT_GE(scrolled->horizontalScrollBar()->maximum(), 800 - scrolled->viewport()->width());

    form->refuseClose = true;
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(form->closeRequests, 1);
    EXPECT_TRUE(frame->isVisible());
    form->refuseClose = false;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(form->closeRequests, 2);
    EXPECT_FALSE(frame->isVisible());

    // One that fits at its smallest keeps the frame to itself.
    auto* fitting = new FormWindow({300, 200});
    QMdiSubWindow* fittingFrame = showInArea(&area_, fitting, {900, 500});
    EXPECT_EQ(fittingFrame->widget(), fitting);
    EXPECT_EQ(mdiFrameOf(fitting), fittingFrame);
    EXPECT_EQ(mdiFrameOf(&area_), nullptr);

    // A scrolled window that ends itself takes its frame along.
    auto* ending = new FormWindow({800, 300});
    QPointer<QMdiSubWindow> endingFrame = showInArea(&area_, ending);
    ending->setAttribute(Qt::WA_DeleteOnClose);
    ending->close();
    // The window goes, then its frame.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(endingFrame.isNull());
}

// The guard keeps whatever is shown inside its room: a top-level window put
// partly off the screen, one that nobody placed (centred over its owner),
// and a child window of the area that lies partly outside.
TEST_F(MdiAreaTest, TheGuardKeepsShownWindowsInsideTheirRoom) {
    WindowPlacementGuard guard;
    qApp->installEventFilter(&guard);
    const QRect room = screenRoom();

    QWidget stray;
    stray.resize(300, 200);
    stray.move(room.right() - 100, room.bottom() - 50);
    stray.show();
    EXPECT_TRUE(room.contains(stray.frameGeometry()))
        << stray.frameGeometry().x() << "," << stray.frameGeometry().y() << " " << stray.x() << ","
        << stray.y();
    EXPECT_EQ(stray.size(), QSize(300, 200));

    QWidget owner;
    owner.setGeometry(room.left() + 20, room.top() + 20, 400, 300);
    owner.show();
    QWidget unplaced(&owner, Qt::Window);
    unplaced.resize(200, 100);
    unplaced.show();
    EXPECT_LE((unplaced.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

    QWidget huge;
    huge.resize(room.size() + QSize(200, 200));
    huge.show();
    EXPECT_TRUE(room.contains(huge.frameGeometry()))
        << huge.frameGeometry().x() << "," << huge.frameGeometry().y() << " " << huge.width() << "x"
        << huge.height() << " in " << room.width() << "x" << room.height();

    auto* child = new QWidget;
    QMdiSubWindow* frame = area_.addSubWindow(child);
    frame->resize(300, 200);
    frame->move(450, 300);
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(areaRoom().contains(frame->geometry()));
    EXPECT_EQ(frame->size(), QSize(300, 200));
    qApp->removeEventFilter(&guard);
}

// A window opened from a child window of the area (by its code, or left to
// the guard) comes up over that child window, not over the area as a whole.
TEST_F(MdiAreaTest, AWindowOpenedFromAChildWindowComesUpOverIt) {
    WindowPlacementGuard guard;
    qApp->installEventFilter(&guard);
    area_.move(screenRoom().topLeft() + QPoint(10, 10));
    auto* content = new QWidget;
    QMdiSubWindow* frame = area_.addSubWindow(content);
    frame->setGeometry(300, 180, 280, 200);
    frame->show();
    QCoreApplication::processEvents();
    const QPoint childCentre = QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size()).center();
    ASSERT_GT((childCentre - area_.window()->frameGeometry().center()).manhattanLength(), 50);

    QWidget placed(content, Qt::Dialog);
    centreOver(&placed, content, QSize(120, 80));
    EXPECT_LE((placed.frameGeometry().center() - childCentre).manhattanLength(), 2);

    QWidget unplaced(content, Qt::Dialog);
    unplaced.resize(120, 80);
    unplaced.show();
    EXPECT_LE((unplaced.frameGeometry().center() - childCentre).manhattanLength(), 2);
    qApp->removeEventFilter(&guard);
}

} // namespace
