// The new-drawing dialog: where its template comes from, the states of its
// controls, and what "OK" and "Abbrechen" leave in the project window.
#include "feature_folder_test.h"
#include "fennick/named_globals.h"
#include "fennick/registry_functions.h"
#include "projects/drawings/wdlg_acad_start.h"
#include "testing/widget_assertions.h"
#include "utility/ini_filespec.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace tessarin::drawings::testing {
namespace {

using features::testing::PublishedFolderTest;

// Each case of the first test writes its ACAD-Prototyp value under this key before a dialog is
// built, and expects a non-empty value there to win over the INI.
const QString extrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

// Each test gets a published folder, a Kardune.INI there published as the OINI global, and an
// owner widget whose CZEICHNUNG and LPROTOTYP properties the dialog writes.
class NewDrawingDialogTest : public PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        ini_ = utility::IniFileSpec(vuv() + QStringLiteral("Kardune.INI"));
        // Publishing the INI under OINI lets the case with an empty registry value expect the
        // INI's template in the field.
        fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(ini_));
        // LPROTOTYP starts unset (false as a bool), so each later EXPECT_TRUE on it can hold only
        // if PB_OK wrote it.
        owner_.setProperty("LPROTOTYP", QVariant());
    }
    void TearDown() override {
        // The global is cleared so no later test finds this fixture's INI after ini_ is gone.
        fennick::SetGlobal(QStringLiteral("OINI"), QVariant());
        PublishedFolderTest::TearDown();
    }
    // Creates an empty file under the folder and returns its path. PB_OK only asks
    // QFileInfo::isFile, so the contents do not matter.
    QString templateFile(const QString& name) const {
        const QString file = path(name);
        QFile(file).open(QIODevice::WriteOnly);
        return file;
    }

    utility::IniFileSpec ini_;
    QWidget owner_;
};

TEST_F(NewDrawingDialogTest, TheTemplateComesFromTheRegistryElseFromTheIni) {
    // Three cases: both values empty show ""; an INI value alone shows that value; with both set,
    // the registry value is shown.
    const struct {
        const char* registry;
        const char* ini;
        QString shown;
    } cases[] = {
        {"", "", ""},
        {"", "/cad/ini.dwt", "/cad/ini.dwt"},
        {"/cad/registry.dwt", "/cad/ini.dwt", "/cad/registry.dwt"},
    };
    for (const auto& c : cases) {
        // An empty string is written rather than the value being removed; the dialog treats an
        // empty value as unset and falls back to the INI.
        fennick::RegistryWrite(fennick::CU, extrasKey, QStringLiteral("ACAD-Prototyp"),
                               QString::fromLatin1(c.registry));
        ini_.WriteString(QStringLiteral("ACAD"), QStringLiteral("Prototyp"), QString::fromLatin1(c.ini));
        WDLGACADSTART dialog(&owner_);
        EXPECT_EQ(dialog.PROTOTYP(), c.shown);
        // The ignore box is enabled exactly when the template field has text, because the
        // constructor runs templateChanged after filling it.
        EXPECT_EQ(dialog.IgnoreBox()->isEnabled(), !c.shown.isEmpty());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kardune Tessarin - Neue Zeichnung"));
        EXPECT_EQ(dialog.ZEICHNUNGSNAME(), QStringLiteral("NAMENLOS"));
    }
}

TEST_F(NewDrawingDialogTest, ATypedNameReplacesTheSuggestedOne) {
    WDLGACADSTART dialog(&owner_);
    // setZEICHNUNGSNAME selects the text, so the typed keys replace "ZEICHNG" rather than being
    // added to it.
    dialog.setZEICHNUNGSNAME(QStringLiteral("ZEICHNG"));
    QTest::keyClicks(dialog.NameEdit(), QStringLiteral("Große Straße 5"));
    EXPECT_EQ(dialog.ZEICHNUNGSNAME(), QStringLiteral("Große Straße 5"));
}

TEST_F(NewDrawingDialogTest, ConfirmingWithAndWithoutATemplate) {
    // No template at all: confirmed to be used, and empty.
    {
        WDLGACADSTART dialog(&owner_);
        dialog.setZEICHNUNGSNAME(QStringLiteral("Plan 2"));
        // PB_OK is called directly. "Plan 2" becomes "Plan 2.DWG" for the name checks, and with
        // the box unchecked LPROTOTYP becomes true even though the template is empty.
        dialog.PB_OK();
        EXPECT_EQ(dialog.result(), WDLGACADSTART::OkResult);
        EXPECT_EQ(owner_.property("CZEICHNUNG").toString(), QStringLiteral("Plan 2"));
        EXPECT_TRUE(owner_.property("LPROTOTYP").toBool());
        EXPECT_EQ(dialog.PROTOTYP(), QString());
    }
    // An existing template is kept.
    const QString existing = templateFile(QStringLiteral("Stadt.dwt"));
    {
        WDLGACADSTART dialog(&owner_);
        dialog.setPROTOTYP(existing);
        dialog.PB_OK();
        EXPECT_EQ(dialog.PROTOTYP(), existing);
        // An existing template passes the isFile check, so no box is shown and the path stays as
        // set.
        EXPECT_TRUE(messages_->boxes().isEmpty());
    }
    // A template that has gone is reported once and dropped; the drawing is
    // then made without one.
    {
        WDLGACADSTART dialog(&owner_);
        // The spaces around the path show that PB_OK trims it; the message below contains the path
        // without them.
        dialog.setPROTOTYP(QStringLiteral(" /weg/alt.dwt "));
        dialog.PB_OK();
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Zeichnungsvorlagendatei"));
        EXPECT_EQ(
            messages_->boxes().first().text,
            QStringLiteral("Die eingestellte Zeichnungsvorlagendatei\r\n/weg/alt.dwt\r\nexistiert nicht!\r\n"
                           "Ich starte die neue Zeichnung ohne Zeichnungsvorlagendatei!"));
        EXPECT_EQ(dialog.PROTOTYP(), QString());
        EXPECT_TRUE(owner_.property("LPROTOTYP").toBool());
        // A missing template does not stop the dialog; it still ends with OkResult.
        EXPECT_EQ(dialog.result(), WDLGACADSTART::OkResult);
    }
    // Ignored: no check, and the template is not to be used.
    {
        // Boxes from the previous block are cleared so the isEmpty check below sees only this
        // block.
        messages_->clear();
        WDLGACADSTART dialog(&owner_);
        // The path is set first because it enables the ignore box, and click() on a disabled box
        // does nothing.
        dialog.setPROTOTYP(QStringLiteral("/weg/alt.dwt"));
        // click() toggles the box and emits clicked, which runs ignoreClicked; the second click
        // below enables both controls again.
        dialog.IgnoreBox()->click();
        EXPECT_FALSE(dialog.TemplateEdit()->isEnabled());
        EXPECT_FALSE(dialog.ChooseButton()->isEnabled());
        dialog.PB_OK();
        EXPECT_TRUE(messages_->boxes().isEmpty());
        // With the box checked, LPROTOTYP is !ignored, i.e. false, and the missing file is never
        // checked.
        EXPECT_FALSE(owner_.property("LPROTOTYP").toBool());
        dialog.IgnoreBox()->click();
        EXPECT_TRUE(dialog.TemplateEdit()->isEnabled());
        EXPECT_TRUE(dialog.ChooseButton()->isEnabled());
    }
}

TEST_F(NewDrawingDialogTest, NameChooserAndCancel) {
    WDLGACADSTART dialog(&owner_);
    // clear() emits textChanged, and nameChanged disables OK for the empty text.
    dialog.NameEdit()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // PB_OK returns at once for an empty name, so the dialog never ends with OkResult.
    dialog.PB_OK();
    EXPECT_NE(dialog.result(), WDLGACADSTART::OkResult) << "an empty name is never confirmed";
    dialog.NameEdit()->insert(QStringLiteral("P"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    // The chooser starts in the SYS folder; its answer is the template,
    // and cancelling it empties the field.
    const QString chosen = templateFile(QStringLiteral("Neu.dwt"));
    // The queued answer serves the first PB_PROTOTYP call only; the second call finds no answer
    // and is expected to act as a cancel, emptying the field.
    messages_->queueChoice(chosen);
    dialog.PB_PROTOTYP();
    ASSERT_EQ(messages_->choosers().size(), 1);
    EXPECT_EQ(messages_->choosers().first().caption, QStringLiteral("Zeichnungsvorlagendatei suchen..."));
    // The start is the program's SYS sibling folder followed by the "*.DWT" pattern
    // GETACADPROTOTYP builds.
    EXPECT_EQ(messages_->choosers().first().start, sibling(QStringLiteral("SYS")) + QStringLiteral("*.DWT"));
    EXPECT_TRUE(messages_->choosers().first().filter.contains(QStringLiteral("*.DWT")));
    EXPECT_EQ(dialog.PROTOTYP(), chosen);
    EXPECT_TRUE(dialog.IgnoreBox()->isEnabled());
    dialog.PB_PROTOTYP();
    EXPECT_EQ(dialog.PROTOTYP(), QString());
    EXPECT_FALSE(dialog.IgnoreBox()->isEnabled());

    // Both properties are preset so the checks below show that cancel empties CZEICHNUNG but does
    // not touch LPROTOTYP.
    owner_.setProperty("CZEICHNUNG", QStringLiteral("vorher"));
    owner_.setProperty("LPROTOTYP", false);
    dialog.PB_ABBRUCH();
    EXPECT_EQ(dialog.result(), WDLGACADSTART::CancelResult);
    EXPECT_EQ(owner_.property("CZEICHNUNG").toString(), QString());
    EXPECT_FALSE(owner_.property("LPROTOTYP").toBool()) << "cancel leaves it";

    // The screenshot is taken only when TESSARIN_SCREENSHOTS is set, so ordinary runs skip it.
    if (qEnvironmentVariableIsSet("TESSARIN_SCREENSHOTS")) {
        WDLGACADSTART shown(&owner_);
        shown.setZEICHNUNGSNAME(QStringLiteral("ZEICHNG"));
        shown.setPROTOTYP(QStringLiteral("/opt/tessarin/SYS/Stadtplan.dwt"));
        tessarin::testing::saveScreenshot(shown, QStringLiteral("new_drawing_dialog"));
    }
}

} // namespace
} // namespace tessarin::drawings::testing
