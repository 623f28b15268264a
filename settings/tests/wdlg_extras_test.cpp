// The settings dialog against a private registry file and a private INI file
// in a temporary folder; the dialog is shown modeless and driven through its
// methods and controls, never run modally.
#include "settings/extras_values.h"
#include "settings/settings_choosers.h"
#include "settings/wdlg_extras.h"
#include "settings/wdlg_extras_acad.h"
#include "settings/wdlg_extras_allgemein.h"
#include "settings/wdlg_extras_zusatz.h"

#include "gui/class_factory.h"
#include "gui/scripted_message_service.h"
#include "testing/widget_assertions.h"
#include "win/current_folder.h"
#include "win/profile.h"
#include "win/registry_store.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tessarin::settings;
using tessarin::win::RegistryStore;
using tessarin::win::RegistryType;
using tessarin::win::RegistryValue;
using tessarin::win::RootCurrentUser;

namespace {

// Each test gets a fresh temporary folder. The registry file and the program folder are pointed
// into it through environment variables, and the current folder is moved to a sibling "work"
// folder, away from the program folder.
class ExtrasDialogTest : public ::testing::Test {
public:
    // These dereference the pages of the dialog most recently opened, so they are valid only after
    // `open()`.
    wdlgExtrasAllgemein& allgemein() { return *dialog_->PageAllgemein(); }
    wdlgExtrasACAD& acad() { return *dialog_->PageACAD(); }
    wdlgExtrasZusatz& zusatz() { return *dialog_->PageZusatz(); }

protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // Set in `SetUp`, before any dialog or `RegistryStore` is created, so every registry
        // access in the test goes to this file.
        qputenv("TESSARIN_REGISTRY", QFile::encodeName(temp_.filePath(QStringLiteral("registry.db"))));
        programFolder_ = temp_.filePath(QStringLiteral("VUV"));
        // The program folder "VUV" is where `writeIni` puts "Kardune.INI"; its sibling "SYS" is
        // where the template chooser and "Standard" look.
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder_));
        QDir(temp_.path()).mkpath(QStringLiteral("VUV"));
        QDir(temp_.path()).mkpath(QStringLiteral("work"));
        // The folder that was current is saved so `TearDown` can restore it. "work" holds no INI
        // file, so tests prove that the INI is looked up in the program folder.
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(temp_.filePath(QStringLiteral("work")));
    }

    void TearDown() override {
        // The dialog is destroyed first, while the test's folder and variables are still in place.
        dialog_.reset();
        QDir::setCurrent(previousFolder_);
        qunsetenv("TESSARIN_HOME");
        qunsetenv("TESSARIN_REGISTRY");
    }

    // "Kardune.INI" in the program folder; the folder that is current when
    // the dialog opens (another one) holds none.
    void writeIni(const QString& section, const QString& key, const QString& value) {
        ASSERT_TRUE(tessarin::win::writePrivateProfileString(
            section, key, value, temp_.filePath(QStringLiteral("VUV/Kardune.INI"))));
    }

    // A new store object is made for each call; a return of 0 means success, and the key defaults
    // to the dialog's own key.
    static void store(const QString& name, const RegistryValue& value, const QString& key = kExtrasKey) {
        RegistryStore registry;
        ASSERT_EQ(registry.setValue(RootCurrentUser, key, name, value), 0);
    }
    template <class T> static void store(const RegistrySetting<T>& setting, const RegistryValue& value) {
        store(setting.name(), value, setting.key());
    }

    template <class T> static RegistryValue stored(const RegistrySetting<T>& setting) {
        return stored(setting.name(), setting.key());
    }
    // The stored value; type None when there is none.
    static RegistryValue stored(const QString& name, const QString& key = kExtrasKey) {
        // Any nonzero return counts as missing and gives a value of type None.
        RegistryStore registry;
        RegistryValue value;
        if (registry.queryValue(RootCurrentUser, key, name, value) != 0) {
            return {};
        }
        return value;
    }

    // Checks the key itself, so a test can show that nothing at all was written, not just that one
    // value is absent.
    static bool keyExists(const QString& key) { return RegistryStore().openKey(RootCurrentUser, key) == 0; }

    wdlgExtras& open() {
        // Replaces any earlier dialog, which the unique pointer then deletes, so a reopened dialog
        // reads storage afresh.
        dialog_ = std::make_unique<wdlgExtras>(nullptr);
        dialog_->show();
        return *dialog_;
    }

    // The Save button is enabled only while there are unapplied changes, so its state shows
    // whether the dialog is dirty.
    bool dirty() const { return dialog_->SaveButton()->isEnabled(); }

    QTemporaryDir temp_;
    QString programFolder_;
    QString previousFolder_;
    std::unique_ptr<wdlgExtras> dialog_;
};

TEST_F(ExtrasDialogTest, OpensCleanWithDefaultsWhenNothingIsStored) {
    wdlgExtras& dialog = open();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Voreinstellungen"));
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    EXPECT_EQ(dialog.Tabs()->tabText(0), QStringLiteral("Allgemein"));
    EXPECT_EQ(dialog.Tabs()->tabText(1), QStringLiteral("AutoCAD"));
    EXPECT_EQ(dialog.Tabs()->tabText(2), QStringLiteral("Zusatz"));
    EXPECT_EQ(dialog.Tabs()->tabToolTip(2),
              QStringLiteral("Einstellungen für Zusatzsoftware (Raster, SICAD)"));
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    EXPECT_EQ(dialog.SaveButton()->text(), QStringLiteral("Ü&bernehmen"));
    EXPECT_FALSE(dirty());
    EXPECT_FALSE(dialog.Changed());

    EXPECT_FALSE(allgemein().ConfirmClose()->isChecked());
    EXPECT_FALSE(allgemein().KeepSize()->isChecked());
    EXPECT_FALSE(allgemein().ConfirmCloseAcad()->isChecked());
    EXPECT_EQ(allgemein().ConfirmCloseAcad()->text(),
              QStringLiteral("Schließen von AutoCAD Map  bestätigen"));
    // An empty stored text gives "1" through `radioValueFrom`, so the "Windows" button is checked
    // and the font button is disabled.
    EXPECT_EQ(allgemein().RBGSCHRIFTART(), QStringLiteral("1"));
    EXPECT_TRUE(allgemein().RadioWindows()->isChecked());
    EXPECT_FALSE(allgemein().FontButton()->isEnabled());
    EXPECT_EQ(allgemein().SampleAndere()->text(), QStringLiteral("Beispieltext"));

    EXPECT_TRUE(tessarin::testing::everyButtonWired(dialog));

    EXPECT_EQ(acad().Prototyp()->text(), QString());
    EXPECT_EQ(acad().Profil()->text(), QString());

    EXPECT_EQ(zusatz().RasterList()->count(), 2);
    EXPECT_EQ(zusatz().RasterList()->itemText(0), QStringLiteral("Tessel (CAD Raster PRO)"));
    EXPECT_EQ(zusatz().RasterList()->itemText(1), QStringLiteral("Autodesk (CAD Overlay)"));
    // Nothing stored matches an item, so the index is -1, and with no item chosen the raster path
    // stays empty.
    EXPECT_EQ(zusatz().RasterList()->currentIndex(), -1);
    EXPECT_EQ(zusatz().RasterPath()->text(), QString());
    EXPECT_EQ(zusatz().SicadPath()->text(), QString());
    EXPECT_FALSE(zusatz().LoadRaster()->isChecked());
}

TEST_F(ExtrasDialogTest, FirstOkTakesTheIniValuesAndWritesEveryValueWithItsType) {
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("Beenden_Bestätigen"), QStringLiteral("1"));
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("EditFont"), QStringLiteral("2"));
    writeIni(QStringLiteral("ACAD"), QStringLiteral("Prototyp"), QStringLiteral("/opt/vorlagen/plan.dwt"));
    wdlgExtras& dialog = open();
    EXPECT_TRUE(allgemein().ConfirmClose()->isChecked());
    EXPECT_TRUE(allgemein().RadioKardune()->isChecked());
    EXPECT_EQ(acad().Prototyp()->text(), QStringLiteral("/opt/vorlagen/plan.dwt"));
    // Values from the INI are only shown on opening; the registry key does not exist until OK.
    EXPECT_FALSE(keyExists(kExtrasKey)) << "opening writes nothing";

    dialog.PBOK();
    EXPECT_FALSE(dialog.isVisible());

    struct Expected {
        QString name;
        RegistryValue value;
    };
    // Every page's values are written on OK, including empty texts as REG_SZ. With no item chosen,
    // the raster program writes back the empty text that was read.
    const Expected expected[] = {
        {kConfirmClose.name(), RegistryValue::dword(1)},
        {kKeepSize.name(), RegistryValue::dword(0)},
        {kConfirmCloseAcad.name(), RegistryValue::dword(0)},
        {kEditFontChoice.name(), RegistryValue::string(QStringLiteral("2"))},
        {kPrototyp.name(), RegistryValue::string(QStringLiteral("/opt/vorlagen/plan.dwt"))},
        {kProfil.name(), RegistryValue::string(QString())},
        {kRasterprogramm.name(), RegistryValue::string(QString())},
        {kSicad.name(), RegistryValue::string(QString())},
        {kRasterladen.name(), RegistryValue::dword(0)},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(stored(e.name), e.value) << e.name.toStdString();
    }
    // No raster program is chosen, so neither path is written; the font is
    // written only by the font dialog.
    EXPECT_EQ(stored(kCadRaster).type, RegistryType::None);
    EXPECT_EQ(stored(kCadOverlay).type, RegistryType::None);
    EXPECT_EQ(stored(kEditFont).type, RegistryType::None);
    // The INI file is only read.
    EXPECT_EQ(tessarin::win::getPrivateProfileString(QStringLiteral("Allgemein"),
                                                     QStringLiteral("Größe_merken"), QStringLiteral("-"),
                                                     1024, temp_.filePath(QStringLiteral("VUV/Kardune.INI"))),
              QStringLiteral("-"));
}

TEST_F(ExtrasDialogTest, StoredValuesAreShownAndANoChangeOkWritesThemAgain) {
    store(kConfirmClose, RegistryValue::dword(0));
    store(kKeepSize, RegistryValue::dword(1));
    store(kConfirmCloseAcad, RegistryValue::dword(1));
    store(kEditFontChoice, RegistryValue::string(QStringLiteral("3")));
    store(kPrototyp, RegistryValue::string(QStringLiteral("/srv/SYS/Tessarin.DWT")));
    store(kProfil, RegistryValue::string(QStringLiteral("Kardune Tessarin")));
    store(kRasterprogramm, RegistryValue::string(QStringLiteral("Autodesk (CAD Overlay)")));
    store(kCadOverlay, RegistryValue::string(QStringLiteral("/OPT/OVERLAY/OVL.ARX")));
    store(kCadRaster, RegistryValue::string(QStringLiteral("/OPT/RASTER/RPRO.ARX")));
    store(kSicad, RegistryValue::string(QStringLiteral("/OPT/SICAD/KONV.EXE")));
    store(kRasterladen, RegistryValue::dword(1));
    // The INI file is not consulted while the registry holds the values.
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("Beenden_Bestätigen"), QStringLiteral("1"));
    writeIni(QStringLiteral("ACAD"), QStringLiteral("Profil"), QStringLiteral("Alt"));

    wdlgExtras& dialog = open();
    EXPECT_FALSE(allgemein().ConfirmClose()->isChecked());
    EXPECT_TRUE(allgemein().KeepSize()->isChecked());
    EXPECT_TRUE(allgemein().ConfirmCloseAcad()->isChecked());
    EXPECT_TRUE(allgemein().RadioAndere()->isChecked());
    EXPECT_TRUE(allgemein().FontButton()->isEnabled());
    EXPECT_EQ(acad().Prototyp()->text(), QStringLiteral("/srv/SYS/Tessarin.DWT"));
    EXPECT_EQ(acad().Profil()->text(), QStringLiteral("Kardune Tessarin"));
    EXPECT_EQ(zusatz().RasterList()->currentIndex(), 1);
    EXPECT_EQ(zusatz().RasterPath()->text(), QStringLiteral("/OPT/OVERLAY/OVL.ARX"));
    EXPECT_EQ(zusatz().SicadPath()->text(), QStringLiteral("/OPT/SICAD/KONV.EXE"));
    EXPECT_TRUE(zusatz().LoadRaster()->isChecked());
    EXPECT_FALSE(dirty());

    // Clears the key after opening, so the values written by the following OK can only come from
    // the dialog's controls.
    RegistryStore().deleteTree(RootCurrentUser, kExtrasKey);
    dialog.PBOK();
    EXPECT_EQ(stored(kConfirmClose), RegistryValue::dword(0));
    EXPECT_EQ(stored(kKeepSize), RegistryValue::dword(1));
    EXPECT_EQ(stored(kConfirmCloseAcad), RegistryValue::dword(1));
    EXPECT_EQ(stored(kEditFontChoice), RegistryValue::string(QStringLiteral("3")));
    EXPECT_EQ(stored(kPrototyp), RegistryValue::string(QStringLiteral("/srv/SYS/Tessarin.DWT")));
    EXPECT_EQ(stored(kProfil), RegistryValue::string(QStringLiteral("Kardune Tessarin")));
    EXPECT_EQ(stored(kRasterprogramm), RegistryValue::string(QStringLiteral("Autodesk (CAD Overlay)")));
    EXPECT_EQ(stored(kCadOverlay), RegistryValue::string(QStringLiteral("/OPT/OVERLAY/OVL.ARX")));
    EXPECT_EQ(stored(kCadRaster).type, RegistryType::None)
        << "the path of the program not chosen is not written";
    EXPECT_EQ(stored(kSicad), RegistryValue::string(QStringLiteral("/OPT/SICAD/KONV.EXE")));
    EXPECT_EQ(stored(kRasterladen), RegistryValue::dword(1));
}

TEST_F(ExtrasDialogTest, CancelWritesNothing) {
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("EditFont"), QStringLiteral("2"));
    wdlgExtras& dialog = open();
    // Changes on all three pages, so a cancel that saved any one page would create the key.
    allgemein().ConfirmClose()->click();
    acad().Profil()->setText(QStringLiteral("Neu"));
    zusatz().RasterList()->setCurrentIndex(0);
    zusatz().LoadRaster()->click();
    EXPECT_TRUE(dirty());
    dialog.PBABBRUCH();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(keyExists(kExtrasKey));
    // The dialog drops its registry and INI objects when it closes, not only when it is destroyed.
    EXPECT_EQ(dialog.Registry(), nullptr) << "the registry object is released when the dialog ends";
    EXPECT_EQ(dialog.IniFile(), nullptr);
}

TEST_F(ExtrasDialogTest, ClosingTheWindowWritesNothing) {
    wdlgExtras& dialog = open();
    acad().Profil()->setText(QStringLiteral("Neu"));
    // Closing the window counts as a cancel.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(keyExists(kExtrasKey));
}

TEST_F(ExtrasDialogTest, EnterInAFieldOfAPageIsOk) {
    wdlgExtras& dialog = open();
    dialog.Tabs()->setCurrentIndex(1);
    acad().Profil()->setText(QStringLiteral("Per Eingabetaste"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in a field of a page reaches the dialog's default button, which saves and accepts the
    // dialog.
    QApplication::sendEvent(acad().Profil(), &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(kProfil), RegistryValue::string(QStringLiteral("Per Eingabetaste")));
}

// Enter on "Abbrechen", reached with the Tab key, cancels: the dialog's
// default "OK" is not pressed and nothing is written.
TEST_F(ExtrasDialogTest, EnterOnTheFocusedCancelWritesNothing) {
    wdlgExtras& dialog = open();
    acad().Profil()->setText(QStringLiteral("Neu"));
    // Focus can only move within an active window; the assertion ends the test if the window never
    // becomes active.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("PBABBRUCH"));
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus(Qt::TabFocusReason);
    // Focus arrives through the event loop, so the test polls until the button actually has it.
    ASSERT_TRUE(QTest::qWaitFor([cancel] { return cancel->hasFocus(); }));
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(keyExists(kExtrasKey));
}

TEST_F(ExtrasDialogTest, ApplyWritesAndStaysOpenAndCancelKeepsWhatWasApplied) {
    wdlgExtras& dialog = open();
    dialog.Tabs()->setCurrentIndex(1);
    acad().Profil()->setText(QStringLiteral("Planung"));
    EXPECT_TRUE(dirty());

    // "Übernehmen" saves every page, so the untouched font choice is written as "1" too. `Changed`
    // stays true afterwards while the dirty state clears.
    dialog.SaveButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Changed());
    EXPECT_FALSE(dirty());
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 1) << "the selected tab is selected again";
    EXPECT_EQ(stored(kProfil), RegistryValue::string(QStringLiteral("Planung")));
    EXPECT_EQ(stored(kEditFontChoice), RegistryValue::string(QStringLiteral("1")));

    acad().Profil()->setText(QStringLiteral("Verworfen"));
    EXPECT_TRUE(dirty());
    // Cancel after Apply drops only what was typed since, so "Planung" stays stored.
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored(kProfil), RegistryValue::string(QStringLiteral("Planung")));
}

TEST_F(ExtrasDialogTest, EveryKindOfChangeMakesTheDialogDirty) {
    struct Case {
        const char* what;
        std::function<void(ExtrasDialogTest&)> change;
    };
    // The template is typed as a key event while the profile is set in code, so both user typing
    // and `setText` are covered.
    const Case cases[] = {
        {"flag",
         [](ExtrasDialogTest& t) {
             t.allgemein().KeepSize()->click();
         }},
        {"font choice",
         [](ExtrasDialogTest& t) {
             t.allgemein().RadioKardune()->click();
         }},
        {"template typed",
         [](ExtrasDialogTest& t) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
             QApplication::sendEvent(t.acad().Prototyp(), &key);
         }},
        {"profile set",
         [](ExtrasDialogTest& t) {
             t.acad().Profil()->setText(QStringLiteral("p"));
         }},
        {"raster program",
         [](ExtrasDialogTest& t) {
             // Moving from -1 to 1 emits `currentIndexChanged`, which the raster page forwards as
             // a change.
             t.zusatz().RasterList()->setCurrentIndex(1);
         }},
        {"raster path",
         [](ExtrasDialogTest& t) {
             t.zusatz().RasterPath()->setText(QStringLiteral("/R"));
         }},
        {"load flag",
         [](ExtrasDialogTest& t) {
             t.zusatz().LoadRaster()->click();
         }},
        {"SICAD path",
         [](ExtrasDialogTest& t) {
             t.zusatz().SicadPath()->setText(QStringLiteral("/S"));
         }},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case; nothing was saved, so each one opens clean from empty
        // storage.
        open();
        ASSERT_FALSE(dirty()) << c.what;
        c.change(*this);
        EXPECT_TRUE(dirty()) << c.what;
    }
}

TEST_F(ExtrasDialogTest, RadioValueIsTheGreaterOfOneAndTheStoredText) {
    // Traced through the compare: "" and "0" sort below "1" and give "1"; "10" shares the "1" and
    // is longer, so it sorts above and is kept.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("1")},           {QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("3"), QStringLiteral("3")}, {QStringLiteral("10"), QStringLiteral("10")},
    };
    for (const auto& [stored, value] : cases) {
        EXPECT_EQ(wdlgExtrasAllgemein::radioValueFrom(stored), value) << stored.toStdString();
    }
}

TEST_F(ExtrasDialogTest, FontButtonIsEnabledOnlyForAnotherFont) {
    store(kEditFontChoice, RegistryValue::string(QStringLiteral("3")));
    open();
    EXPECT_TRUE(allgemein().RadioAndere()->isChecked());
    EXPECT_TRUE(allgemein().FontButton()->isEnabled());
    allgemein().RadioWindows()->click();
    EXPECT_FALSE(allgemein().FontButton()->isEnabled());
    EXPECT_EQ(allgemein().RBGSCHRIFTART(), QStringLiteral("1"));
    allgemein().RadioAndere()->click();
    EXPECT_TRUE(allgemein().FontButton()->isEnabled());
    allgemein().RadioKardune()->click();
    EXPECT_FALSE(allgemein().FontButton()->isEnabled());
    // Saving after the Kardune click writes "2", the last clicked button's value.
    dialog_->PBSAVE();
    EXPECT_EQ(stored(kEditFontChoice), RegistryValue::string(QStringLiteral("2")));
}

TEST_F(ExtrasDialogTest, FontChoiceOfAnotherTypeCountsAsMissingAndTheIniServes) {
    // A DWORD in place of the expected text counts as missing.
    store(kEditFontChoice, RegistryValue::dword(3));
    store(kKeepSize, RegistryValue::dword(1));
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("ACADEnde_Bestätigen"), QStringLiteral("1"));
    writeIni(QStringLiteral("Allgemein"), QStringLiteral("EditFont"), QStringLiteral("2"));
    open();
    // The stored KeepSize of 1 is expected to be ignored: the flags come from the INI as well,
    // which has no "Größe_merken", so the box stays unchecked.
    EXPECT_FALSE(allgemein().KeepSize()->isChecked());
    EXPECT_TRUE(allgemein().ConfirmCloseAcad()->isChecked());
    EXPECT_TRUE(allgemein().RadioKardune()->isChecked());
}

TEST_F(ExtrasDialogTest, ChosenFontIsWrittenAtOnceAndRestoredOnTheNextOpening) {
    store(kEditFontChoice, RegistryValue::string(QStringLiteral("3")));
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setBold(true);
    tessarin::gui::ScopedScriptedMessages messages;
    // The scripted service hands this font to the next font chooser instead of showing a dialog.
    messages->queueFont(chosen);
    wdlgExtras& dialog = open();
    allgemein().FontButton()->click();
    ASSERT_EQ(messages->fontChoosers().size(), 1);
    // The chooser is parented to the page that asked, not to the dialog.
    EXPECT_EQ(messages->fontChoosers().first().parent, dialog_->PageAllgemein());
    // The dialog is dirty because `ButtonClick` emits `changed` after the font is chosen.
    EXPECT_TRUE(dirty());
    const RegistryValue font = stored(kEditFont);
    EXPECT_EQ(font.type, RegistryType::String);
    EXPECT_FALSE(font.text.isEmpty());
    EXPECT_EQ(allgemein().SampleAndere()->font(), chosen);
    dialog.PBABBRUCH();
    EXPECT_EQ(stored(kEditFont), font) << "cancel does not undo the font";

    open();
    // Checked by family, size and weight, which are the parts that survive the round trip through
    // the registry text.
    EXPECT_EQ(allgemein().SampleAndere()->font().family(), chosen.family());
    EXPECT_EQ(allgemein().SampleAndere()->font().pointSize(), 14);
    EXPECT_TRUE(allgemein().SampleAndere()->font().bold());
}

TEST_F(ExtrasDialogTest, FontDialogClosedWithoutAFontWritesNothing) {
    store(kEditFontChoice, RegistryValue::string(QStringLiteral("3")));
    tessarin::gui::ScopedScriptedMessages messages;
    // A dismissed chooser is scripted as an empty optional, so `PBFONT` returns before writing
    // anything.
    messages->queueFont(std::nullopt);
    open();
    const QFont before = allgemein().SampleAndere()->font();
    allgemein().FontButton()->click();
    EXPECT_EQ(stored(kEditFont).type, RegistryType::None);
    EXPECT_EQ(allgemein().SampleAndere()->font(), before);
}

TEST_F(ExtrasDialogTest, TemplateAndProfileFallBackToTheIniOnlyWhenTheTemplateIsEmpty) {
    writeIni(QStringLiteral("ACAD"), QStringLiteral("Prototyp"), QStringLiteral("/ini/vorlage.dwt"));
    writeIni(QStringLiteral("ACAD"), QStringLiteral("Profil"), QStringLiteral("INI-Profil"));
    open();
    EXPECT_EQ(acad().Prototyp()->text(), QStringLiteral("/ini/vorlage.dwt"));
    EXPECT_EQ(acad().Profil()->text(), QStringLiteral("INI-Profil"));

    // The second `open()` rereads storage, which now holds a template, so the INI is not read for
    // either field.
    store(kPrototyp, RegistryValue::string(QStringLiteral("/reg/vorlage.dwt")));
    open();
    EXPECT_EQ(acad().Prototyp()->text(), QStringLiteral("/reg/vorlage.dwt"));
    EXPECT_EQ(acad().Profil()->text(), QString()) << "with a stored template the INI is not read";
}

TEST_F(ExtrasDialogTest, StoredProfileSurvivesTheTemplateFallbackAndANoChangeOk) {
    // An empty stored template counts as no template: the INI's template is shown, yet the stored
    // profile is kept and written back by OK.
    store(kPrototyp, RegistryValue::string(QString()));
    store(kProfil, RegistryValue::string(QStringLiteral("Mein Profil")));
    writeIni(QStringLiteral("ACAD"), QStringLiteral("Prototyp"), QStringLiteral("/ini/vorlage.dwt"));
    wdlgExtras& dialog = open();
    EXPECT_EQ(acad().Prototyp()->text(), QStringLiteral("/ini/vorlage.dwt"));
    EXPECT_EQ(acad().Profil()->text(), QStringLiteral("Mein Profil"));
    dialog.PBOK();
    EXPECT_EQ(stored(kProfil), RegistryValue::string(QStringLiteral("Mein Profil")));
}

TEST_F(ExtrasDialogTest, StandardSetsTheTemplateInTheSysFolderAndTheProfile) {
    open();
    acad().StandardButton()->click();
    // The "SYS" folder sits beside the program folder "VUV", not inside it.
    EXPECT_EQ(acad().Prototyp()->text(), temp_.filePath(QStringLiteral("SYS/Tessarin.DWT")));
    EXPECT_EQ(acad().Profil()->text(), QStringLiteral("Kardune Tessarin"));
    EXPECT_TRUE(dirty());
}

TEST_F(ExtrasDialogTest, RasterPathFollowsTheChosenProgram) {
    store(kRasterprogramm, RegistryValue::string(QStringLiteral("Autodesk (CAD Overlay)")));
    store(kCadOverlay, RegistryValue::string(QStringLiteral("/OVL/OVERLAY.ARX")));
    store(kCadRaster, RegistryValue::string(QStringLiteral("/RPRO/RASTER.ARX")));
    open();
    EXPECT_EQ(zusatz().RasterPath()->text(), QStringLiteral("/OVL/OVERLAY.ARX"));
    zusatz().RasterList()->setCurrentIndex(0);
    EXPECT_EQ(zusatz().RasterPath()->text(), QStringLiteral("/RPRO/RASTER.ARX"));
    // A typed path is kept only in the field; switching items reloads the stored path of the item
    // now chosen.
    zusatz().RasterPath()->setText(QStringLiteral("/GETIPPT.ARX"));
    zusatz().RasterList()->setCurrentIndex(1);
    EXPECT_EQ(zusatz().RasterPath()->text(), QStringLiteral("/OVL/OVERLAY.ARX"));
    zusatz().RasterList()->setCurrentIndex(0);
    EXPECT_EQ(zusatz().RasterPath()->text(), QStringLiteral("/RPRO/RASTER.ARX"))
        << "an unsaved typed path is dropped";
}

TEST_F(ExtrasDialogTest, SavingWritesOnlyThePathOfTheChosenProgram) {
    store(kCadOverlay, RegistryValue::string(QStringLiteral("/OVL/OVERLAY.ARX")));
    wdlgExtras& dialog = open();
    zusatz().RasterList()->setCurrentIndex(0);
    zusatz().RasterPath()->setText(QStringLiteral("/NEU/RASTER.ARX"));
    dialog.PBSAVE();
    EXPECT_EQ(stored(kRasterprogramm), RegistryValue::string(QStringLiteral("Tessel (CAD Raster PRO)")));
    EXPECT_EQ(stored(kCadRaster), RegistryValue::string(QStringLiteral("/NEU/RASTER.ARX")));
    // The overlay path is not written, because Overlay is not the chosen program, so its stored
    // value survives.
    EXPECT_EQ(stored(kCadOverlay), RegistryValue::string(QStringLiteral("/OVL/OVERLAY.ARX")));
}

TEST_F(ExtrasDialogTest, UnknownRasterProgramIsKeptByANoChangeOk) {
    store(kRasterprogramm, RegistryValue::string(QStringLiteral("Autodesk CAD Overlay 2000")));
    store(kCadOverlay, RegistryValue::string(QStringLiteral("/OVL/OVERLAY.ARX")));
    wdlgExtras& dialog = open();
    // Only an exact match picks an item, so the longer name chooses none and both paths stay
    // hidden.
    EXPECT_EQ(zusatz().RasterList()->currentIndex(), -1);
    EXPECT_EQ(zusatz().RasterPath()->text(), QString());
    dialog.PBOK();
    EXPECT_EQ(stored(kRasterprogramm), RegistryValue::string(QStringLiteral("Autodesk CAD Overlay 2000")));
    EXPECT_EQ(stored(kCadOverlay), RegistryValue::string(QStringLiteral("/OVL/OVERLAY.ARX")));
    EXPECT_EQ(stored(kCadRaster).type, RegistryType::None);
}

TEST_F(ExtrasDialogTest, ValueNamesMatchWithoutRegardToCase) {
    // The program's readers spell "Größe_Merken"; it is the same value.
    store(QStringLiteral("Allgemein-Größe_Merken"), RegistryValue::dword(1));
    store(QStringLiteral("allgemein-editfont"), RegistryValue::string(QStringLiteral("2")));
    wdlgExtras& dialog = open();
    EXPECT_TRUE(allgemein().KeepSize()->isChecked());
    allgemein().KeepSize()->click();
    dialog.PBSAVE();
    // The save overwrote that value instead of adding a second one, so a third spelling reads the
    // 0 back.
    EXPECT_EQ(stored(QStringLiteral("ALLGEMEIN-GRÖßE_MERKEN")), RegistryValue::dword(0));
}

TEST_F(ExtrasDialogTest, TemplateChooserStartsInTheSysFolderAndFillsTheField) {
    tessarin::gui::ScopedScriptedMessages messages;
    open();
    const QString sys = temp_.filePath(QStringLiteral("SYS/"));
    // Nothing is queued for this click, so the scripted chooser acts as if it were cancelled.
    acad().PrototypButton()->click();
    EXPECT_EQ(acad().Prototyp()->text(), QString()) << "a cancelled chooser changes nothing";
    messages->queueChoice(sys + QStringLiteral("plan.dwt"));
    acad().PrototypButton()->click();
    // The template name is kept as given, while the program choosers below turn theirs into upper
    // case.
    EXPECT_EQ(acad().Prototyp()->text(), sys + QStringLiteral("plan.dwt"))
        << "the name as the chooser gives it";

    // The cancelled request counts too, so two were made.
    ASSERT_EQ(messages->choosers().size(), 2);
    const tessarin::gui::ChooserRequest& request = messages->choosers().last();
    EXPECT_EQ(request.kind, tessarin::gui::ChooserKind::OpenFile);
    EXPECT_EQ(request.caption, QStringLiteral("Zeichnungsvorlagendatei suchen..."));
    EXPECT_EQ(request.start, sys + QStringLiteral("*.DWT"));
    EXPECT_EQ(request.filter, QStringLiteral("Zeichnungsvorlagendatei (*.DWT);;<alle Dateien> (*)"));
    EXPECT_EQ(request.parent, dialog_->PageACAD());
}

TEST_F(ExtrasDialogTest, ProgramChoosersGiveTheNameInUpperCaseAndReturnToTheProgramFolder) {
    struct Case {
        const char* what;
        std::function<QPushButton*(ExtrasDialogTest&)> button;
        std::function<QLineEdit*(ExtrasDialogTest&)> field;
        QString caption;
        QString start;
        QString filter;
    };
    const Case cases[] = {
        {"raster", [](ExtrasDialogTest& t) { return t.zusatz().RasterButton(); },
         [](ExtrasDialogTest& t) { return t.zusatz().RasterPath(); }, QStringLiteral("CAD Raster suchen..."),
         QStringLiteral("*.ARX"), QStringLiteral("ARX-Datei (*.ARX);;<alle Dateien> (*)")},
        {"SICAD", [](ExtrasDialogTest& t) { return t.zusatz().SicadButton(); },
         [](ExtrasDialogTest& t) { return t.zusatz().SicadPath(); },
         QStringLiteral("SICAD-Konvertierungsprogramm suchen..."), QStringLiteral("*.EXE"),
         QStringLiteral(
             "EXE-Dateien (*.EXE);;Batch-Dateien (*.BAT);;COM-Dateien (*.COM);;<alle Dateien> (*)")},
    };
    for (const Case& c : cases) {
        tessarin::gui::ScopedScriptedMessages messages;
        open();
        // Choosing the first raster item lets `Save` at the end write the raster path.
        zusatz().RasterList()->setCurrentIndex(0);
        // Moves away from the program folder before the click, so the check below shows that the
        // chooser itself returns there, even when cancelled.
        QDir::setCurrent(temp_.filePath(QStringLiteral("work")));
        c.button(*this)->click();
        EXPECT_EQ(c.field(*this)->text(), QString()) << c.what << ": cancelled";
        EXPECT_EQ(QFileInfo(tessarin::win::currentFolder()), QFileInfo(programFolder_)) << c.what;

        messages->queueChoice(QStringLiteral("/opt/zusatz/straße/modul.arx"));
        c.button(*this)->click();
        EXPECT_EQ(c.field(*this)->text(), QStringLiteral("/OPT/ZUSATZ/STRAßE/MODUL.ARX")) << c.what;

        ASSERT_EQ(messages->choosers().size(), 2) << c.what;
        const tessarin::gui::ChooserRequest& request = messages->choosers().last();
        EXPECT_EQ(request.caption, c.caption) << c.what;
        EXPECT_EQ(request.start, c.start) << c.what;
        EXPECT_EQ(request.filter, c.filter) << c.what;
        EXPECT_EQ(request.parent, dialog_->PageZusatz()) << c.what;
    }
    // This is the dialog from the last case, SICAD, in which the raster path was never filled; it
    // is written as an empty REG_SZ.
    dialog_->PBSAVE();
    EXPECT_EQ(stored(kCadRaster), RegistryValue::string(QString()))
        << "the last case left the raster path alone";
    EXPECT_EQ(stored(kSicad), RegistryValue::string(QStringLiteral("/OPT/ZUSATZ/STRAßE/MODUL.ARX")));
}

TEST_F(ExtrasDialogTest, ChosenRasterModuleIsStoredInUpperCase) {
    tessarin::gui::ScopedScriptedMessages messages;
    wdlgExtras& dialog = open();
    zusatz().RasterList()->setCurrentIndex(0);
    messages->queueChoice(QStringLiteral("/opt/raster/rpro.arx"));
    zusatz().RasterButton()->click();
    dialog.PBOK();
    // The upper-case name from the chooser is what OK stores.
    EXPECT_EQ(stored(kCadRaster), RegistryValue::string(QStringLiteral("/OPT/RASTER/RPRO.ARX")));
}

// By the name the menu gives it, though the class lives in its library's
// namespace.
TEST_F(ExtrasDialogTest, IsCreatedByClassNameWithItsOwner) {
    tessarin::gui::ClassFactory::registerClass(wdlgExtras::staticMetaObject);
    QWidget owner;
    QObject* created = tessarin::gui::ClassFactory::create(QStringLiteral("wdlgExtras"), &owner);
    // Unregistered at once so the registration does not leak into other tests.
    tessarin::gui::ClassFactory::unregisterClass(QStringLiteral("wdlgExtras"));
    ASSERT_NE(created, nullptr);
    auto* dialog = qobject_cast<wdlgExtras*>(created);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &owner);
    // Made by the factory as a modal top-level window over its owner.
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(dialog->isWindow()) << "a dialog over its owner, not a child of it";
}

TEST_F(ExtrasDialogTest, IniFileIsFoundInTheProgramFolderWithoutRegardToCase) {
    // Lower-case name, while the program looks for "Kardune.INI"; the lookup must ignore case.
    QFile ini(temp_.filePath(QStringLiteral("VUV/kardune.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Windows-1252 on disk: "Größe_merken".
    ini.write("[Allgemein]\r\nGr\xf6\xdf"
              "e_merken=1\r\nEditFont=3\r\n");
    ini.close();
    open();
    EXPECT_TRUE(allgemein().KeepSize()->isChecked());
    // The INI reader must decode the file's single-byte text for "Größe_merken" to match the key
    // it asks for.
    EXPECT_TRUE(allgemein().RadioAndere()->isChecked());
}

} // namespace

namespace {

// Every text of the window fits into the room its layout gives it.
QStringList clippedTexts(QWidget& window) {
    QStringList clipped;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // `isVisibleTo` skips the controls of tab pages that are not current, so each tab must be
        // made current before this is called.
        if (!control->isVisibleTo(&window) ||
            !(qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control))) {
            continue;
        }
        // A control smaller than its minimum size hint in either direction counts as clipped; its
        // object name is reported.
        if (control->width() < control->minimumSizeHint().width() ||
            control->height() < control->minimumSizeHint().height()) {
            clipped << control->objectName();
        }
    }
    return clipped;
}

TEST_F(ExtrasDialogTest, EveryPageAtTheDialogsSizeShowsItsControlsWhole) {
    wdlgExtras& dialog = open();
    for (int tab = 0; tab < dialog.Tabs()->count(); ++tab) {
        dialog.Tabs()->setCurrentIndex(tab);
        // Lets the layout settle after the tab switch, before sizes are measured.
        QApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(dialog)) << "tab " << tab;
        tessarin::testing::saveScreenshot(dialog, QStringLiteral("voreinstellungen_%1").arg(tab + 1));
    }
}

// From the tabs through each page's fields to OK, Abbrechen, Übernehmen.
TEST_F(ExtrasDialogTest, TheTabKeyVisitsThePagesBeforeTheButtons) {
    wdlgExtras& dialog = open();
    QStringList chain;
    // Walks the whole focus chain once, from the widget after the dialog round to the dialog
    // again.
    for (QWidget* widget = dialog.nextInFocusChain(); widget != &dialog;
         widget = widget->nextInFocusChain()) {
        chain << widget->objectName();
    }
    const auto at = [&chain](const char* name) {
        // `indexOf` gives -1 for a name missing from the chain, so a field that cannot take focus
        // fails the check against "TABSYSTEM".
        return chain.indexOf(QString::fromLatin1(name));
    };
    for (const char* field : {"CHKB_CONFIRMCLOSE", "SLEPROTOTYP", "SLESICAD"}) {
        EXPECT_GT(at(field), at("TABSYSTEM")) << field;
        EXPECT_LT(at(field), at("PBOK")) << field;
    }
    EXPECT_LT(at("PBOK"), at("PBABBRUCH"));
    EXPECT_LT(at("PBABBRUCH"), at("PBSAVE"));
}

TEST_F(ExtrasDialogTest, LargerFontsDoNotClipAnyText) {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(20);
    // Set before opening, so the dialog is built with the 20-point font; `adjustSize` then lets it
    // grow.
    QApplication::setFont(large);
    wdlgExtras& dialog = open();
    dialog.adjustSize();
    for (int tab = 0; tab < dialog.Tabs()->count(); ++tab) {
        dialog.Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(clippedTexts(dialog), QStringList()) << "tab " << tab;
    }
    // Only non-fatal checks come before this, so the application font is restored even when a
    // check fails.
    QApplication::setFont(before);
}

} // namespace
