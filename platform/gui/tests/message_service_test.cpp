/*
 * Tests the two message services that the program reaches through MessageService::instance(): the
 * Qt one, which shows real boxes, file choosers and font choosers, and the scripted one, which
 * records each request and answers from queues. ScopedScriptedMessages installs the scripted
 * service for its scope and lets the Qt one come back afterwards; nested scopes share one service.
 * Tests of the Qt service pass a callback to whenModal, which receives the modal window that the
 * next call puts up and answers it, closes it or destroys its parent. A quit request ends the box
 * that is up and turns later requests into immediate empty answers.
 */
#include "gui/message_service.h"
#include "gui/scripted_message_service.h"
#include "when_modal.h"
#include "win/quit_request.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace tessarin::gui;
using tessarin::gui::testing::whenModal;
using tessarin::win::BeepSound;

namespace {

TEST(QtMessageService, EachBeepAsksForItsThemeSound) {
    QStringList asked;
    bool playable = true;
    // The sound callback records each theme sound name it is asked for and reports it as played or
    // not according to playable.
    MessageService::install(std::make_unique<QtMessageService>([&](const QString& name) {
        asked << name;
        return playable;
    }));
    const struct {
        BeepSound kind;
        const char* sound;
    } cases[] = {
        {BeepSound::Error, "dialog-error"},
        {BeepSound::Warning, "dialog-warning"},
        {BeepSound::Information, "dialog-information"},
        {BeepSound::Question, "dialog-question"},
        {BeepSound::Default, "bell"},
    };
    for (const auto& c : cases) {
        asked.clear();
        // The beep goes through the win layer's messageBeep and still reaches the installed
        // service's callback.
        tessarin::win::messageBeep(c.kind); // as the layers below ask for a sound
        EXPECT_EQ(asked, QStringList({c.sound})) << c.sound;
    }
    playable = false; // the bell rings instead; nothing else is tried
    asked.clear();
    tessarin::win::messageBeep(BeepSound::Error);
    // Even though the sound could not be played, only one name was asked for; no second sound name
    // is tried.
    EXPECT_EQ(asked, QStringList({"dialog-error"}));
    // The installed service holds references to asked and playable, which end with this test, so
    // it must not stay installed.
    MessageService::install(nullptr);
}

TEST(ThemeSound, ASoundThatCannotBePlayedIsReportedSoTheBellRings) {
    // Whether or not this machine has a sound service, the theme has no sound
    // of this name.
    EXPECT_FALSE(playThemeSound("kein-solcher-klang"));
}

TEST(QtMessageService, QuestionBoxSpeaksGerman) {
    QtMessageService service;
    QStringList texts;
    // showBox blocks in the box's own event loop, and the zero timer fires from inside that loop,
    // once the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    MessageBoxRequest request;
    request.kind = BoxKind::Question;
    request.caption = "Datensatz löschen";
    request.text = "Sind Sie sicher?";
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    EXPECT_EQ(service.showBox(request), QMessageBox::No);
    // The ampersand marks the letter that Alt presses with.
    EXPECT_EQ(texts, QStringList({"&Ja", "&Nein"}));
}

TEST(ScriptedMessages, RecordsBoxesAndAnswersWhatWasQueued) {
    ScopedScriptedMessages messages;
    QWidget window;
    // The queued answer is used by the first box that asks, the question below.
    messages->queueAnswer(QMessageBox::No);
    auto& service = MessageService::instance();
    EXPECT_EQ(service.question("Programm beenden", "Wollen Sie das Programm beenden?",
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, &window),
              QMessageBox::No);
    // No answer is left in the queue and no buttons are given, so the warning gets Ok as its only
    // button and answers it.
    EXPECT_EQ(service.warning("Start von AutoCAD", "Ich konnte AutoCAD Map nicht starten"), QMessageBox::Ok);
    service.error("Fehler", "Datei fehlt");
    service.information("Info", "Fertig");

    const auto& boxes = messages->boxes();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].kind, BoxKind::Question);
    EXPECT_EQ(boxes[0].caption, "Programm beenden");
    EXPECT_EQ(boxes[0].text, "Wollen Sie das Programm beenden?");
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(boxes[0].parent, &window);
    EXPECT_EQ(boxes[1].kind, BoxKind::Warning);
    EXPECT_EQ(boxes[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes[2].kind, BoxKind::Error);
    EXPECT_EQ(boxes[3].kind, BoxKind::Information);
    // Zero pending answers shows that the one queued No was taken, and by one box only.
    EXPECT_EQ(messages->pendingAnswers(), 0);
}

// Without a queued answer a box answers its default button; without a default, its first button.
TEST(ScriptedMessages, UnqueuedBoxesAnswerTheDefaultOrElseTheFirstButton) {
    ScopedScriptedMessages messages;
    auto& service = MessageService::instance();
    EXPECT_EQ(service.question("F", "?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
              QMessageBox::No);
    // The question's default buttons are Yes and No, and with no default Yes is answered.
    EXPECT_EQ(service.question("F", "?"), QMessageBox::Yes);
    EXPECT_EQ(service.warning("F", "!", QMessageBox::Retry | QMessageBox::Cancel), QMessageBox::Retry);
    // Cancel is written first but Ok is answered: ORed flags keep no written order.
    EXPECT_EQ(service.information("F", "i", QMessageBox::Cancel | QMessageBox::Ok), QMessageBox::Ok);
}

// The queued choices are taken in order, one per chooser call of any kind; a call with nothing
// queued answers an empty string, as a cancel does, and is recorded all the same.
TEST(ScriptedMessages, ChoosersAnswerTheQueuedPathsOrCountAsCancelled) {
    ScopedScriptedMessages messages;
    auto& service = MessageService::instance();
    messages->queueChoice("/tmp/a.dbf");
    messages->queueChoice(QStringList{"/tmp/a.dwg", "/tmp/b.dwg"});
    messages->queueChoice("/tmp/neu.xlsx");
    messages->queueChoice("/tmp/PLAN");
    EXPECT_EQ(service.openFileName("Datei öffnen", "/tmp", "dBASE-Dateien (*.dbf)"), "/tmp/a.dbf");
    EXPECT_EQ(service.openFileNames("Zeichnungen"), QStringList({"/tmp/a.dwg", "/tmp/b.dwg"}));
    // The second argument is recorded as the chooser's start (see choosers[2]), but the answer is
    // the queued path.
    EXPECT_EQ(service.saveFileName("Speichern unter", "neu.xlsx"), "/tmp/neu.xlsx");
    EXPECT_EQ(service.existingFolder("Verzeichnis wählen", "/tmp"), "/tmp/PLAN");
    EXPECT_EQ(service.openFileName("Noch einmal"), "");

    const auto& choosers = messages->choosers();
    ASSERT_EQ(choosers.size(), 5);
    EXPECT_EQ(choosers[0].kind, ChooserKind::OpenFile);
    EXPECT_EQ(choosers[0].caption, "Datei öffnen");
    EXPECT_EQ(choosers[0].start, "/tmp");
    EXPECT_EQ(choosers[0].filter, "dBASE-Dateien (*.dbf)");
    EXPECT_EQ(choosers[1].kind, ChooserKind::OpenFiles);
    EXPECT_EQ(choosers[2].kind, ChooserKind::SaveFile);
    EXPECT_EQ(choosers[2].start, "neu.xlsx");
    EXPECT_EQ(choosers[3].kind, ChooserKind::Folder);
}

// A beep asked for through MessageService and one through the win layer are recorded in the order
// they came.
TEST(ScriptedMessages, HearsTheSoundsOfEveryLayer) {
    ScopedScriptedMessages messages;
    MessageService::instance().beep(BeepSound::Error);
    tessarin::win::messageBeep(BeepSound::Warning);
    EXPECT_EQ(messages->beeps(), QList<BeepSound>({BeepSound::Error, BeepSound::Warning}));
}

TEST(ScriptedMessages, TheRealServiceComesBackAfterwards) {
    {
        ScopedScriptedMessages messages;
        EXPECT_NE(dynamic_cast<ScriptedMessageService*>(&MessageService::instance()), nullptr);
    }
    EXPECT_NE(dynamic_cast<QtMessageService*>(&MessageService::instance()), nullptr);
}

// A fixture's scope and a helper fixture's scope inside it: both record into
// one service, which stays installed until the outer scope ends.
TEST(ScriptedMessages, NestedScopesShareOneService) {
    {
        ScopedScriptedMessages outer;
        {
            ScopedScriptedMessages inner;
            // The inner scope hands out the same service object as the outer one.
            EXPECT_EQ(&*inner, &*outer);
            MessageService::instance().information(QStringLiteral("Titel"), QStringLiteral("Innen"));
        }
        // The inner scope's end does not uninstall the service, because the outer scope still
        // holds it.
        EXPECT_EQ(&MessageService::instance(), &*outer);
        MessageService::instance().information(QStringLiteral("Titel"), QStringLiteral("Außen"));
        ASSERT_EQ(outer->boxes().size(), 2);
        // The box shown inside the inner scope is the first of the outer's two records.
        EXPECT_EQ(outer->boxes().first().text, QStringLiteral("Innen"));
    }
    EXPECT_NE(dynamic_cast<QtMessageService*>(&MessageService::instance()), nullptr);
}

// Where a box opens: the window it belongs to and its frame on the screen.
struct BoxPlace {
    QWidget* owner = nullptr;
    QRect frame;
};

// Shows an information box with `text` for `parent` (none: the box is asked
// for without a window), answers it and tells where it opened.
BoxPlace placeOfBox(QtMessageService& service, const QString& text, QWidget* parent = nullptr) {
    // The callback records the box's parent and frame before clicking Ok, so information() returns
    // and place is filled in.
    BoxPlace place;
    whenModal([&place](QWidget* modal) {
        place.owner = modal->parentWidget();
        place.frame = modal->frameGeometry();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    service.information(QStringLiteral("Hinweis"), text, QMessageBox::Ok, QMessageBox::NoButton, parent);
    return place;
}

TEST(QtMessages, ShowsABoxAndAnswersTheClickedButton) {
    QtMessageService service;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QPushButton* defaultButton = nullptr;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultButton = box->defaultButton();
        // The default button given as the fourth argument becomes the box's default button.
        EXPECT_EQ(defaultButton, box->button(QMessageBox::No));
        // Clicking Cancel, not the default, shows that the answer is the clicked button.
        box->button(QMessageBox::Cancel)->click();
    });
    const auto answer = service.question(
        "Frage", "Speichern?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    EXPECT_EQ(answer, QMessageBox::Cancel);
    EXPECT_EQ(caption, "Frage");
    EXPECT_EQ(text, "Speichern?");
    EXPECT_EQ(icon, QMessageBox::Question);
}

// A box with a short text is still as wide as its caption needs, so that
// the window manager does not cut it ("Flächenbilanz…hema löschen").
TEST(QtMessages, ABoxIsWideEnoughForItsCaption) {
    QtMessageService service;
    const QString caption = QStringLiteral("Flächenbilanzschema löschen");
    int width = 0;
    whenModal([&width](QWidget* modal) {
        width = modal->width();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
    });
    service.question(caption, "Ja?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // captionWidth is more than 100 pixels wider than the caption's own advance in the application
    // font, and the box is at least that wide.
    EXPECT_GE(width, captionWidth(caption));
    EXPECT_GT(captionWidth(caption), QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}

// A box asked for without a window, as the start's boxes are, opens centred
// over the program's one visible window (the welcome window), not by a
// hidden window that had the focus before.
TEST(QtMessages, ABoxWithoutAWindowOpensOverTheOneThatIsShown) {
    QtMessageService service;
    QWidget hidden;
    hidden.setGeometry(0, 0, 640, 480);
    hidden.show();
    hidden.activateWindow();
    // Lets the show and the activation take effect before the window is hidden again.
    QCoreApplication::processEvents();
    hidden.hide();
    QWidget welcome;
    // A window that takes no focus cannot become the active window, so the box has to find it as
    // the one window shown.
    welcome.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    welcome.setGeometry(150, 200, 600, 300);
    welcome.show();
    QCoreApplication::processEvents();
    const BoxPlace place = placeOfBox(service, QStringLiteral("Ich erstelle jetzt ..."));
    EXPECT_EQ(place.owner, &welcome);
    // A difference of up to 4 pixels between the centres, counted as x plus y, is allowed.
    EXPECT_LE((place.frame.center() - welcome.frameGeometry().center()).manhattanLength(), 4);
}

// Of two windows that the user sees, a box asked for without a window
// belongs to the active one and opens centred over it.
TEST(QtMessages, ABoxWithoutAWindowOpensOverTheActiveOfTwoThatAreShown) {
    QtMessageService service;
    QWidget left;
    left.setGeometry(20, 40, 360, 240);
    QWidget right;
    right.setGeometry(420, 320, 360, 240);
    left.show();
    right.show();
    // Activating right first and then left changes the active window on each pass.
    for (QWidget* active : {&right, &left}) {
        SCOPED_TRACE(active == &left ? "left" : "right");
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        const BoxPlace place = placeOfBox(service, QStringLiteral("NORD nicht gefunden!"));
        EXPECT_EQ(place.owner, active);
        EXPECT_LE((place.frame.center() - active->frameGeometry().center()).manhattanLength(), 4);
    }
}

// A box whose long text wraps only as it is shown, where it grows taller,
// opens centred by the size it then has over the window it belongs to: a
// window of its own, or a window in the main window's area, over which Qt
// alone would not centre it (it centres over the main window).
TEST(QtMessages, ABoxThatGrowsAsItIsShownOpensCentredOverItsWindow) {
    // Three long lines wrap when the box is shown, so the box's final height is only known then.
    QtMessageService service;
    QWidget alone;
    alone.setGeometry(100, 80, 600, 440);
    QMainWindow main;
    main.setGeometry(0, 0, 780, 580);
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* project = new QWidget;
    QMdiSubWindow* frame = area->addSubWindow(project);
    frame->setGeometry(10, 10, 420, 300);
    QStringList lines;
    for (int line = 1; line <= 3; ++line) {
        lines << QStringLiteral("Die Tabelle ZEICHN.DBF ist in Zeile %1 beschädigt und wird neu aufgebaut, "
                                "was einige Zeit in Anspruch nehmen kann.")
                     .arg(line);
    }
    // The window shown, the box's owner and the window it opens over.
    const struct {
        const char* what;
        QWidget* shown;
        QWidget* owner;
        QWidget* over;
    } cases[] = {{"alone", &alone, &alone, &alone}, {"in the area", &main, project, frame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.shown->show();
        QCoreApplication::processEvents();
        // A subwindow is not a window, so it has no frame geometry of its own on the screen; its
        // global rectangle is mapped from its top left corner and its size.
        const QRect over = c.over->isWindow() ? c.over->frameGeometry()
                                              : QRect(c.over->mapToGlobal(QPoint(0, 0)), c.over->size());
        const QRect box = placeOfBox(service, lines.join(u'\n'), c.owner).frame;
        EXPECT_LE((box.center() - over.center()).manhattanLength(), 4)
            << box.width() << "x" << box.height() << " at " << box.x() << "," << box.y();
        // Hidden again, so that in the next case only that case's window is shown.
        c.shown->hide();
    }
}

TEST(QtMessages, AChooserThatIsCancelledAnswersNothing) {
    QtMessageService service;
    whenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Rejecting the folder chooser is a cancel, and the answer is an empty string.
        dialog->reject();
    });
    EXPECT_EQ(service.existingFolder("Verzeichnis wählen", "/tmp"), "");
}

TEST(QtMessages, AParentDestroyedWhileTheBoxIsOpenTakesTheBoxAlong) {
    QtMessageService service;
    auto* window = new QWidget;
    // The parent is deleted while the warning is up; the box goes with it and the call answers
    // NoButton instead of the default Ok.
    whenModal([window](QWidget*) { delete window; });
    EXPECT_EQ(service.warning("Achtung", "Fenster geht zu", QMessageBox::Ok, QMessageBox::Ok, window),
              QMessageBox::NoButton);
}

TEST(QtMessages, AChooserWhoseParentIsDestroyedAnswersNothing) {
    QtMessageService service;
    auto* window = new QWidget;
    whenModal([window](QWidget*) { delete window; });
    EXPECT_EQ(service.openFileName("Datei öffnen", "/tmp", {}, window), "");
}

// The save chooser asks before replacing a file unless its caller asks
// that itself; the other choosers never ask.
TEST(QtMessages, ASaveChooserAsksBeforeReplacingUnlessTheCallerDoes) {
    QtMessageService service;
    for (const bool confirm : {true, false}) {
        // asks starts as the opposite of the expected value, so the check below fails if the
        // callback never ran.
        bool asks = !confirm;
        whenModal([&asks](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            asks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
        // The fields in order are kind, caption, start, filter and parent.
        ChooserRequest request{ChooserKind::SaveFile,
                               QStringLiteral("Speichern unter"),
                               QStringLiteral("/tmp/neu.xlsx"),
                               {},
                               nullptr};
        request.confirmOverwrite = confirm;
        // The dialog was rejected, so the choice is empty whichever way overwriting is confirmed.
        EXPECT_TRUE(service.showChooser(request).isEmpty());
        EXPECT_EQ(asks, confirm);
    }
}

TEST(QtMessages, AChooserAnswersTheAcceptedChoice) {
    QtMessageService service;
    QTemporaryDir dir;
    whenModal([&dir](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // saveFileName opens the file dialog in save mode.
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectFile(dir.filePath("neu.xlsx"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(service.saveFileName("Speichern unter", dir.filePath("neu.xlsx"), "Excel (*.xlsx)"),
              dir.filePath("neu.xlsx"));
}

} // namespace

// Accepting answers the initial font unchanged, here its size 11; rejecting answers no font at
// all.
TEST(QtMessages, TheFontChooserAnswersTheChosenFontOrNothing) {
    QtMessageService service;
    const QFont initial(QStringLiteral("DejaVu Sans"), 11);
    QString caption;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        dialog->accept();
    });
    // The third argument becomes the dialog's window title.
    const std::optional<QFont> chosen = service.chooseFont(initial, nullptr, "Schrift");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->pointSize(), 11);
    EXPECT_EQ(caption, "Schrift");

    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(service.chooseFont(initial));
}

TEST(ScriptedMessages, TheFontChooserAnswersTheQueuedFontOrCountsAsCancelled) {
    ScopedScriptedMessages messages;
    const QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    messages->queueFont(chosen);
    EXPECT_EQ(MessageService::instance().chooseFont(QFont()), chosen);
    // The queued font was used by the first call; the second finds the queue empty and counts as
    // cancelled, though both calls are recorded.
    EXPECT_FALSE(MessageService::instance().chooseFont(QFont()));
    EXPECT_EQ(messages->fontChoosers().size(), 2);
}

// A quit request closes the box that is up unanswered, and no box, chooser
// or font chooser is shown after it.
TEST(QtMessages, AQuitRequestClosesTheBoxThatIsUpAndShowsNoOther) {
    QtMessageService service;
    bool wasUp = false;
    whenModal([&wasUp](QWidget*) {
        wasUp = true;
        // The quit is requested from inside the box's event loop, while the box is up.
        tessarin::win::QuitRequest::request();
    });
    MessageBoxRequest request;
    request.caption = QStringLiteral("AutoCAD Support-Pfad");
    request.text = QStringLiteral("Der eingestellte AutoCAD-Supportpfad muß erweitert werden!");
    EXPECT_EQ(service.showBox(request), QMessageBox::NoButton);
    EXPECT_TRUE(wasUp);
    // No modal window is left, so the box was closed, not just left behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Nothing is put up any more, so nothing could be answered: the calls return by themselves.
    EXPECT_EQ(service.showBox(request), QMessageBox::NoButton);
    EXPECT_TRUE(
        service.showChooser({ChooserKind::Folder, QStringLiteral("Ordner"), {}, {}, nullptr}).isEmpty());
    EXPECT_FALSE(service.chooseFont(QFont()));
}

TEST(ScriptedMessages, AnActionRunsWhileTheBoxIsUpAndAQuitLeavesItUnanswered) {
    ScopedScriptedMessages messages;
    auto& service = MessageService::instance();
    QStringList order;
    // whileShown ties an action to a box's caption; the action runs while that box is up, before
    // the call returns.
    messages->whileShown(QStringLiteral("Linientyp-Informationen"), [&order] { order << "während"; });
    messages->whileShown(QStringLiteral("Start von AutoCAD"), [] { tessarin::win::QuitRequest::request(); });
    EXPECT_EQ(
        service.information(QStringLiteral("Linientyp-Informationen"), QStringLiteral("Ich erstelle...")),
        QMessageBox::Ok);
    order << "danach";
    // The action ran before the call returned.
    EXPECT_EQ(order, QStringList({"während", "danach"}));
    // The quit requested while this warning is up leaves it unanswered, NoButton instead of its
    // Ok.
    EXPECT_EQ(service.warning(QStringLiteral("Start von AutoCAD"), QStringLiteral("Ich konnte...")),
              QMessageBox::NoButton);
    EXPECT_EQ(service.information(QStringLiteral("Später"), QStringLiteral("nie gezeigt")),
              QMessageBox::NoButton);
    // The box asked for after the quit is not recorded, so only the first two count.
    EXPECT_EQ(messages->boxes().size(), 2);
}
