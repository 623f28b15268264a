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

// The editor's owner as the main window is one to it: the catalogue service
// and the progress bar.
class EditorOwner : public WithCatalogueService<QWidget>, public base::ProgressBarOwner {
public:
    QProgressBar* progressBar() const override { return bar; }
    QProgressBar* bar = nullptr;
};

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

    static FieldList fields() {
        FieldList fields{{"CODE_NR", "C", 5, 0},   {"TYPUS", "C", 40, 0},  {"FLAECHE", "N", 1, 0},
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
