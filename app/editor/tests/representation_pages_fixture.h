#pragma once
// The topology, area and linear pages inside the real editor: over the
// catalogue the installation delivers (copied into the standard profile's
// table), or over a small catalogue made for the case at hand. Pages are
// shown as the user shows them, by selecting their tab.
#include "editor/pages/wdta_obj_verw_art.h"
#include "editor/pages/wdta_obj_verw_darstellung.h"
#include "editor/pages/wdta_obj_verw_darstellunglin.h"
#include "editor_fixture.h"
#include "shell/installation_files.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::editor::testing {

class RepresentationPagesTest : public EditorTest {
protected:
    static constexpr int TopologyTab = 1;
    static constexpr int AreaTab = 2;
    static constexpr int LineTab = 3;

    // The master catalogue of a fresh installation becomes the standard
    // profile's table, as the program's first start makes it.
    void installCatalogue() {
        const QString folder = path(QStringLiteral("install")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(folder));
        QString error;
        // Writing the installation puts the dictionary into every table
        // class; the editor's tests run without it, as before.
        MyServerDictionary* const dictionary = MyServer::Dictionary();
        const bool written =
            shell::InstallationFiles(folder, folder + QStringLiteral("SYS/"), folder).write(error);
        MyServer::SetDictionary(dictionary);
        ASSERT_TRUE(written) << error.toStdString();
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("VKRX.*")}, QDir::Files)) {
            // The index is the program's to build.
            if (file.suffix().compare(QLatin1String("CDX"), Qt::CaseInsensitive) != 0) {
                ASSERT_TRUE(QFile::copy(file.filePath(), path(QStringLiteral("DODIRID.") + file.suffix())));
            }
        }
        dbObjVerw(nullptr).Close();
    }

    // The editor, shown, on the record of `code`, with page `number` on top.
    template <class Page> Page& showPage(const QString& code, int number) {
        if (editor == nullptr) {
            open();
            owner.resize(900, 520);
            editor->resize(900, 520);
            owner.show();
        }
        editor->selectCode(code);
        EXPECT_EQ(current(), code);
        editor->tabControl()->setCurrentIndex(number - 1);
        auto* page = qobject_cast<Page*>(editor->Pages()->ATABS().at(number - 1));
        EXPECT_NE(page, nullptr);
        page->ensurePolished();
        return *page;
    }

    // With TESSARIN_SCREENSHOTS naming a folder, the editor as it stands is
    // saved there as `name`.png, for a person to look at.
    void screenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
        if (!folder.isEmpty() && editor != nullptr) {
            editor->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    // The editor's check, as its timer runs it.
    void periodicCheck() { editor->CHKPBSAVE(); }

    QString field(const char* name) const { return editor->SERVER()->FieldGet(name).toString().trimmed(); }
    EditorState& state() const { return *editor->STATE(); }
    QList<gui::MessageBoxRequest> editBoxes() const {
        return boxesWith(QStringLiteral("Festsetzung bearbeiten"));
    }

    // The names of the page's enabled controls.
    static QStringList enabledControls(const MyDataWindow& page) {
        QStringList names;
        for (const QWidget* control : page.GetAllChildren()) {
            if (!control->testAttribute(Qt::WA_ForceDisabled) && !control->objectName().isEmpty()) {
                names << control->objectName();
            }
        }
        return names;
    }

    // A catalogue of designations made for a case, one row per record with
    // the values in this field order.
    static FieldList pageFields() {
        return {{"CODE_NR", "C", 5, 0},   {"TYPUS", "C", 40, 0},   {"FLAECHE", "N", 1, 0},
                {"MODE", "C", 6, 0},      {"MITSYMB", "C", 1, 0},  {"DARST_N_SW", "C", 1, 0},
                {"DARST_N_F", "C", 1, 0}, {"RSFP1VSZ", "N", 2, 0}, {"SYMB", "C", 30, 0},
                {"SYMB2", "C", 30, 0},    {"RSFP1ABR", "C", 6, 0}, {"RSFP1BREIT", "C", 6, 0},
                {"USERMOD", "L", 1, 0}};
    }
    void makePageCatalogue(const QList<QVariantList>& rows, const FieldList& fields = pageFields()) {
        makeTable(QStringLiteral("DODIRID.DBF"), fields, rows);
        dbObjVerw(nullptr).Close();
    }
};

} // namespace tessarin::editor::testing
