// The designation editor among the main window's child windows, in the
// base's fake main window: the keys in its tree, and its "Beenden" closing it
// through its save question.
#include "editor_fixture.h"
#include "fake_main_window.h"
#include "gui/window_placement.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// The base's fake main window as the editor's owner, with child windows.
using EditorMainWindow = EditorOwnerOf<base::testing::FakeMainWindow>;

class EditorInMainWindowTest : public EditorTest {
protected:
    // A main window holding the editor's catalogue service, and its progress
    // bar in its status bar, where the bar is shown without a window of its
    // own that would take the activation from the main window.
    std::unique_ptr<EditorMainWindow> makeMainWindow() {
        auto window = std::make_unique<EditorMainWindow>();
        window->bar = new QProgressBar;
        window->statusBar()->addPermanentWidget(window->bar);
        window->bar->hide();
        window->service = &dde;
        return window;
    }
    // A main window in front and taking the keys, large enough to show the
    // editor whole; nullptr when the window system did not activate it.
    std::unique_ptr<EditorMainWindow> activeMainWindow() {
        std::unique_ptr<EditorMainWindow> window = makeMainWindow();
        window->resize(1600, 960);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get()) ? std::move(window) : nullptr;
    }
    // The editor among the main window's child windows, as the main
    // window's command opens it.
    static WDTAOBJVERW* openIn(EditorMainWindow& window) {
        auto* opened = new WDTAOBJVERW(&window);
        gui::showInArea(window.MdiArea(), opened);
        return opened;
    }
};

// The editor's "Beenden" closes the editor through its save question: Ja
// saves, Nein discards, Abbrechen keeps the editor running on the record,
// the change on screen and the table as it was.
TEST_F(EditorInMainWindowTest, ClosingWithAChangeAsksAndDoesAsAnswered) {
    for (const ClosingCase& c : closingCases()) {
        SCOPED_TRACE(std::string("Beenden, ") + c.name);
        remakeSmallCatalogue();
        const std::unique_ptr<EditorMainWindow> window = makeMainWindow();
        window->show();
        QPointer<WDTAOBJVERW> opened = openIn(*window);
        changeName(*opened, c.answer);

        opened->PBABBRUCH();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        expectClosedAsAnswered(opened, c);
        EXPECT_EQ(window->MdiArea()->subWindowList().isEmpty(), c.closes);
        EXPECT_TRUE(window->isVisible());
    }
}

// "Beenden" clicked with the cursor still in a designation the catalogue
// cannot store, whether it was refused once already or not yet: the click
// closes through the save question first, without a refusal before it (a
// real box would take the click); Ja then tells the refusal and keeps the
// editor on the text as typed, and nothing is written.
TEST_F(EditorInMainWindowTest, BeendenFromARefusedFieldAsksBeforeItTellsTheRefusal) {
    const QString typed = QStringLiteral("Łaka am Wasser");
    const auto captions = [this] {
        QStringList all;
        for (const gui::MessageBoxRequest& box : messages->boxes()) {
            all << box.caption;
        }
        return all;
    };
    for (const bool refusedBefore : {false, true}) {
        SCOPED_TRACE(refusedBefore ? "refused before" : "not yet refused");
        remakeSmallCatalogue();
        messages->clear();
        const std::unique_ptr<EditorMainWindow> window = activeMainWindow();
        ASSERT_NE(window, nullptr);
        QPointer<WDTAOBJVERW> opened = openIn(*window);
        opened->selectCode(QStringLiteral("01101"));
        QLineEdit* name = opened->nameEdit();
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, 5000));
        name->selectAll();
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, typed.left(1), Qt::NoModifier);
        QTest::keyClicks(name, typed.mid(1));
        if (refusedBefore) {
            QTest::keyClick(name, Qt::Key_Tab);
            ASSERT_EQ(captions(), QStringList{QStringLiteral("Eingabe")});
            name->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, 5000));
            QCoreApplication::processEvents();
            messages->clear();
        }

        messages->queueAnswer(QMessageBox::Yes);
        QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("PBABBRUCH")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(captions(), (QStringList{QStringLiteral("Objektverwaltung"), QStringLiteral("Eingabe")}));
        ASSERT_FALSE(opened.isNull());
        EXPECT_EQ(name->text(), typed);
        catalogue::dbObjVerw table;
        ASSERT_TRUE(table.Seek(QStringLiteral("01101")));
        EXPECT_EQ(table.FieldGetTrim("TYPUS").toString(), QStringLiteral("Reines Wohngebiet"));
    }
}

// The editor opens with the keys in the tree on the current record; going
// round its controls with Tab neither moves the record nor empties its
// fields (the tree's root has no record).
TEST_F(EditorInMainWindowTest, TheKeysStartInTheTreeOnTheCurrentRecordAndTabKeepsIt) {
    makeSmallCatalogue();
    const std::unique_ptr<EditorMainWindow> window = activeMainWindow();
    ASSERT_NE(window, nullptr);
    WDTAOBJVERW* opened = openIn(*window);
    const auto focusName = [] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
    };
    ASSERT_TRUE(QTest::qWaitFor([opened] { return opened->Tree()->hasFocus(); }, 5000)) << focusName();
    EXPECT_EQ(DesignationTree::nameOf(opened->Tree()->currentIndex()), QStringLiteral("01000"));
    for (int press = 1; press <= 60; ++press) {
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "after Tab " << press - 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(opened->SERVER()->FieldGetTrim("CODE_NR").toString().trimmed(), QStringLiteral("01000"))
            << "Tab " << press << " into " << focusName();
        ASSERT_EQ(opened->codeEdit()->text().trimmed(), QStringLiteral("01000")) << "Tab " << press;
        ASSERT_EQ(opened->nameEdit()->text().trimmed(), QStringLiteral("Art der baulichen Nutzung"))
            << "Tab " << press << " into " << focusName();
    }
}

} // namespace

} // namespace tessarin::editor
