#pragma once
// The style pages' tests: a catalogue with the fields of the installed
// dictionary, records of every topology, and an owner that offers a page
// what the editor does (its catalogue server, its state worked out on every
// record change before the page hears of it, its support-path folders).
#include "dictionary_catalogue_fixture.h"
#include "editor/editor_context.h"
#include "editor/editor_state.h"
#include "editor/styles/wdlg_dwg_choice.h"

#include <QAbstractButton>
#include <QFile>

namespace tessarin::editor::testing {

// Works the editor's state out on every record change, as the editor does.
class StateFollower : public harrowin::ServerListener {
public:
    explicit StateFollower(editor::EditorState& state) : state_(state) {}
    bool serverNotify(harrowin::dbGeneralDBServer& server, int kind, const QVariant&) override {
        if (kind != harrowin::NOTIFYFIELDCHANGE && kind != harrowin::NOTIFYCLOSE) {
            state_.derive(server);
        }
        return true;
    }

private:
    editor::EditorState& state_;
};

// A page's owner as the editor is one to its pages.
class PageOwner : public QWidget, public editor::EditorContext {
public:
    harrowin::dbGeneralDBServer* catalogueServer() const override { return server; }
    editor::EditorState* editorState() const override { return state; }
    QStringList lineTypes() const override { return {}; }
    QStringList supportPath() const override { return folders; }
    bool isBuilding() const override { return false; }

    harrowin::dbGeneralDBServer* server = nullptr;
    editor::EditorState* state = nullptr;
    QStringList folders;
};

class PageOwnerTest : public DictionaryCatalogueTest {
protected:
    void TearDown() override {
        if (server != nullptr) {
            server->UnRegisterClient(&follower);
            server->Close();
            server.reset();
        }
        EditorTest::TearDown();
    }

    // Records of every topology and representation the pages tell apart.
    void makeStyleCatalogue() {
        makeDictionaryCatalogue({
            {{"CODE_NR", "01000"}, {"TYPUS", "Art der baulichen Nutzung"}, {"FLAECHE", 0}},
            {{"CODE_NR", "01100"}, {"TYPUS", "Wohnbauflächen"}, {"FLAECHE", 0}},
            // Edge signatures in both versions, closed and with a corner element.
            {{"CODE_NR", "01101"},
             {"TYPUS", "Reines Wohngebiet"},
             {"FLAECHE", 1},
             {"MODE", "RS_US"},
             {"RS_BLK", "ZAUN"},
             {"RS_BLK_F", "ZAUNF"},
             {"RS_ABST0", "T"},
             {"RSNB1ECKE", 0},
             {"RS_ABST0_F", "F"},
             {"RSNB1ECKEF", 1},
             {"RSECKDREHF", "T"},
             {"RS_EBLK_F", "ECKE"},
             {"RS_EINH", "2"},
             {"RS_MIN", "1"},
             {"RS_VSZ", "1"},
             {"RS_EINH_F", "3"},
             {"RS_MIN_F", "1"},
             {"RS_VSZ_F", "-1"}},
            // An edge signature in colour only, never given a representation.
            {{"CODE_NR", "01102"}, {"TYPUS", "Allgemeines Wohngebiet"}, {"FLAECHE", 1}, {"MODE", "HA_RS"}},
            // An area with an additional symbol, its angle picked on the screen.
            {{"CODE_NR", "01103"},
             {"TYPUS", "Besonderes Wohngebiet"},
             {"FLAECHE", 1},
             {"MODE", "BS_FL"},
             {"MITSYMB", "1"},
             {"SYMB", "BAUM"},
             {"S_WIN", "Pause"},
             {"M_SCAL", "1"},
             {"MITDLG", "0"},
             {"MITTBOX", "1"},
             {"S_X_FACT", "1"},
             {"S_Y_FACT", "1"},
             {"RS_ABST0", "F"},
             {"RSNB1ECKE", 0},
             {"RSECKDREH", "F"}},
            // An area without a symbol.
            {{"CODE_NR", "01104"},
             {"TYPUS", "Dorfgebiet"},
             {"FLAECHE", 1},
             {"MODE", "FL_FL"},
             {"SYMB", "BAUM"}},
            {{"CODE_NR", "02000"}, {"TYPUS", "Verkehrsflächen"}, {"FLAECHE", 0}},
            {{"CODE_NR", "02001"},
             {"TYPUS", "Straßenbegrenzungslinie"},
             {"FLAECHE", 2},
             {"MODE", "MARKI"},
             {"SYMB", "PFEIL"}},
            // A point designation, which has no symbol option of its own.
            {{"CODE_NR", "03001"},
             {"TYPUS", "Einzelbaum"},
             {"FLAECHE", 3},
             {"MODE", "PUNKT"},
             {"SYMB", "BAUM"},
             {"S_WIN", "45"},
             {"M_SCAL", "0"},
             {"S_X_FACT", "2"},
             {"S_Y_FACT", "2.5"}},
        });
    }

    // The catalogue's server, the state and the support folders, offered
    // to the pages by their owner.
    void openServer(const QStringList& supportPath = {}) {
        server = std::make_unique<catalogue::dbObjVerw>(nullptr);
        ASSERT_TRUE(server->Used());
        server->RegisterClient(&follower);
        state.derive(*server);
        pageOwner.server = server.get();
        pageOwner.state = &state;
        pageOwner.folders = supportPath;
    }
    // Makes the record of `code` current; the page bound hears code 3.
    void go(const QString& code) { ASSERT_TRUE(server->Seek(code)) << code.toStdString(); }
    QString field(const char* name) const { return server->FieldGet(name).toString(); }

    // A folder of the temporary folder holding copies of a sample drawing.
    QString drawingFolder(const QString& name, const QStringList& fileNames) {
        QDir(dir.path()).mkpath(name);
        const QString folder = dir.filePath(name);
        for (const QString& fileName : fileNames) {
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2000_sample.dwg"),
                            folder + u'/' + fileName));
        }
        return folder;
    }
    // The next block chooser picks the drawing of that file name and
    // confirms; an empty name cancels.
    static void chooseNextBlock(const QString& fileName) {
        editor::testing::answerNextDialog<WDLGDWGCHOICE>([fileName](WDLGDWGCHOICE& chooser) {
            for (int row = 0; row < chooser.entries().size() && !fileName.isEmpty(); ++row) {
                if (chooser.entries().at(row).fileName == fileName) {
                    chooser.LISTVIEWMOUSEBUTTONDOWN(row);
                    chooser.PBOK();
                    return;
                }
            }
            chooser.PBABBRUCH();
        });
    }

    PageOwner pageOwner;
    editor::EditorState state;
    StateFollower follower{state};
    std::unique_ptr<catalogue::dbObjVerw> server;
};

// A page of class Page over the style catalogue's server, with its owner.
template <class Page> class PageTest : public PageOwnerTest {
protected:
    Page& openPage(const QStringList& supportPath = {}) {
        openServer(supportPath);
        page = std::make_unique<Page>(&pageOwner, 0);
        // As showing it would: its controls report to the page.
        page->ensurePolished();
        return *page;
    }
    template <class T = QWidget> T* control(const char* name) const {
        T* found = page->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    bool checked(const char* name) const { return control<QAbstractButton>(name)->isChecked(); }
    void click(const char* name) const { control<QAbstractButton>(name)->click(); }

    std::unique_ptr<Page> page;
};

} // namespace tessarin::editor::testing
