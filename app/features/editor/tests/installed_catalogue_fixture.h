#pragma once
// The designation editor over the catalogue an installation delivers: the
// master catalogue written as a new installation writes it and copied to the
// standard profile's table as the first use copies it, with records changed
// where a test needs another representation, and support folders of drawings
// and line types that the CAD program's start profile names in the registry.
#include "editor_fixture.h"
#include "support/test_process.h"
#include "testing/widget_assertions.h"
#include "win/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessarin::editor::testing {

class CatalogueInstallTest : public EditorTest {
protected:
    // The tab numbers of the pages, 1-based as the editor counts them.
    static constexpr int TopologyTab = 1;
    static constexpr int AreaTab = 2;
    static constexpr int LineTab = 3;
    static constexpr int OffsetPolylineTab = 7;
    static constexpr int WideNarrowTab = 8;
    static constexpr int EdgePolylineTab = 9;
    static constexpr int InformationTab = 11;

    // A fresh installation in a folder of its own, written by the program's
    // own installation; its master catalogue becomes the standard profile's
    // table, as the program's first start makes it, with the data dictionary
    // beside it, from which the table's index is built.
    void installCatalogue() {
        ASSERT_TRUE(installation.isValid());
        const QString programFolder = installation.filePath(QStringLiteral("VUV")) + u'/';
        const tessarin::testing::ProgramRun written =
            tessarin::testing::runProgram(QStringLiteral("installation_writer"), {programFolder});
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        for (const QFileInfo& file : QDir(programFolder).entryInfoList(QDir::Files)) {
            const QString base = file.completeBaseName().toUpper();
            if (base == u"DATABASE" || base == u"STRUCTURE" || base == u"INDEX") {
                ASSERT_TRUE(QFile::copy(file.filePath(), path(file.fileName())));
            } else if (base == u"VKRX" && file.suffix().toUpper() != u"CDX") {
                // The index is the program's to build.
                ASSERT_TRUE(QFile::copy(file.filePath(), path(QStringLiteral("DODIRID.") + file.suffix())));
            }
        }
        catalogue::dbObjVerw(nullptr).Close();
    }

    // Writes fields of the record of `code` before the editor opens.
    void changeRecord(const QString& code, const QList<std::pair<QString, QVariant>>& values) {
        catalogue::dbObjVerw table;
        ASSERT_TRUE(table.Seek(code)) << code.toStdString();
        for (const auto& [field, value] : values) {
            ASSERT_TRUE(table.FieldPut(field, value)) << field.toStdString();
        }
        EXPECT_TRUE(table.Commit());
        table.Close();
    }
    // A field of the record of `code` as the table holds it.
    QString stored(const QString& code, const QString& field) {
        catalogue::dbObjVerw table;
        EXPECT_TRUE(table.Seek(code)) << code.toStdString();
        const QString value = table.FieldGet(field).toString().trimmed();
        table.Close();
        return value;
    }

    // A folder of the temporary folder holding copies of test drawings
    // ({name on disk, drawing}) and files of the given texts.
    QString supportFolder(const QString& name, const QList<std::pair<QString, const char*>>& drawings,
                          const QList<std::pair<QString, QString>>& texts = {}) {
        const QString folder = dir.filePath(QStringLiteral("support/") + name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const auto& [fileName, source] : drawings) {
            EXPECT_TRUE(QFile::copy(drawing(source), folder + u'/' + fileName)) << fileName.toStdString();
        }
        for (const auto& [fileName, text] : texts) {
            QFile file(folder + u'/' + fileName);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toLatin1());
        }
        return folder;
    }
    static QString drawing(const char* name) {
        return QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + QLatin1String(name);
    }
    // The CAD program's start profile names these folders as its support
    // path; the editor reads it when it opens.
    static void setSupportPath(const QStringList& folders) {
        const QString release = QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0");
        const QString product = QStringLiteral("ACAD-1:407");
        win::RegistryStore store;
        store.setValue(win::RootLocalMachine, release, QStringLiteral("CurVer"),
                       win::RegistryValue::string(product));
        const QString profiles = release + u'\\' + product + QStringLiteral("\\Profiles");
        store.setValue(win::RootCurrentUser, profiles, QString(), win::RegistryValue::string("Planung"));
        store.setValue(win::RootCurrentUser, profiles + QStringLiteral("\\Planung\\General"),
                       QStringLiteral("ACAD"), win::RegistryValue::string(folders.join(u';')));
    }

    // The editor's page of that tab number, made current as a click on its
    // tab makes it.
    template <class Page> Page& showPage(int tab) {
        editor->tabControl()->setCurrentIndex(tab - 1);
        auto* page = qobject_cast<Page*>(editor->Pages()->ATABS().at(tab - 1));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    template <class Control = QWidget> Control* control(const QWidget& page, const char* name) const {
        auto* found = page.findChild<Control*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The names of the page's controls that are enabled by their own state.
    static QStringList enabledControls(const fennick::MyDataWindow& page) {
        QStringList names;
        for (const QWidget* child : page.GetAllChildren()) {
            if (!child->testAttribute(Qt::WA_ForceDisabled) && !child->objectName().isEmpty()) {
                names << child->objectName();
            }
        }
        names.sort();
        return names;
    }

    // For each record in turn, which of the page's controls are enabled: the
    // black-and-white group, the colour group, both or none; what the page
    // hides stays hidden, and the page counts as unused when no group is on.
    struct EnableCase {
        const char* code;
        const char* mode; // nullptr: as installed
        bool blackAndWhite;
        bool colour;
    };
    template <class Page>
    void checkEnabling(int tab, const QList<EnableCase>& cases, QStringList blackAndWhite,
                       QStringList colour) {
        for (const EnableCase& c : cases) {
            if (c.mode != nullptr) {
                changeRecord(c.code, {{"MODE", c.mode}});
            }
        }
        open();
        auto& page = showPage<Page>(tab);
        const QStringList hidden = hiddenControls(page);
        for (const EnableCase& c : cases) {
            SCOPED_TRACE(c.code);
            editor->selectCode(c.code);
            QStringList expected =
                (c.blackAndWhite ? blackAndWhite : QStringList()) + (c.colour ? colour : QStringList());
            expected.sort();
            EXPECT_EQ(enabledControls(page), expected);
            EXPECT_EQ(hiddenControls(page), hidden);
            editor->CHKPBSAVE();
            EXPECT_EQ(page.ALLCONTROLSDISABLED(), !c.blackAndWhite && !c.colour);
        }
    }
    static QStringList hiddenControls(const fennick::MyDataWindow& page) {
        QStringList names;
        for (const QWidget* child : page.GetAllChildren()) {
            if (child->isHidden()) {
                names << child->objectName();
            }
        }
        names.sort();
        return names;
    }

    // The editor shown at a size where the pages have room, as on a screen.
    void showEditor() {
        owner.resize(900, 600);
        owner.show();
        editor->resize(900, 600);
        editor->show();
    }
    // With TESSARIN_SCREENSHOTS naming a folder, the editor as it stands is
    // saved there as `name`.png, for a person to look at.
    void screenshot(const QString& name) const {
        if (editor != nullptr) {
            tessarin::testing::saveScreenshot(*editor, name);
        }
    }

    QTemporaryDir installation;
};

// Every test starts from the installed catalogue.
class InstalledCatalogueTest : public CatalogueInstallTest {
protected:
    void SetUp() override {
        CatalogueInstallTest::SetUp();
        if (!HasFatalFailure()) {
            installCatalogue();
        }
    }
};

} // namespace tessarin::editor::testing
