// Controls bound to a real table by their names: what they show, what an edit
// does to the record buffer, and the refresh when the server moves.
#include "binding/field_binding.h"
#include "binding/field_format.h"
#include "gui/scripted_message_service.h"
#include "support/table_letters.h"
#include "table_fixture.h"
#include "win/date_format.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

using tessarin::harrowin::MyServer;
using namespace tessarin::binding;
using tessarin::gui::BoxKind;
using tessarin::gui::ScopedScriptedMessages;
using namespace tessarin::binding::testing;

namespace {

class FieldBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = writePeople(dir_.path(), threePeople());
        ASSERT_FALSE(file_.isEmpty());
        for (const char* name : {"NAME", "BETRAG", "DATUM", "NOTIZ"}) {
            auto* edit = name == QByteArray("NOTIZ") ? static_cast<QWidget*>(new QPlainTextEdit(&form_))
                                                     : static_cast<QWidget*>(new QLineEdit(&form_));
            edit->setObjectName(QString::fromLatin1(name));
        }
        auto* aktiv = new QCheckBox(&form_);
        aktiv->setObjectName("aktiv"); // names compare without regard to case
        auto* label = new QLabel("Name:", &form_);
        label->setObjectName("NAME_LABEL");
        auto* stranger = new QLineEdit(&form_);
        stranger->setObjectName("KEINFELD");
        stranger->setText("bleibt");
    }

    QLineEdit* edit(const char* name) { return form_.findChild<QLineEdit*>(name); }
    QCheckBox* box() { return form_.findChild<QCheckBox*>("aktiv"); }
    QPlainTextEdit* memo() { return form_.findChild<QPlainTextEdit*>("NOTIZ"); }

    void type(QLineEdit* e, const QString& text) {
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }
    // Types into the memo as the keys do (its undo history grows) and leaves it.
    void typeNote(const QString& text) {
        memo()->selectAll();
        memo()->insertPlainText(text);
        leave(memo());
    }
    static void leave(QWidget* control) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(control, &out);
    }

    QTemporaryDir dir_;
    QString file_;
    QWidget form_;
};

TEST_F(FieldBindingTest, BoundFormShowsTheRecord) {
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    EXPECT_EQ(binding.controls().size(), 5);
    EXPECT_EQ(edit("NAME")->text(), "Maier");
    EXPECT_EQ(edit("BETRAG")->text(), "12.50");
    EXPECT_EQ(edit("DATUM")->text(), "24.12.2026");
    EXPECT_TRUE(box()->isChecked());
    EXPECT_EQ(memo()->toPlainText(), "erste Zeile\nzweite Zeile");
    EXPECT_EQ(edit("KEINFELD")->text(), "bleibt");

    ASSERT_TRUE(server.GoTo(3));
    EXPECT_EQ(edit("NAME")->text(), "Müller");
    EXPECT_EQ(edit("DATUM")->text(), "") << "the empty date";
    EXPECT_EQ(edit("BETRAG")->text(), "0.25");
    EXPECT_FALSE(server.Changed()) << "showing a record changes nothing";
}

TEST_F(FieldBindingTest, EditMarksTheBufferChangedAndIsSavedThroughIt) {
    {
        MyServer server(file_);
        FieldBinding binding(&form_, &server);
        type(edit("NAME"), "Schulz");
        EXPECT_TRUE(server.Changed());
        type(edit("BETRAG"), "3,5");
        type(edit("DATUM"), "1.2.2027");
        box()->setChecked(false);
        typeNote("neu");
        EXPECT_EQ(edit("BETRAG")->text(), "3,5") << "the control being edited is left alone";

        MyServer other(file_);
        EXPECT_EQ(trimmedText(other.FieldGet("NAME")), "Maier") << "still only in the buffer";
        ASSERT_TRUE(server.SaveRecord());
    }
    MyServer reader(file_);
    EXPECT_EQ(trimmedText(reader.FieldGet("NAME")), "Schulz");
    EXPECT_DOUBLE_EQ(reader.FieldGet("BETRAG").toDouble(), 3.5);
    EXPECT_EQ(reader.FieldGet("DATUM").toDate(), QDate(2027, 2, 1));
    EXPECT_FALSE(reader.FieldGet("AKTIV").toBool());
    EXPECT_EQ(reader.FieldGet("NOTIZ").toString(), "neu");
}

TEST_F(FieldBindingTest, LeavingAnUntouchedControlChangesNothing) {
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    emit edit("BETRAG")->editingFinished();
    type(edit("DATUM"), "24.12.2026");
    EXPECT_FALSE(server.Changed());
}

// A value the field cannot take is refused with a box and stays in its
// control as typed, to be corrected; the buffer keeps the record's value.
TEST_F(FieldBindingTest, ValueTheFieldCannotHoldIsRefusedWithAMessage) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    const struct {
        const char* control;
        const char* text;
    } cases[] = {
        {"BETRAG", "zwölf"},
        {"BETRAG", "123456789"}, // wider than the field
        {"DATUM", "31.02.2026"},
    };
    for (const auto& c : cases) {
        type(edit(c.control), c.text);
        EXPECT_EQ(edit(c.control)->text(), c.text);
        EXPECT_TRUE(binding.hasPendingEdit(QString::fromLatin1(c.control))) << c.text;
    }
    EXPECT_FALSE(server.Changed());
    ASSERT_EQ(messages->boxes().size(), 3);
    EXPECT_EQ(messages->boxes().first().caption, "Eingabe");
    EXPECT_EQ(messages->boxes().first().kind, BoxKind::Warning);
}

// The table holds Windows-1252: a text holding a character it cannot store
// is refused when it is entered, the box naming the character; the control
// keeps what was typed, and the buffer stays as it was.
TEST_F(FieldBindingTest, TextTheTableCannotStoreIsRefusedNamingTheCharacter) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        SCOPED_TRACE(c.text);
        const auto refusal = [&c](const char* field) {
            return QString::fromStdString(
                tessarin::testing::refusalOf(std::string("Der Wert für das Feld ") + field, c));
        };
        messages->clear();
        type(edit("NAME"), QString::fromUtf8(c.text));
        typeNote(QStringLiteral("erste Zeile\n") + QString::fromUtf8(c.text));
        EXPECT_EQ(edit("NAME")->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(memo()->toPlainText(), QStringLiteral("erste Zeile\n") + QString::fromUtf8(c.text));
        ASSERT_EQ(messages->boxes().size(), 2);
        EXPECT_EQ(messages->boxes().at(0).caption, "Eingabe");
        EXPECT_EQ(messages->boxes().at(0).text, refusal("NAME"));
        EXPECT_EQ(messages->boxes().at(1).text, refusal("NOTIZ"));
        EXPECT_FALSE(server.Changed());
    }
    messages->clear();
    type(edit("NAME"), QStringLiteral("Café €"));
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(trimmedText(server.FieldGet("NAME")), QStringLiteral("Café €"));
}

// A field holds a fixed number of characters: a line edit takes no more,
// counted composed, typed or pasted, so what it shows is what is stored; a
// paste that does not fit, or a longer text from another kind of control,
// is refused with a box naming the limit, and nothing of it is written.
// Nothing is cut to fit.
TEST_F(FieldBindingTest, ATextLongerThanItsFieldIsNeverCutToFit) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    QLineEdit* name = edit("NAME");
    // Ten letters, two of them typed with a combining mark: twelve UTF-16
    // units that fit the ten of the field once composed.
    name->clear();
    name->insert(QStringLiteral("Ku\u0308hne Lo\u0308we")); // as a paste or typing inserts
    emit name->textEdited(name->text());
    emit name->editingFinished();
    EXPECT_EQ(name->text(), QStringLiteral("Kühne Löwe"));
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(trimmedText(server.FieldGet("NAME")), name->text());

    name->selectAll();
    name->insert(QStringLiteral("Oberhausener Straße"));
    QCoreApplication::processEvents(); // the refusal is told from the event loop
    EXPECT_EQ(name->text(), QStringLiteral("Kühne Löwe")) << "a paste that does not fit is not taken";
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, "Eingabe");
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Der Wert für das Feld NAME ist 19 Zeichen lang; das Feld fasst höchstens 10 "
                             "Zeichen."));
    // A key typed into a full line does nothing, as in any full field.
    messages->clear();
    name->end(false);
    name->insert(QStringLiteral("x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("Kühne Löwe"));
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(edit("BETRAG")->maxLength(), 32767) << "numbers are checked as numbers";

    QWidget other;
    auto* lines = new QPlainTextEdit(&other);
    lines->setObjectName(QStringLiteral("NAME"));
    FieldBinding linesBinding(&other, &server);
    ASSERT_TRUE(server.Refresh());
    messages->clear();
    lines->setPlainText(QStringLiteral("Oberhausener Straße"));
    EXPECT_FALSE(linesBinding.flush());
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, "Eingabe");
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Der Wert für das Feld NAME ist 19 Zeichen lang; das Feld fasst höchstens 10 "
                             "Zeichen."));
    EXPECT_FALSE(server.Changed());
    EXPECT_EQ(trimmedText(server.FieldGet("NAME")), QStringLiteral("Maier"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("Oberhausener Straße")) << "kept as typed";
}

// Several lines typed with one letter the table cannot hold: the text stays
// as typed, with its undo history, and pending through whatever shows the
// record again, until it is corrected, dropped, or the record is left. Each
// action of the user that meets the refusal hears of it once.
TEST_F(FieldBindingTest, ARefusedTextStaysAsTypedUntilItIsCorrected) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    const QString typed = QStringLiteral("Erste Zeile\nzweite mit Ł\ndritte Zeile");

    typeNote(typed);
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(memo()->toPlainText(), typed);
    EXPECT_TRUE(memo()->document()->isUndoAvailable()) << "the typing can be undone";
    EXPECT_TRUE(binding.hasPendingEdits());

    // The same action saving once more is not told twice, nor written.
    EXPECT_FALSE(binding.flush());
    EXPECT_EQ(messages->boxes().size(), 1);
    // The next action is told again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(binding.flush());
    EXPECT_EQ(messages->boxes().size(), 2);

    binding.refresh();
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Maierhofer")));
    EXPECT_EQ(memo()->toPlainText(), typed);
    EXPECT_EQ(edit("NAME")->text(), "Maierhofer");
    EXPECT_EQ(trimmedText(server.FieldGet("NOTIZ")), "erste Zeile\nzweite Zeile");

    // Corrected, it is taken without a word.
    QCoreApplication::processEvents();
    memo()->undo();
    typeNote(QStringLiteral("Erste Zeile\nzweite mit L\ndritte Zeile"));
    EXPECT_EQ(messages->boxes().size(), 2);
    EXPECT_FALSE(binding.hasPendingEdits());
    EXPECT_EQ(server.FieldGet("NOTIZ").toString(), "Erste Zeile\nzweite mit L\ndritte Zeile");

    // Dropped, or the record left, the control shows the record.
    typeNote(typed);
    binding.dropPendingEdits({QStringLiteral("notiz")});
    EXPECT_EQ(memo()->toPlainText(), "Erste Zeile\nzweite mit L\ndritte Zeile");
    EXPECT_FALSE(binding.hasPendingEdits());
    typeNote(typed);
    ASSERT_TRUE(server.SaveRecord());
    ASSERT_TRUE(server.GoTo(3));
    EXPECT_EQ(memo()->toPlainText(), "Ä");
    EXPECT_FALSE(binding.hasPendingEdits());
}

// The box names a field as the window shows it: by the label that is the
// control's buddy, by the title of a group that holds no other field, and by
// the field's name where the window shows no words of its own for it. The
// box belongs to the control, so that closing it goes back to its window.
TEST_F(FieldBindingTest, ARefusalNamesTheFieldByTheLabelTheWindowShows) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    QWidget window;
    auto* name = new QLineEdit(&window);
    name->setObjectName(QStringLiteral("NAME"));
    (new QLabel(QStringLiteral("&Name des Planers:"), &window))->setBuddy(name);
    auto* noteGroup = new QGroupBox(QStringLiteral("N&otiz"), &window);
    auto* note = new QPlainTextEdit(noteGroup);
    note->setObjectName(QStringLiteral("NOTIZ"));
    new QCheckBox(QStringLiteral("Vorschau"), noteGroup);
    auto* valueGroup = new QGroupBox(QStringLiteral("Werte"), &window);
    auto* amount = new QLineEdit(valueGroup);
    amount->setObjectName(QStringLiteral("BETRAG"));
    new QLineEdit(valueGroup);
    FieldBinding binding(&window, &server);
    const tessarin::testing::UnstorableText& c = tessarin::testing::kUnstorableTexts[0];
    const struct {
        QWidget* control;
        QString text;
        QString told;
    } cases[] = {
        {name, QString::fromUtf8(c.text),
         QString::fromStdString(tessarin::testing::refusalOf("Der Wert für das Feld „Name des Planers“", c))},
        {note, QString::fromUtf8(c.text),
         QString::fromStdString(tessarin::testing::refusalOf("Der Wert für das Feld „Notiz“", c))},
        {amount, QStringLiteral("zwölf"), QStringLiteral("Der Wert „zwölf“ passt nicht in das Feld BETRAG.")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.told.toStdString());
        messages->clear();
        if (auto* edit = qobject_cast<QLineEdit*>(each.control)) {
            type(edit, each.text);
        } else {
            note->setPlainText(each.text);
            leave(note);
        }
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().text, each.told);
        EXPECT_EQ(messages->boxes().first().parent, each.control);
    }
}

// A refused text the user was told of is not told again when its control is
// merely left once more (with a real box the click that left it would be
// lost); a save tells it, and so does leaving it with another refused text.
TEST_F(FieldBindingTest, LeavingARefusedTextUnchangedDoesNotTellItAgain) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    typeNote(QStringLiteral("mit Ł"));
    ASSERT_EQ(messages->boxes().size(), 1);

    QCoreApplication::processEvents();
    leave(memo());
    EXPECT_EQ(messages->boxes().size(), 1);
    EXPECT_TRUE(binding.hasPendingEdit(QStringLiteral("NOTIZ")));
    EXPECT_FALSE(binding.flush());
    EXPECT_EQ(messages->boxes().size(), 2);

    QCoreApplication::processEvents();
    typeNote(QStringLiteral("mit Ł und Ω"));
    EXPECT_EQ(messages->boxes().size(), 3);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("mit Ł und Ω"));
    EXPECT_FALSE(server.Changed());
}

// A box opened over the window (the question on closing it) takes the keys
// from a control without the user leaving it: the typed text stays pending,
// unwritten and untold, so that the box's answer decides about it and no
// refusal opens over the question; leaving the control afterwards tells it.
TEST_F(FieldBindingTest, ABoxOpenedOverTheWindowDoesNotLeaveTheControl) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    memo()->selectAll();
    memo()->insertPlainText(QStringLiteral("mit Ł"));
    edit("NAME")->setText(QStringLiteral("Łukasz"));
    emit edit("NAME")->textEdited(edit("NAME")->text());

    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    for (QWidget* control : {static_cast<QWidget*>(memo()), static_cast<QWidget*>(edit("NAME"))}) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(control, &out);
        if (auto* line = qobject_cast<QLineEdit*>(control)) {
            emit line->editingFinished(); // as a line edit says on losing the keys
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_TRUE(binding.hasPendingEdit(QStringLiteral("NOTIZ")));
    EXPECT_TRUE(binding.hasPendingEdit(QStringLiteral("NAME")));
    question.hide();

    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(memo(), &in);
    leave(memo());
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("mit Ł"));
    EXPECT_FALSE(server.Changed());
}

// A value the program puts into a field replaces the refused text of its
// control: the control shows the value, and nothing is pending any more.
TEST_F(FieldBindingTest, AValueTheProgramPutsReplacesARefusedText) {
    ScopedScriptedMessages messages;
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    typeNote(QStringLiteral("mit Ł"));
    type(edit("NAME"), QStringLiteral("Łukasz"));
    ASSERT_TRUE(binding.hasPendingEdit(QStringLiteral("NOTIZ")));

    ASSERT_TRUE(server.FieldPut("NOTIZ", QStringLiteral("vom Programm")));
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("vom Programm"));
    EXPECT_FALSE(binding.hasPendingEdit(QStringLiteral("NOTIZ")));
    EXPECT_EQ(edit("NAME")->text(), QStringLiteral("Łukasz")) << "another field's text stays";
    EXPECT_TRUE(binding.hasPendingEdit(QStringLiteral("NAME")));
}

TEST_F(FieldBindingTest, ReadOnlyTableKeepsItsValueAndSaysWhy) {
    ScopedScriptedMessages messages;
    MyServer server(file_, true, true);
    FieldBinding binding(&form_, &server);
    type(edit("NAME"), "Schulz");
    EXPECT_EQ(edit("NAME")->text(), "Maier");
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().text,
              "Die Tabelle ist nur zum Lesen geöffnet; das Feld NAME bleibt unverändert.");
}

TEST_F(FieldBindingTest, WriteFromElsewhereRefreshesTheControlsAndUnlinkStopsIt) {
    MyServer server(file_);
    FieldBinding binding(&form_, &server);
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Weber")));
    EXPECT_EQ(edit("NAME")->text(), "Weber");
    binding.unlink();
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Koch")));
    EXPECT_EQ(edit("NAME")->text(), "Weber");
}

TEST(FieldFormat, TextsOfTheFieldTypes) {
    EXPECT_EQ(templateDecimals("999.99"), 2);
    EXPECT_EQ(templateDecimals("9999"), -1);
    EXPECT_EQ(displayText(3.14159, "N", 5, "999.99"), "3.14");
    EXPECT_EQ(displayText(3.0, "N", 0), "3");
    EXPECT_EQ(displayText(QVariant(), "N", 2), "");
    EXPECT_EQ(displayText(QDate(2026, 3, 4), "D", 0), "04.03.2026");
    EXPECT_EQ(displayText(QString("ab  "), "C", 0), "ab");
    EXPECT_EQ(displayText(QString("ab  "), "M", 0), "ab  ");

    EXPECT_EQ(parseText("4.3.26", "D"), QVariant(QDate(2026, 3, 4)));
    EXPECT_EQ(parseText("4.3.99", "D"), QVariant(QDate(1999, 3, 4)));
    EXPECT_EQ(parseText("", "D"), QVariant(QDate()));
    EXPECT_FALSE(parseText("2026-03-04", "D"));
    EXPECT_EQ(parseText("1,25", "N"), QVariant(1.25));
    EXPECT_EQ(parseText(" ", "N"), QVariant());
    EXPECT_FALSE(parseText("1.2.3", "N"));
    EXPECT_EQ(parseText("j", "L"), QVariant(true));
    EXPECT_FALSE(parseText("vielleicht", "L"));
}

// The program's one date setting governs what a date field shows and takes.
TEST(FieldFormat, DatesFollowTheProgramsDateFormat) {
    tessarin::win::setDateFormat(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(displayText(QDate(2026, 3, 4), "D", 0), "2026-03-04");
    EXPECT_EQ(parseText("2026-03-04", "D"), QVariant(QDate(2026, 3, 4)));
    EXPECT_EQ(parseText("4.3.26", "D"), QVariant(QDate(2026, 3, 4)));
    tessarin::win::setDateFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(displayText(QDate(2026, 3, 4), "D", 0), "04.03.2026");
}

} // namespace
