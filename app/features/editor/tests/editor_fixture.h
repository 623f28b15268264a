#pragma once
// The designation editor's tests: a program folder of their own with the
// standard profile and its catalogue as real tables, a main window stand-in
// that holds the progress bar and records what reaches the DDE server, and
// a way to answer the editor's modal input and selection dialogs.
#include "base/catalogue_service.h"
#include "base/progress_bar_owner.h"
#include "catalogue_fixture.h"
#include "editor/catalogue_record.h"
#include "editor/editor_pages.h"
#include "editor/pages/editor_classes.h"
#include "editor/wdta_obj_verw.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <functional>
#include <memory>

namespace tessarin::editor::testing {

// Records the calls the editor makes on the application DDE server, in the
// names of its members.
class DdeServerRecorder : public base::CatalogueService {
public:
    bool notifyCatalogue(int code) override {
        calls << QStringLiteral("NOTIFY %1").arg(code);
        return true;
    }
    void reopenCatalogue() override { calls << QStringLiteral("UPDATESERVER"); }
    QStringList calls;
};

// A window of type Window that owns a catalogue service, as the main window does.
template <class Window> class WithCatalogueService : public Window, public base::CatalogueServiceOwner {
public:
    using Window::Window;
    base::CatalogueService* catalogueService() const override { return service; }
    base::CatalogueService* service = nullptr;
};

// A window of type Window as the editor's owner, as the main window is one
// to it: the catalogue service and the progress bar.
template <class Window>
class EditorOwnerOf : public WithCatalogueService<Window>, public base::ProgressBarOwner {
public:
    QProgressBar* progressBar() const override { return bar; }
    QProgressBar* bar = nullptr;
};
using EditorOwner = EditorOwnerOf<QWidget>;

// Runs `answer` on the next modal dialog of type Dialog as soon as it shows.
template <class Dialog> void answerNextDialog(std::function<void(Dialog&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start(5);
}

class EditorTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        registerEditorClasses();
        makeProfiles({{1, "Standard", "DODIRID"}});
        owner.bar = &progressBar;
        owner.service = &dde;
    }
    void TearDown() override {
        editor.reset();
        CatalogueTest::TearDown();
    }

    static harrowin::FieldList fields() {
        harrowin::FieldList fields{
            {"CODE_NR", "C", 5, 0},   {"TYPUS", "C", 40, 0},  {"FLAECHE", "N", 1, 0},
            {"MODE", "C", 6, 0},      {"MITSYMB", "C", 1, 0}, {"DARST_N_SW", "C", 1, 0},
            {"DARST_N_F", "C", 1, 0}, {"USERMOD", "L", 1, 0}, {"RECHT", "C", 20, 0}};
        for (const auto& [field, value] : newRecordDefaults()) {
            fields.append({field, "C", 10, 0});
        }
        return fields;
    }
    // The standard profile's catalogue: {code, name, topology, mode} per record.
    // Its index is built here, as the program's start builds it.
    void makeCatalogue(const QList<QVariantList>& rows) {
        makeTable(QStringLiteral("DODIRID.DBF"), fields(), rows);
        catalogue::dbObjVerw(nullptr).Close();
    }
    void makeSmallCatalogue() {
        makeCatalogue({{"01000", "Art der baulichen Nutzung", 0},
                       {"01100", "Wohnbauflächen", 0},
                       {"01101", "Reines Wohngebiet", 1, "HA_RS"},
                       {"01102", "Allgemeines Wohngebiet", 1, "FL_FL"},
                       {"02000", "Verkehrsflächen", 0},
                       {"02001", "Straßenbegrenzungslinie", 2, "MARKI"}});
    }
    WDTAOBJVERW& open() {
        editor = std::make_unique<WDTAOBJVERW>(&owner);
        return *editor;
    }
    // The texts of the items below `parent` (the root's children by default).
    QStringList itemsBelow(const QModelIndex& parent) const {
        QStringList texts;
        const QAbstractItemModel* model = editor->TreeItems()->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            texts << model->index(row, 0, parent).data().toString();
        }
        return texts;
    }
    // As the user types it: the binding takes it, the editor hears of it.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    QString current() const { return editor->SERVER()->FieldGetTrim("CODE_NR").toString().trimmed(); }
    QString selectedItem() const { return DesignationTree::nameOf(editor->Tree()->currentIndex()); }
    // An editor closed with a changed name, and the answer to its save
    // question: whether the editor goes, and the name the table then holds.
    struct ClosingCase {
        const char* name;
        QMessageBox::StandardButton answer;
        bool closes;
        const char* savedName;
    };
    static QList<ClosingCase> closingCases() {
        return {{"Ja", QMessageBox::Yes, true, "Geändert"},
                {"Nein", QMessageBox::No, true, "Reines Wohngebiet"},
                {"Abbrechen", QMessageBox::Cancel, false, "Reines Wohngebiet"}};
    }
    // A small catalogue made anew for the next editor to open.
    void remakeSmallCatalogue() {
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
        makeSmallCatalogue();
    }
    // Changes the name of record 01101 as the user types it, and queues the
    // answer to the save question.
    void changeName(WDTAOBJVERW& opened, QMessageBox::StandardButton answer) {
        opened.selectCode(QStringLiteral("01101"));
        type(opened.nameEdit(), QStringLiteral("Geändert"));
        messages->queueAnswer(answer);
    }
    // What closing left: one save question; the editor gone, or running on
    // the record with the change on screen; the table as answered.
    void expectClosedAsAnswered(const QPointer<WDTAOBJVERW>& opened, const ClosingCase& c) {
        EXPECT_EQ(boxesWith(QStringLiteral("Objektverwaltung")).size(), 1);
        EXPECT_EQ(opened.isNull(), c.closes);
        if (opened != nullptr) {
            EXPECT_TRUE(opened->isVisible());
            EXPECT_EQ(opened->SERVER()->FieldGetTrim("CODE_NR").toString().trimmed(),
                      QStringLiteral("01101"));
            EXPECT_EQ(opened->nameEdit()->text(), QStringLiteral("Geändert"));
        }
        catalogue::dbObjVerw table;
        ASSERT_TRUE(table.Seek(QStringLiteral("01101")));
        EXPECT_EQ(table.FieldGetTrim("TYPUS").toString(), QString::fromUtf8(c.savedName));
        table.Close();
        messages->clear();
    }
    QList<gui::MessageBoxRequest> boxesWith(const QString& caption) const {
        QList<gui::MessageBoxRequest> found;
        for (const gui::MessageBoxRequest& box : messages->boxes()) {
            if (box.caption == caption) {
                found << box;
            }
        }
        return found;
    }

    EditorOwner owner;
    QProgressBar progressBar;
    DdeServerRecorder dde;
    std::unique_ptr<WDTAOBJVERW> editor;
};

} // namespace tessarin::editor::testing
