// The new-project wizard: the suggestions of its folder pages, the name
// check (on page 1 and again at "Fertig"), the creation of folders, record,
// number and "PROJEKT.INI" on a temporary folder, a folder that cannot be
// created, and "Abbrechen", which writes nothing.
#include "base/init_globals.h"
#include "explorer_test_support.h"
#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"
#include "projects/new_project_draft.h"
#include "projects/project_records.h"
#include "projects/wdta_projekt_neu.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "testing/widget_assertions.h"
#include "utility/ini_filespec.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using tessarin::harrowin::dbAutoInc;

namespace tessarin::projects {
namespace {

TEST(NewProjectDraft, PagesSuggestFromThePageBeforeUnlessAValueIsStored) {
    const auto draftWith = [](std::initializer_list<std::pair<ProjectFolder, const char*>> folders) {
        NewProjectDraft draft;
        draft.name = QStringLiteral("Plan");
        for (const auto& [folder, text] : folders) {
            draft.setFolder(folder, QString::fromUtf8(text));
        }
        return draft;
    };
    using F = ProjectFolder;
    const struct {
        const char* what;
        NewProjectDraft draft;
        int page;
        const char* expected;
    } cases[] = {
        {"drawings from drive and name", draftWith({}), 2, "/daten/Plan/CAD"},
        {"raster takes the drawings folder", draftWith({{F::Zeichnungen, "/x/Plan/CAD"}}), 3, "/x/Plan/CAD"},
        {"CAD becomes SACHDAT", draftWith({{F::Raster, "/x/Plan/CAD"}}), 4, "/x/Plan/SACHDAT"},
        {"another last component stays", draftWith({{F::Raster, "/x/RASTER"}}), 4, "/x/RASTER"},
        {"the comparison is exact", draftWith({{F::Raster, "/x/cad"}}), 4, "/x/cad"},
        {"SACHDAT becomes TEXTE", draftWith({{F::Sachdaten, "/x/SACHDAT"}}), 5, "/x/TEXTE"},
        {"TEXTE becomes TABELLEN", draftWith({{F::Texte, "/x/TEXTE"}}), 6, "/x/TABELLEN"},
        {"TABELLEN becomes MULTIMEDIA", draftWith({{F::Tabellen, "/x/TABELLEN"}}), 7, "/x/MULTIMEDIA"},
        {"no separator: the text itself", draftWith({{F::Raster, "CAD"}}), 4, "CAD"},
        {"a stored value wins", draftWith({{F::Raster, "/x/CAD"}, {F::Sachdaten, "/y"}}), 4, "/y"},
        {"page 1 shows the name", draftWith({}), 1, "Plan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.draft.valueOfPage(c.page, QStringLiteral("/daten/")), QString::fromUtf8(c.expected));
    }
}

class NewProjectTest : public testing::ProjectsTest {
protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        counter_ = std::make_unique<dbAutoInc>(vuv() + QStringLiteral("AUTOINC.DBF"));
        fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), counter_.get());
        wizard_ = new WDTAPROJEKTNEU(mainWindow_.get());
        line_ = wizard_->findChild<QLineEdit*>(QStringLiteral("SLE_NEU"));
        ASSERT_NE(line_, nullptr);
    }
    void TearDown() override {
        delete wizard_.data();
        fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), nullptr);
        counter_.reset();
        ProjectsTest::TearDown();
    }
    QPushButton* button(const char* name) const {
        return wizard_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Types each text on its page and goes on with "Weiter".
    void fillPages(const QStringList& texts) {
        for (const QString& text : texts) {
            line_->setText(text);
            wizard_->PB_WEITER();
        }
    }
    QStringList allFolders(const QString& root) const {
        return {root + "/CAD",   root + "/RASTER",   root + "/SACHDAT",
                root + "/TEXTE", root + "/TABELLEN", root + "/MM"};
    }
    // Finishes on the last page, which must make and open the project under
    // `name` without a box, and answers the drawings folder of its record.
    QString finishAs(const QString& name) {
        wizard_->PB_FERTIG();
        EXPECT_TRUE(messages_->boxes().isEmpty());
        EXPECT_EQ(mainWindow_->openRequests.size(), 1);
        EXPECT_EQ(mainWindow_->openRequests.value(0).value(0), name);
        tables::PM_DB table;
        EXPECT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        EXPECT_TRUE(table.Seek(win::upperName(name)));
        EXPECT_EQ(table.FieldGetTrim("NAME").toString(), name);
        return table.FieldGetTrim("Z_PFAD").toString();
    }
    QString neuNummer() const {
        return utility::IniFileSpec(vuv() + QStringLiteral("Kardune.INI"))
            .GetString(QStringLiteral("PROJEKTE"), QStringLiteral("NEU_NUMMER"));
    }

    std::unique_ptr<dbAutoInc> counter_;
    QPointer<WDTAPROJEKTNEU> wizard_;
    QLineEdit* line_ = nullptr;
};

TEST_F(NewProjectTest, OpensOnPageOneWithNextDisabledUntilSomethingIsTyped) {
    EXPECT_EQ(wizard_->page(), 1);
    EXPECT_EQ(wizard_->findChild<QLabel*>(QStringLiteral("FT_PROJEKTNAME"))->text(),
              QStringLiteral("Namenlos"));
    EXPECT_FALSE(button("PB_WEITER")->isEnabled());
    EXPECT_FALSE(button("PB_BACK")->isEnabled());
    line_->setText(QStringLiteral("P"));
    EXPECT_TRUE(button("PB_WEITER")->isEnabled());
}

// Each page of the wizard as it opens, with a name or folder typed.
TEST_F(NewProjectTest, EveryPageShowsItsControlsWhole) {
    wizard_->show();
    const QStringList texts{"Bebauungsplan Nordstadt", "/plan/Nordstadt/CAD",   "/plan/Nordstadt/RASTER",
                            "/plan/Nordstadt/SACHDAT", "/plan/Nordstadt/TEXTE", "/plan/Nordstadt/TABELLEN",
                            "/plan/Nordstadt/MM"};
    for (int page = 1; page <= texts.size(); ++page) {
        ASSERT_EQ(wizard_->page(), page);
        line_->setText(texts.at(page - 1));
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*wizard_)) << "page " << page;
        tessarin::testing::saveScreenshot(*wizard_, QStringLiteral("projekt_neu_%1").arg(page));
        if (page < texts.size()) {
            wizard_->PB_WEITER();
        }
    }
}

// The name beside the pages is set smaller as it grows, and a word too long
// even then breaks, so that no part of it is cut off.
TEST_F(NewProjectTest, TheNameBesideThePagesIsShownWhole) {
    wizard_->show();
    auto* title = wizard_->findChild<QLabel*>(QStringLiteral("FT_PROJEKTNAME"));
    const struct {
        QString name;
        bool smaller;
    } cases[] = {
        {QStringLiteral("Nordstadt"), false},
        {QStringLiteral("Bebauungsplan Nordstadt"), true},
        {QStringLiteral("Gewerbegebietserweiterungsflächennutzungsplanänderung 3"), true},
    };
    for (const auto& c : cases) {
        line_->setText(c.name);
        wizard_->PB_WEITER();
        QCoreApplication::processEvents();
        EXPECT_EQ(title->text().remove(QChar(0x200B)), c.name);
        EXPECT_EQ(title->font().pointSize() < 14, c.smaller) << c.name.toStdString();
        EXPECT_TRUE(title->font().bold() && title->font().italic());
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*wizard_)) << c.name.toStdString();
        wizard_->PB_BACK();
    }
}

// A name as long as the project table holds is cut after a few lines with
// an ellipsis, so that it stays inside its column and the wizard keeps its
// size; the tooltip and the accessible name give it whole.
TEST_F(NewProjectTest, ANameTooLongForItsColumnEndsInAnEllipsis) {
    wizard_->show();
    const QSize opened = wizard_->size();
    auto* title = wizard_->findChild<QLabel*>(QStringLiteral("FT_PROJEKTNAME"));
    const QString name = QStringLiteral("B-Plan Nr. 12/3 Große Straße 5 ").repeated(9).left(256);
    line_->setText(name);
    wizard_->PB_WEITER();
    ASSERT_EQ(wizard_->page(), 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    EXPECT_EQ(title->toolTip(), name);
    EXPECT_EQ(title->accessibleName(), name);
    EXPECT_LE(title->heightForWidth(title->width()), title->height());
    EXPECT_GE(title->y(), 0);
    EXPECT_EQ(wizard_->size(), opened);
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*wizard_));
    tessarin::testing::saveScreenshot(*wizard_, QStringLiteral("projekt_neu_langer_name"));

    // Back to a short name: whole again, and no tooltip left over.
    wizard_->PB_BACK();
    line_->setText(QStringLiteral("Nordstadt"));
    wizard_->PB_WEITER();
    EXPECT_EQ(title->text(), QStringLiteral("Nordstadt"));
    EXPECT_TRUE(title->toolTip().isEmpty());
    EXPECT_EQ(title->accessibleName(), QStringLiteral("Nordstadt"));
}

TEST_F(NewProjectTest, TheNameIsRefusedOnlyWhenTheWholeNameIsTaken) {
    addProject({QStringLiteral("PLAN2"), 1, makeFolder(QStringLiteral("p2")), {}, {}, {}});
    fillPages({QStringLiteral(" plan2 ")});
    EXPECT_EQ(wizard_->page(), 1);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(
        messages_->boxes().at(0).text,
        QStringLiteral("Das Projekt >plan2< existiert bereits! Wählen Sie im Menü 'Projekt öffnen' oder "
                       "geben Sie einen anderen Projektnamen ein!"));
    fillPages({QStringLiteral("Plan")});
    EXPECT_EQ(wizard_->page(), 2);
    EXPECT_EQ(line_->text(), QStringLiteral("Plan/CAD"));
}

// The CAD side knows a project by its key (umlauts and "ß" spelled out,
// blanks as "_", upper case): a name whose key another project has is
// refused on page 1 and again at "Fertig", naming that project.
TEST_F(NewProjectTest, ANameWhoseKeyAnotherProjectHasIsRefused) {
    addProject({QStringLiteral("Öko-Quartier"), 1, makeFolder(QStringLiteral("oeko")), {}, {}, {}});
    addProject({QStringLiteral("GROSSE STRASSE 5"), 2, makeFolder(QStringLiteral("gross")), {}, {}, {}});
    const struct {
        const char* name;
        const char* other;
        const char* key;
    } cases[] = {
        {"Oeko-Quartier", "Öko-Quartier", "OEKO-QUARTIER"},
        {" oeko-quartier ", "Öko-Quartier", "OEKO-QUARTIER"},
        {"Große Straße 5", "GROSSE STRASSE 5", "GROSSE_STRASSE_5"},
        {"grosse_strasse_5", "GROSSE STRASSE 5", "GROSSE_STRASSE_5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_->clear();
        fillPages({QString::fromUtf8(c.name)});
        EXPECT_EQ(wizard_->page(), 1);
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Neues Projekt"));
        EXPECT_EQ(messages_->boxes().at(0).text,
                  QStringLiteral("Der Projektname >%1< ergibt denselben Projektschlüssel %2 wie das Projekt "
                                 ">%3<, das es bereits gibt! Wählen Sie im Menü 'Projekt öffnen' oder geben "
                                 "Sie einen anderen Projektnamen ein!")
                      .arg(QString::fromUtf8(c.name).trimmed(), QString::fromUtf8(c.key),
                           QString::fromUtf8(c.other)));
    }

    // Taken while the wizard was open: refused at "Fertig", nothing written.
    messages_->clear();
    fillPages(QStringList{QStringLiteral("Ökö-Quartier")} + allFolders(path(QStringLiteral("OekoeQ"))));
    ASSERT_EQ(wizard_->page(), 8);
    addProject({QStringLiteral("Oekoe-Quartier"), 3, makeFolder(QStringLiteral("oekoe")), {}, {}, {}});
    wizard_->PB_FERTIG();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_TRUE(messages_->boxes().at(0).text.contains(QStringLiteral(">Oekoe-Quartier<")));
    EXPECT_EQ(projectNames(), QStringList({"GROSSE STRASSE 5", "Oekoe-Quartier", "Öko-Quartier"}));
    EXPECT_TRUE(mainWindow_->openRequests.isEmpty());
}

TEST_F(NewProjectTest, GoingBackKeepsTheFoldersEnteredBefore) {
    fillPages({"Plan", "/a/CAD", "/a/RASTER", "/a/SD"});
    ASSERT_EQ(wizard_->page(), 5);
    for (int i = 0; i < 3; ++i) {
        wizard_->PB_BACK();
    }
    EXPECT_EQ(line_->text(), QStringLiteral("/a/CAD"));
    fillPages({"/b/CAD"});
    EXPECT_EQ(line_->text(), QStringLiteral("/a/RASTER"));
    wizard_->PB_WEITER();
    EXPECT_EQ(line_->text(), QStringLiteral("/a/SD"));
}

TEST_F(NewProjectTest, FinishCreatesFoldersRecordNumberAndProjectIni) {
    // A number given before the counter was used is not given again.
    addProject({QStringLiteral("Alt"), 1, makeFolder(QStringLiteral("alt")), {}, {}, {}});
    const QStringList folders = allFolders(path(QStringLiteral("Plan")));
    fillPages(QStringList{QStringLiteral("Plan")} + folders);
    ASSERT_EQ(wizard_->page(), 8);
    EXPECT_FALSE(button("PB_WEITER")->isVisibleTo(wizard_));
    EXPECT_TRUE(button("PB_FERTIG")->isVisibleTo(wizard_));
    wizard_->findChild<QPlainTextEdit*>(QStringLiteral("MLE_INFO"))->setPlainText(QStringLiteral("Neu"));
    wizard_->PB_FERTIG();

    EXPECT_TRUE(messages_->boxes().isEmpty());
    for (const QString& folder : folders) {
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    }
    tables::PM_DB table;
    ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
    ASSERT_TRUE(table.Seek(QStringLiteral("PLAN")));
    EXPECT_EQ(table.FieldGet("P_NR").toLongLong(), 2);
    EXPECT_EQ(table.FieldGetTrim("Z_PFAD").toString(), folders.at(0) + QLatin1Char('/'));
    EXPECT_EQ(table.FieldGetTrim("M_PFAD").toString(), folders.at(5) + QLatin1Char('/'));
    EXPECT_EQ(table.FieldGet("INFO").toString(), QStringLiteral("Neu"));
    EXPECT_EQ(table.FieldGetTrim("ERZEUGER").toString(), thisComputer());
    EXPECT_EQ(neuNummer(), QStringLiteral("3"));

    const utility::IniFileSpec ini(folders.at(0) + QStringLiteral("/PROJEKT.INI"));
    EXPECT_EQ(ini.GetString(QStringLiteral("ALLGEMEIN"), QStringLiteral("Name")), QStringLiteral("Plan"));
    EXPECT_EQ(ini.GetString(QStringLiteral("ALLGEMEIN"), QStringLiteral("Nummer")), QStringLiteral("2"));
    EXPECT_EQ(ini.GetString(QStringLiteral("VERZEICHNISSE"), QStringLiteral("Sachdaten")),
              folders.at(2) + QLatin1Char('/'));
    EXPECT_TRUE(mainWindow_->PROJEKTCHANGED());
    // The main window is asked to open the new project.
    ASSERT_EQ(mainWindow_->openRequests.size(), 1);
    EXPECT_EQ(mainWindow_->openRequests.at(0).at(0), QStringLiteral("Plan"));
}

// Only "Weiter" on every page: the suggestions lie in the home folder, which
// stands for the start drive, and the project's folders are made there.
TEST_F(NewProjectTest, TheSuggestedFoldersLieInTheHomeFolder) {
    const QString home = makeFolder(QStringLiteral("home"));
    base::programState().startDrive = home;
    fillPages({QStringLiteral("Plan")});
    QStringList suggested;
    for (int page = 2; page <= 7; ++page) {
        suggested << line_->text();
        wizard_->PB_WEITER();
    }
    EXPECT_EQ(wizard_->page(), 8);
    base::programState().startDrive.clear();
    const QString root = home + QStringLiteral("Plan/");
    EXPECT_EQ(suggested, (QStringList{root + "CAD", root + "CAD", root + "SACHDAT", root + "TEXTE",
                                      root + "TABELLEN", root + "MULTIMEDIA"}));
    wizard_->PB_FERTIG();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    for (const char* folder : {"CAD", "SACHDAT", "TEXTE", "TABELLEN", "MULTIMEDIA"}) {
        EXPECT_TRUE(QDir(root + QLatin1String(folder)).exists()) << folder;
    }
}

// Plans are numbered "12/3": the project keeps that name, and its suggested
// folder is one folder with the separators spelled as dashes, not a folder
// "12" with a folder "3" inside. "Suchen..." opens where the suggestion
// points, at the nearest folder that exists.
TEST_F(NewProjectTest, ANameWithSeparatorsKeepsItsNameAndSuggestsOneFolder) {
    const QString home = makeFolder(QStringLiteral("home"));
    base::programState().startDrive = home;
    const QString name = QStringLiteral("B-Plan Nr. 12/3 \\ Süd");
    fillPages({name});
    const QString root = home + QStringLiteral("B-Plan Nr. 12-3 - Süd/");
    EXPECT_EQ(line_->text(), root + QStringLiteral("CAD"));
    messages_->queueChoice(QString());
    wizard_->PB_SUCHEN();
    ASSERT_FALSE(messages_->choosers().isEmpty());
    EXPECT_EQ(QDir::cleanPath(messages_->choosers().last().start), QDir::cleanPath(home));
    EXPECT_EQ(line_->text(), root + QStringLiteral("CAD")) << "a cancelled choice changes nothing";
    for (int page = 2; page <= 7; ++page) {
        wizard_->PB_WEITER();
    }
    base::programState().startDrive.clear();
    wizard_->PB_FERTIG();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_TRUE(QDir(root + QStringLiteral("CAD")).exists());
    EXPECT_FALSE(QDir(home + QStringLiteral("B-Plan Nr. 12")).exists());
    tables::PM_DB table;
    ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
    ASSERT_TRUE(table.Seek(QStringLiteral("B-PLAN NR. 12/3 \\ SÜD")));
    EXPECT_EQ(table.FieldGetTrim("NAME").toString(), name);
    EXPECT_EQ(table.FieldGetTrim("Z_PFAD").toString(), root + QStringLiteral("CAD/"));
}

TEST_F(NewProjectTest, NothingIsWrittenWhenAFolderCannotBeMadeOrTheNameWasTakenMeanwhile) {
    // A file where a folder should be: no level below it can be created.
    QFile blocker(path(QStringLiteral("belegt")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList folders = allFolders(path(QStringLiteral("Plan")));
    folders[3] = path(QStringLiteral("belegt/TEXTE"));
    fillPages(QStringList{QStringLiteral("Plan")} + folders);
    wizard_->PB_FERTIG();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_TRUE(messages_->boxes().at(0).text.contains(folders.at(3)));
    EXPECT_TRUE(projectNames().isEmpty());
    EXPECT_FALSE(QFile::exists(folders.at(0) + QStringLiteral("/PROJEKT.INI")));
    EXPECT_TRUE(neuNummer().isEmpty());
    EXPECT_EQ(wizard_->page(), 8); // the user can go back and correct it

    // Another workstation created the name while the wizard was open.
    addProject({QStringLiteral("PLAN"), 9, makeFolder(QStringLiteral("other")), {}, {}, {}});
    for (int page = 8; page > 5; --page) {
        wizard_->PB_BACK();
    }
    fillPages({path(QStringLiteral("Plan/TEXTE")), folders.at(4), folders.at(5)});
    ASSERT_EQ(wizard_->page(), 8);
    wizard_->PB_FERTIG();
    EXPECT_TRUE(
        messages_->boxes().last().text.startsWith(QStringLiteral("Das Projekt >Plan< existiert bereits!")));
    EXPECT_EQ(projectNames(), QStringList({"PLAN"}));
    EXPECT_TRUE(mainWindow_->openRequests.isEmpty());
}

// A folder is stored with its closing separator: one that fits its field as
// typed but not with the separator passes its page, and "Fertig" refuses it
// with the box naming the limit before a folder, a number or a record is
// made.
TEST_F(NewProjectTest, AFolderTooLongWithItsSeparatorIsRefusedAtFertig) {
    QStringList folders = allFolders(path(QStringLiteral("Plan")));
    const QString parent = path(QStringLiteral("Plan")) + u'/';
    folders[1] = parent + QString(256 - parent.size(), u'R');
    ASSERT_EQ(folders.at(1).size(), 256);
    const auto before = tessarin::testing::filesBelow(path(QString()));
    fillPages(QStringList{QStringLiteral("Plan")} + folders);
    ASSERT_EQ(wizard_->page(), 8);
    EXPECT_TRUE(messages_->boxes().isEmpty());

    wizard_->PB_FERTIG();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Neues Projekt"));
    EXPECT_EQ(
        messages_->boxes().at(0).text,
        QStringLiteral("Das Verzeichnis %1/ ist 257 Zeichen lang; das Feld fasst höchstens 256 Zeichen.")
            .arg(folders.at(1)));
    EXPECT_EQ(wizard_->page(), 8);
    EXPECT_TRUE(tessarin::testing::filesBelow(path(QString())) == before)
        << "a table, folder or file was written";
    EXPECT_TRUE(projectNames().isEmpty());
    EXPECT_TRUE(neuNummer().isEmpty());
    EXPECT_TRUE(mainWindow_->openRequests.isEmpty());
}

// A made project's name is found by the key the table's UPPER() made of it,
// where "ß" and "µ" stay: the wizard refuses every spelling that differs
// only in the case of that map as a name that exists. "SS" for "ß" is
// another name, but one of the same project key, refused as such; a Greek
// capital for "µ" is a letter the table cannot store, refused as such.
TEST_F(NewProjectTest, ANameWithSharpSMicroOrUmlautsIsMadeAndFoundByItsKey) {
    const struct {
        const char* name;
        const char* key;
        const char* otherCase;
        const char* anotherName;
        const char* anotherNameRefusal; // the start of the box, "" when made
    } cases[] = {
        {"Große Straße 5", "GROßE STRAßE 5", "GROßE straße 5", "GROSSE STRASSE 5", "Der Projektname >"},
        {"µ-Raster Mühlweg", "µ-RASTER MÜHLWEG", "µ-RASTER mühlweg", "Μ-RASTER MÜHLWEG",
         "Der Projektname enthält das Zeichen „Μ“ (U+039C)"},
        {"Ölmühle Äußere Gärten", "ÖLMÜHLE ÄUßERE GÄRTEN", "ölmühle äußere gärten", "OELMUEHLE", ""},
    };
    const auto newWizard = [this] {
        delete wizard_.data();
        wizard_ = new WDTAPROJEKTNEU(mainWindow_.get());
        line_ = wizard_->findChild<QLineEdit*>(QStringLiteral("SLE_NEU"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        newWizard();
        fillPages(QStringList{name} +
                  allFolders(path(QStringLiteral("p%1").arg(mainWindow_->openRequests.size()))));
        ASSERT_EQ(wizard_->page(), 8);
        wizard_->PB_FERTIG();
        EXPECT_TRUE(messages_->boxes().isEmpty());
        ASSERT_FALSE(mainWindow_->openRequests.isEmpty());
        EXPECT_EQ(mainWindow_->openRequests.last().at(0), name);
        tables::PM_DB table;
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        ASSERT_TRUE(table.Seek(QString::fromUtf8(c.key)));
        EXPECT_EQ(table.FieldGetTrim("NAME").toString(), name);

        newWizard();
        fillPages({QString::fromUtf8(c.otherCase)});
        EXPECT_EQ(wizard_->page(), 1);
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_TRUE(messages_->boxes().last().text.startsWith(QStringLiteral("Das Projekt >")));
        messages_->clear();
        line_->setText(QString::fromUtf8(c.anotherName));
        wizard_->PB_WEITER();
        const QString refusal = QString::fromUtf8(c.anotherNameRefusal);
        EXPECT_EQ(wizard_->page(), refusal.isEmpty() ? 2 : 1);
        ASSERT_EQ(messages_->boxes().size(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) {
            EXPECT_TRUE(messages_->boxes().last().text.startsWith(refusal))
                << messages_->boxes().last().text.toStdString();
        }
        messages_->clear();
    }
}

// The project table holds Windows-1252: a name, folder or description
// holding a character it cannot store is refused on its page (the name and
// the folders) and again at "Fertig", with a box naming the character,
// before a folder, a number or a record is made.
TEST_F(NewProjectTest, TextTheProjectTableCannotStoreIsRefusedBeforeAnythingIsMade) {
    addProject({QStringLiteral("Alt"), 1, makeFolder(QStringLiteral("alt")), {}, {}, {}});
    const QString root = path(QStringLiteral("Plan"));
    const auto refusal = [](const QString& subject, const tessarin::testing::UnstorableText& c) {
        return QString::fromStdString(tessarin::testing::refusalOf(subject.toStdString(), c));
    };
    const auto before = tessarin::testing::filesBelow(path(QString()));
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const QString folder = root + QStringLiteral("/") + text;
        const struct {
            const char* what;
            QStringList pages;
            QString description;
            int stopsOn;
            QString box;
        } cases[] = {
            {"the name", {text}, {}, 1, refusal(QStringLiteral("Der Projektname"), c)},
            {"a folder",
             QStringList{QStringLiteral("Plan")} + allFolders(root).mid(0, 2) + QStringList{folder},
             {},
             4,
             refusal(QStringLiteral("Das Verzeichnis ") + folder, c)},
            {"the description", QStringList{QStringLiteral("Plan")} + allFolders(root), text, 8,
             refusal(QStringLiteral("Die Projektbeschreibung"), c)},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            delete wizard_.data();
            wizard_ = new WDTAPROJEKTNEU(mainWindow_.get());
            line_ = wizard_->findChild<QLineEdit*>(QStringLiteral("SLE_NEU"));
            messages_->clear();
            fillPages(k.pages);
            if (wizard_->page() == 8) {
                wizard_->findChild<QPlainTextEdit*>(QStringLiteral("MLE_INFO"))->setPlainText(k.description);
                wizard_->PB_FERTIG();
            }
            EXPECT_EQ(wizard_->page(), k.stopsOn);
            ASSERT_EQ(messages_->boxes().size(), 1);
            EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Neues Projekt"));
            EXPECT_EQ(messages_->boxes().at(0).text, k.box);
            EXPECT_TRUE(tessarin::testing::filesBelow(path(QString())) == before)
                << "a table, folder or file was written";
            EXPECT_TRUE(mainWindow_->openRequests.isEmpty());
        }
    }
    EXPECT_EQ(projectNames(), QStringList({"Alt"}));
}

// Windows-1252 letters are a project's name and description as typed.
TEST_F(NewProjectTest, ANameOfWindows1252LettersIsStoredAsTyped) {
    int made = 0;
    for (const auto& c : tessarin::testing::kStorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        delete wizard_.data();
        wizard_ = new WDTAPROJEKTNEU(mainWindow_.get());
        line_ = wizard_->findChild<QLineEdit*>(QStringLiteral("SLE_NEU"));
        fillPages(QStringList{text} + allFolders(path(QStringLiteral("p%1").arg(++made))));
        ASSERT_EQ(wizard_->page(), 8);
        wizard_->findChild<QPlainTextEdit*>(QStringLiteral("MLE_INFO"))->setPlainText(text);
        wizard_->PB_FERTIG();
        EXPECT_TRUE(messages_->boxes().isEmpty());
        tables::PM_DB table;
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        ASSERT_TRUE(table.Seek(win::upperName(text)));
        EXPECT_EQ(table.FieldGetTrim("NAME").toString(), text);
        EXPECT_EQ(table.FieldGet("INFO").toString(), text);
    }
    EXPECT_EQ(mainWindow_->openRequests.size(), made);
}

// The project table's NAME holds 256 characters and each folder 256. The
// name's line takes no more, typed or pasted: a longer paste is refused
// whole with a box naming its length and the limit, so the project is made
// and opened under the name it shows; a folder longer than its field, as
// typed or suggested, is refused on its page with a box naming the limit.
// Nothing is cut to fit.
TEST_F(NewProjectTest, ANameOrFolderLongerThanTheTableHoldsIsNeverCut) {
    const QString pasted = QStringLiteral("Bebauungsplan Nordstadt Erweiterung ").repeated(9).left(303);
    line_->insert(pasted);
    QCoreApplication::processEvents(); // the refusal is told from the event loop
    EXPECT_EQ(line_->text(), QString()) << "the paste is not taken, nor a part of it";
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Neues Projekt"));
    EXPECT_EQ(messages_->boxes().at(0).text,
              QStringLiteral("Der Projektname ist 303 Zeichen lang; das Feld fasst höchstens 256 Zeichen."));
    messages_->clear();
    const QString name = pasted.left(256);
    line_->insert(name);
    EXPECT_EQ(line_->text(), name);
    wizard_->PB_WEITER();
    ASSERT_EQ(wizard_->page(), 2);
    const QString suggested = line_->text();
    EXPECT_TRUE(suggested.endsWith(name + QStringLiteral("/CAD"))) << "the suggestion is shown whole";
    EXPECT_GT(suggested.size(), 256);
    wizard_->PB_WEITER();
    EXPECT_EQ(wizard_->page(), 2);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Neues Projekt"));
    EXPECT_EQ(messages_->boxes().at(0).text,
              QStringLiteral("Das Verzeichnis %1 ist %2 Zeichen lang; das Feld fasst höchstens 256 Zeichen.")
                  .arg(suggested)
                  .arg(suggested.size()));
    messages_->clear();

    fillPages(allFolders(path(QStringLiteral("Plan"))));
    ASSERT_EQ(wizard_->page(), 8);
    finishAs(name.trimmed());
    EXPECT_FALSE(QDir(suggested).exists());
}

// Text from other programs may spell "é" as "e" and a combining accent: the
// wizard takes it as the "é" the table holds, for the name, its key and the
// folders made on disk.
TEST_F(NewProjectTest, ALetterWithACombiningMarkIsTheLetterTheTableHolds) {
    const QString decomposed = QStringLiteral("Cafe\u0301 am Ma\u0308rchenbrunnen");
    const QString composed = QStringLiteral("Café am Märchenbrunnen");
    const QStringList folders = allFolders(path(decomposed));
    fillPages(QStringList{decomposed} + folders);
    ASSERT_EQ(wizard_->page(), 8);
    const QString drawings = finishAs(composed);
    EXPECT_EQ(drawings, path(composed) + QStringLiteral("/CAD/"));
    EXPECT_TRUE(QDir(drawings).exists());
}

// The name's line counts letters as the table does, composed: 255 letters
// and an "e" with a combining accent are the 256 letters the table holds,
// typed or pasted, and the project keeps its accent.
TEST_F(NewProjectTest, ANameThatFitsOnceComposedIsTakenWhole) {
    const QString decomposed = QString(255, u'B') + QStringLiteral("e\u0301");
    const QString composed = QString(255, u'B') + QStringLiteral("é");
    line_->setText(decomposed);
    EXPECT_EQ(line_->text(), composed);
    line_->clear();
    line_->insert(decomposed);
    QCoreApplication::processEvents();
    EXPECT_EQ(line_->text(), composed);
    EXPECT_TRUE(messages_->boxes().isEmpty());
    fillPages(QStringList{decomposed} + allFolders(path(QStringLiteral("Plan"))));
    ASSERT_EQ(wizard_->page(), 8);
    finishAs(composed);
}

TEST_F(NewProjectTest, CancelOnTheLastPageWritesNothing) {
    const QStringList folders = allFolders(path(QStringLiteral("Plan")));
    fillPages(QStringList{QStringLiteral("Plan")} + folders);
    wizard_->PB_ABBRUCH();
    EXPECT_TRUE(projectNames().isEmpty());
    EXPECT_FALSE(QDir(path(QStringLiteral("Plan"))).exists());
    EXPECT_FALSE(QFile::exists(vuv() + QStringLiteral("Kardune.INI")));
    EXPECT_FALSE(mainWindow_->PROJEKTCHANGED());
}

} // namespace
} // namespace tessarin::projects
