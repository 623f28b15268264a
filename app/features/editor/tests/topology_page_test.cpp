// The topology page in the editor over the installed catalogue: what each
// click writes and switches, the enable rule per topology, and a write the
// table refuses.
#include "gui/class_factory.h"
#include "representation_pages_fixture.h"

using tessarin::harrowin::FieldList;

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

// Stands in for the symbol page and keeps the notifications it hears.
class SymbolPageRecorder : public EditorPage {
public:
    // The object name is the symbol page's own name, so the editor places this recorder where the
    // real page would go.
    explicit SymbolPageRecorder(QWidget* owner) : EditorPage(owner, QStringLiteral("WDTAOBJVERWSYMBOLE_PX")) {
        setObjectName(QStringLiteral("WDTAOBJVERWSYMBOLE"));
    }
    // Records every notification except the periodic check, which the editor's timer sends at any
    // time, then hands each one on to the base page.
    bool NOTIFY(int kind, const QVariant& description = QVariant()) override {
        if (kind != PeriodicCheck) {
            heard << kind;
        }
        return EditorPage::NOTIFY(kind, description);
    }
    QList<int> heard;
};

class TopologyPage : public RepresentationPagesTest {
protected:
    void SetUp() override {
        RepresentationPagesTest::SetUp();
        // Registered after the base SetUp, so the editor created later in the test builds this
        // recorder in place of the symbol page.
        tessarin::gui::ClassFactory::registerClass(QStringLiteral("WDTAOBJVERWSYMBOLE"), [](QWidget* owner) {
            return new SymbolPageRecorder(owner);
        });
    }
    void TearDown() override {
        RepresentationPagesTest::TearDown();
        // Unregisters the recorder and registers the editor's classes again, so tests that run
        // later get the real symbol page.
        tessarin::gui::ClassFactory::unregisterClass(QStringLiteral("WDTAOBJVERWSYMBOLE"));
        tessarin::editor::registerEditorClasses();
    }
    SymbolPageRecorder& symbolPage() const {
        // The fourth tab holds the page the factory registered in SetUp.
        return *static_cast<SymbolPageRecorder*>(editor->Pages()->ATABS().at(3));
    }
    // The code of the selected topology button: 1, 2, 3, or 0 for none.
    static int selectedTopology(const WDTAOBJVERWART& page) {
        // Buttons 1 to 3 are area, line and point; the first checked one wins.
        for (int topology = 1; topology <= 3; ++topology) {
            if (page.topologyButton(topology)->isChecked()) {
                return topology;
            }
        }
        return 0;
    }
};

TEST_F(TopologyPage, EachTopologyClickWritesTheFieldAndTheStateAtOnce) {
    installCatalogue();
    struct Case {
        const char* what;
        const char* code;
        int click;
        const char* mode; // MODE afterwards
        bool symbolBox;   // CHKSYMB enabled afterwards
    };
    // MODE changes only when the target topology has a mode of its own to set: going to a point
    // writes PUNKT, and going from a point or a line to an area writes UM_UM. An area going to a
    // line and a point going to a line keep the old mode. The symbol box is enabled only for an
    // area.
    const Case cases[] = {
        {"area to line keeps the area's mode", "01001", 2, "HA_FL", false},
        {"area to point writes the point mode", "01001", 3, "PUNKT", false},
        {"area to area keeps its mode", "01001", 1, "HA_FL", true},
        {"point to area gets the area mode", "02001", 1, "UM_UM", true},
        {"line to area gets the area mode", "03004", 1, "UM_UM", true},
        {"line to point", "03004", 3, "PUNKT", false},
        {"point to point writes the point mode again", "02001", 3, "PUNKT", false},
        {"point to line keeps the mode", "02001", 2, "PUNKT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WDTAOBJVERWART& page = showPage<WDTAOBJVERWART>(c.code, TopologyTab);
        // Cleared first, so a click on the topology already selected (area to area, point to
        // point) must set NTOPO itself rather than leave it from showing the record.
        state().NTOPO = 0; // a repeated click sets it again
        page.topologyButton(c.click)->click();
        EXPECT_EQ(field("FLAECHE"), QString::number(c.click));
        EXPECT_EQ(state().NTOPO, c.click);
        EXPECT_EQ(field("MODE"), QString::fromLatin1(c.mode));
        EXPECT_EQ(selectedTopology(page), c.click);
        EXPECT_EQ(page.symbolBox()->isEnabled(), c.symbolBox);
        EXPECT_EQ(symbolPage().heard, QList<int>()) << "only the symbol box concerns the symbol page";
        EXPECT_TRUE(editBoxes().isEmpty());
        // Leaves the record without its changes.
        messages->queueAnswer(QMessageBox::No);
        // Going to the chapter heading raises the save question, answered by the queued No, so the
        // next case starts from the record as installed.
        editor->selectCode(QStringLiteral("01000"));
    }
}

TEST_F(TopologyPage, AnAreaThatWasAPointIsSavedWithAnAreaModeAndItsFlags) {
    installCatalogue();
    WDTAOBJVERWART& page = showPage<WDTAOBJVERWART>(QStringLiteral("01001"), TopologyTab);
    // Area, then point, then area again: the second click does not restore HA_FL but writes UM_UM
    // with both boundary flags, and the hatch flag of HA_FL is cleared.
    page.topologyButton(3)->click();
    EXPECT_EQ(field("MODE"), QStringLiteral("PUNKT"));
    page.topologyButton(1)->click();
    EXPECT_EQ(field("MODE"), QStringLiteral("UM_UM"));
    EXPECT_TRUE(state().LSWUM && state().LFARBUM);
    EXPECT_FALSE(state().LSWSCHRAFF) << "the hatch of the old mode is gone";
    editor->PBSAVE();
    // A separate table handle reads what was saved, independent of the editor's server.
    tessarin::catalogue::dbObjVerw stored(nullptr);
    ASSERT_TRUE(stored.Seek(QStringLiteral("01001")));
    EXPECT_EQ(stored.FieldGet("MODE").toString().trimmed(), QStringLiteral("UM_UM"));
    EXPECT_EQ(stored.FieldGet("FLAECHE").toInt(), 1);
    stored.Close();
}

TEST_F(TopologyPage, TheSymbolBoxWritesOneOrZeroAndTellsTheSymbolPage) {
    installCatalogue();
    WDTAOBJVERWART& page = showPage<WDTAOBJVERWART>(QStringLiteral("01001"), TopologyTab);
    ASSERT_TRUE(page.symbolBox()->isEnabled());
    EXPECT_FALSE(page.symbolBox()->isChecked());
    EXPECT_TRUE(state().LNOSYMBOL);

    page.symbolBox()->click();
    EXPECT_EQ(field("MITSYMB"), QStringLiteral("1"));
    EXPECT_FALSE(state().LNOSYMBOL);
    // Each click on the box sends kind -1 to the symbol page, even though that page has no server
    // bound.
    EXPECT_EQ(symbolPage().heard, QList<int>{-1}) << "told although it is not bound";
    EXPECT_EQ(symbolPage().Server(), nullptr);

    page.symbolBox()->click();
    EXPECT_EQ(field("MITSYMB"), QStringLiteral("0")) << "a cleared box is 0, not empty";
    EXPECT_TRUE(state().LNOSYMBOL);
    EXPECT_EQ(symbolPage().heard, (QList<int>{-1, -1}));

    // Line: the option stays stored but cannot be changed.
    page.symbolBox()->click();
    // The box is checked before switching to a line: MITSYMB stays 1 and the box stays checked but
    // is disabled, and a periodic check does not enable it again.
    page.topologyButton(2)->click();
    EXPECT_EQ(field("MITSYMB"), QStringLiteral("1"));
    EXPECT_TRUE(page.symbolBox()->isChecked());
    EXPECT_FALSE(page.symbolBox()->isEnabled());
    EXPECT_EQ(state().NTOPO, 2);
    periodicCheck();
    EXPECT_FALSE(page.symbolBox()->isEnabled());
}

TEST_F(TopologyPage, WhatIsEnabledFollowsTheRecordsTopology) {
    installCatalogue();
    const QStringList buttons{"RDBFLAECHE", "RDBLINIE", "RDBPUNKT"};
    struct Case {
        const char* what;
        const char* code;
        int selected;
        bool buttonsEnabled;
        bool symbolBox;
    };
    // A group heading has its topology buttons enabled with none selected; only an area enables
    // the symbol box.
    const Case cases[] = {
        {"chapter heading", "01000", 0, false, false},
        {"group heading", "01100", 0, true, false},
        {"area", "01001", 1, true, true},
        {"line", "03004", 2, true, false},
        {"point", "02001", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WDTAOBJVERWART& page = showPage<WDTAOBJVERWART>(c.code, TopologyTab);
        periodicCheck();
        screenshot(QStringLiteral("topologie_") + QString::fromLatin1(c.code));
        EXPECT_EQ(selectedTopology(page), c.selected);
        const QStringList enabled = enabledControls(page);
        for (const QString& button : buttons) {
            EXPECT_EQ(enabled.contains(button), c.buttonsEnabled) << button.toStdString();
        }
        EXPECT_EQ(page.symbolBox()->isEnabled(), c.symbolBox);
        // All controls count as disabled exactly when the topology buttons are disabled, which is
        // only for the chapter heading.
        EXPECT_EQ(page.ALLCONTROLSDISABLED(), !c.buttonsEnabled);
    }
    // The root has no record: nothing to edit.
    editor->Tree()->setCurrentIndex(editor->TreeItems()->root());
    periodicCheck();
    EXPECT_TRUE(editor->Pages()->ATABS().at(0)->ALLCONTROLSDISABLED());
}

TEST_F(TopologyPage, AModeTheTableCannotHoldIsReportedNotSwallowed) {
    // A profile table of an older program that has no MODE field yet.
    FieldList fields = pageFields();
    // Index 3 is MODE in pageFields' order. The assertion below checks this on a fresh copy, so
    // the rows carry only code, name and FLAECHE.
    fields.removeAt(3);
    ASSERT_EQ(pageFields().at(3).name, QStringLiteral("MODE"));
    makePageCatalogue({{"01000", "Art der baulichen Nutzung", 0}, {"01001", "Wohnbauflächen", 1}}, fields);
    WDTAOBJVERWART& page = showPage<WDTAOBJVERWART>(QStringLiteral("01001"), TopologyTab);
    page.topologyButton(3)->click();
    // The point mode cannot be stored, which shows as exactly one warning box that names MODE
    // rather than a silent failure.
    ASSERT_EQ(editBoxes().size(), 1);
    EXPECT_EQ(editBoxes().first().kind, tessarin::gui::BoxKind::Warning);
    EXPECT_TRUE(editBoxes().first().text.contains(QStringLiteral("MODE")))
        << editBoxes().first().text.toStdString();
    // The topology itself was written.
    EXPECT_EQ(field("FLAECHE"), QStringLiteral("3"));
    EXPECT_EQ(state().NTOPO, 3);
}

} // namespace

} // namespace tessarin::editor
