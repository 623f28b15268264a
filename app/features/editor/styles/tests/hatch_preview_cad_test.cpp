// The hatch preview and the hatch generator against the real stand-in CAD
// program: what it is sent (its journal), what is written, and that a step
// that fails leaves no picture behind.
#include "cad_fixture.h"
#include "cadlink/cad_calls.h"
#include "editor/pages/wdta_obj_verw_schraff.h"
#include "journal.h"
#include "private_session_bus.h"
#include "style_page_fixture.h"

#include <QFile>
#include <QImage>

using tessarin::cadlink::ACADSETPROPERTY;
using tessarin::cadlink::CadProperty;

namespace tessarin::editor {

using namespace tessarin::editor::testing;
using tessarin::cadlink::test::CadFixture;

namespace {

const ::testing::Environment* const bus =
    ::testing::AddGlobalTestEnvironment(new tessarin::cadlink::test::PrivateSessionBus);

// A command as the stand-in's journal lists it.
QString journaled(const QString& command) {
    return QStringLiteral("COMMAND ") + tessarin::cadhost::Journal::quote(command);
}

class HatchPreviewTest : public StylePageTest {
protected:
    // A stand-in of the release (started with the options set so far) with
    // the tests' patterns on its support path, and the editor over a small
    // catalogue on the hatch page, at the record 01010.
    WDTAOBJVERWSCHRAFF& start(CadFixture& cad, bool attach = true) {
        // The stand-in's world answers the boxes from now on.
        cad_ = &cad;
        // The catalogue stays in this test's program folder; the globals an
        // earlier stand-in's end cleared are published again.
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), dir.path() + QStringLiteral("/"));
        tessarin::fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), &statusBar);
        tessarin::fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), counter.get());
        makeStyleCatalogue({
            {{"CODE_NR", "01000"}, {"TYPUS", "Kapitel"}, {"FLAECHE", 0}},
            {{"CODE_NR", "01010"},
             {"TYPUS", "Wohngebiet"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"HPNAME", "ANSI31,_O"},
             {"HPSCALE", "2"},
             {"HPANG", "0"},
             {"HPNAME_F", "LINIEN,_N"}},
            {{"CODE_NR", "01020"},
             {"TYPUS", "Mischgebiet"},
             {"FLAECHE", 1},
             {"MODE", "HA_HA"},
             {"HPNAME", "KREUZ"}},
        });
        QFile::copy(
            QStringLiteral(TESSARIN_SOURCE_DIR "/app/features/editor/styles/tests/data/muster_a/muster.pat"),
            cad.folder(QStringLiteral("SYS")) + QStringLiteral("acad.pat"));
        if (attach) {
            cad.attach();
            ACADSETPROPERTY(CadProperty::SUPPORTPATH, cad.folder(QStringLiteral("SYS")));
        }
        open();
        editor->selectCode("01010");
        auto& page = showPage<WDTAOBJVERWSCHRAFF>(QStringLiteral("SCHRAFFUR"));
        cad.clearJournal();
        return page;
    }
    QString picture(const char* version) const {
        return path(QStringLiteral("HA_01010_%1.BMP").arg(version));
    }
    // An older preview drawing with a picture in it, which a failed run must
    // not pass off as its own.
    void leaveOlderPreviewDrawing() {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2000_sample.dwg"),
                        path(QStringLiteral("pvw.dwg"))));
    }
    QStringList boxes(const QString& caption) const {
        QStringList texts;
        for (const tessarin::gui::MessageBoxRequest& box : cad_->boxes().boxes()) {
            if (box.caption == caption) {
                texts << box.text;
            }
        }
        return texts;
    }
    QStringList previewBoxes() const { return boxes(QStringLiteral("Schraffurvorschau")); }
    tessarin::gui::ScriptedMessageService& answers() const { return cad_->boxes(); }

    CadFixture* cad_ = nullptr;
};

TEST_F(HatchPreviewTest, ARunDrawsHatchesSavesAndWritesThePictureOfItsVersion) {
    for (const char* release : {"15", "14"}) {
        SCOPED_TRACE(release);
        CadFixture cad(QString::fromLatin1(release));
        auto& page = start(cad);
        // The unsaved texts of the controls are what the run draws.
        auto* angle = page.findChild<QComboBox*>(QStringLiteral("HPANG"));
        angle->setCurrentIndex(angle->findText(QStringLiteral(" 45")));
        page.PBPREVIEW();

        EXPECT_EQ(
            cad.commandsRun(5),
            (QStringList{journaled(QStringLiteral(R"((command "_pline" "0,0" "20,0" "20,10" "0,10" "_c") )")),
                         journaled(QStringLiteral(R"((command "_circle" "10,5" "4") )")),
                         journaled(QStringLiteral(R"((command "_pline" "8,3" "12,3" "10,7" "_c") )")),
                         journaled(QStringLiteral(R"((command "_hatch" "ANSI31,_O" "2" "45" "_all" "") )")),
                         journaled(QStringLiteral("_regen "))}));
        const QStringList saved = cad.journal(QStringLiteral("SAVED "));
        ASSERT_EQ(saved.size(), 1);
        EXPECT_TRUE(saved.first().endsWith(QStringLiteral("pvw.dwg\""))) << saved.first().toStdString();
        EXPECT_TRUE(previewBoxes().isEmpty()) << previewBoxes().join(u'|').toStdString();

        const QImage written(picture("SW"));
        ASSERT_FALSE(written.isNull());
        EXPECT_GT(written.width(), 0);
        EXPECT_FALSE(QFile::exists(picture("F")));
        // Only the picture of the version run is shown anew.
        EXPECT_FALSE(page.previewArea(true)->picture().isNull());
        EXPECT_TRUE(page.previewArea(false)->picture().isNull());

        // After the run the CAD program holds a new drawing of its own.
        const QStringList documents = cad.journal(QString::fromLatin1(release) == QLatin1String("15")
                                                      ? QStringLiteral("CALL Documents.Add")
                                                      : QStringLiteral("CALL Document.New"));
        EXPECT_EQ(documents.size(), 2);

        // Another record shows no picture; back on this one its picture shows again.
        answers().queueAnswer(QMessageBox::No);
        editor->selectCode("01020");
        EXPECT_TRUE(page.previewArea(true)->picture().isNull());
        editor->selectCode("01010");
        EXPECT_FALSE(page.previewArea(true)->picture().isNull());

        editor.reset();
        QFile::remove(picture("SW"));
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
    }
}

TEST_F(HatchPreviewTest, AStepTheCadProgramRefusesLeavesNoPicture) {
    // Calls without side effects are tried again, so they fail for good.
    for (const char* failing : {"1000:SaveAs", "1:SendCommand", "1:Add", "1000:ZoomExtents"}) {
        SCOPED_TRACE(failing);
        CadFixture cad(QStringLiteral("15"));
        cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QString::fromLatin1(failing));
        auto& page = start(cad);
        leaveOlderPreviewDrawing();
        answers().clear();
        page.PBPREVIEW();
        EXPECT_FALSE(QFile::exists(picture("SW")));
        EXPECT_TRUE(page.previewArea(true)->picture().isNull());
        const QStringList boxes = previewBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().startsWith(
            QStringLiteral("Bei der Erzeugung der Schraffurvorschau ist ein Fehler aufgetreten.\r\n(")));
        EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("starten Sie die Funktion erneut!")));
        editor.reset();
        QFile::remove(path(QStringLiteral("pvw.dwg")));
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
    }
}

TEST_F(HatchPreviewTest, ABusyOrMissingCadProgramLeavesNoPicture) {
    {
        // Busy for longer than the retry rule waits.
        CadFixture cad(QStringLiteral("15"));
        cad.setStandInOption(QStringLiteral("BUSY"), QStringLiteral("3600"));
        auto& page = start(cad, false);
        cad.attach();
        leaveOlderPreviewDrawing();
        page.PBPREVIEW();
        EXPECT_FALSE(QFile::exists(picture("SW")));
        EXPECT_EQ(previewBoxes().size(), 1);
        EXPECT_TRUE(cad.journal(QStringLiteral("COMMAND ")).isEmpty());
        editor.reset();
        QFile::remove(path(QStringLiteral("pvw.dwg")));
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
    }
    {
        // No CAD program at all.
        CadFixture cad(QStringLiteral("15"));
        auto& page = start(cad, false);
        answers().clear();
        leaveOlderPreviewDrawing();
        page.PBPREVIEW_F();
        EXPECT_FALSE(QFile::exists(picture("F")));
        EXPECT_EQ(previewBoxes().size(), 1);
    }
}

TEST_F(HatchPreviewTest, ValuesThatAreNoNumbersSendNothing) {
    CadFixture cad(QStringLiteral("15"));
    auto& page = start(cad);
    const QList<std::pair<const char*, const char*>> cases{{"HPSCALE", "1,5"}, {"HPSCALE", "zwei"}};
    for (const auto& [control, text] : cases) {
        answers().clear();
        page.findChild<QLineEdit*>(QLatin1String(control))->setText(QString::fromUtf8(text));
        page.PBPREVIEW();
        ASSERT_EQ(previewBoxes().size(), 1) << text;
        EXPECT_TRUE(previewBoxes().first().contains(QString::fromUtf8(text))) << text;
    }
    page.findChild<QLineEdit*>(QStringLiteral("HPSCALE"))->setText(QStringLiteral("1"));
    page.findChild<QComboBox*>(QStringLiteral("HPANG"))
        ->setEditText(QStringLiteral("45\") (command \"_erase"));
    answers().clear();
    page.PBPREVIEW();
    EXPECT_EQ(previewBoxes().size(), 1);
    EXPECT_TRUE(cad.journal(QStringLiteral("CALL ")).isEmpty()) << cad.journal().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(picture("SW")));
}

TEST_F(HatchPreviewTest, APatternNameIsQuotedIntoTheHatchLine) {
    CadFixture cad(QStringLiteral("15"));
    auto& page = start(cad);
    page.findChild<QLineEdit*>(QStringLiteral("HPNAME_F"))->setText(QStringLiteral(R"(A"B\C,_N)"));
    page.PBPREVIEW_F();
    const QStringList commands = cad.commandsRun(5);
    ASSERT_GE(commands.size(), 4);
    EXPECT_EQ(commands.at(3),
              journaled(QStringLiteral(R"((command "_hatch" "A\"B\\C,_N" "1" "0" "_all" "") )")));
}

TEST_F(HatchPreviewTest, TheHatchGeneratorStartsInTheCadProgram) {
    CadFixture cad(QStringLiteral("15"));
    auto& page = start(cad);
    page.PBVKGEN();
    EXPECT_EQ(cad.commandsRun(1), QStringList{journaled(QStringLiteral("vkgen "))});
    EXPECT_EQ(cad.journal(QStringLiteral("PUT Application.Visible")).size(), 1);
    EXPECT_TRUE(boxes(QStringLiteral("Schraffurgeneratorvorschau")).isEmpty());
}

TEST_F(HatchPreviewTest, AHatchGeneratorTheCadProgramRefusesIsReported) {
    CadFixture cad(QStringLiteral("15"));
    cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("1:SendCommand"));
    auto& page = start(cad);
    page.PBVKGEN();
    const QStringList shown = boxes(QStringLiteral("Schraffurgeneratorvorschau"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown.first().startsWith(QStringLiteral("Beim Start des Schraffurgenerators ist ein Fehler")));
}

} // namespace

} // namespace tessarin::editor
