#pragma once
// The object profile tests: a program folder of their own (the catalogue's
// fixture) that is also the current folder, with the installed data
// dictionary, "Kardune.INI" as OINI, and catalogue tables of the
// dictionary's structure. Free space is what the file system says unless a
// test answers it.
#include "catalogue/current_profile_setting.h"
#include "catalogue_fixture.h"
#include "profiles/free_space.h"
#include "profiles/wdlg_neues_profil.h"
#include "registry/class_hkcu.h"
#include "tables/dbstructure.h"
#include "tables/dictionary_tables.h"
#include "tables/table_upgrade.h"
#include "utility/ini_filespec.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tessarin::profiles::testing {

class ProfilesTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        tables::installDictionary();
        ASSERT_TRUE(tables::installDictionaryTables(dir.path()));
        fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(ini()));
    }
    void TearDown() override {
        delete dialogAnswer_.data();
        setFreeSpaceProbe({});
        QDir::setCurrent(previousFolder_);
        CatalogueTest::TearDown();
    }

    utility::IniFileSpec ini() const { return utility::IniFileSpec(path(QStringLiteral("Kardune.INI"))); }
    QString iniProfile() const { return ini().GetString(QStringLiteral("System"), QStringLiteral("Profil")); }
    QString registryProfile() const {
        registry::Class_HKCU hkcu;
        return hkcu.GetString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"),
                              QStringLiteral("CurrentProfile"));
    }

    static harrowin::FieldList dictionaryCatalogue() {
        tables::DBSTRUCTURE reader;
        const harrowin::FieldList fields = reader.GETSTRUCTURE(QStringLiteral("VKRX"));
        reader.CLOSE();
        return fields;
    }
    // A catalogue table of the dictionary's structure with {code, name} rows.
    void makeFullCatalogue(const QString& name, const QList<QVariantList>& rows) const {
        harrowin::FieldList fields = dictionaryCatalogue();
        ASSERT_FALSE(fields.isEmpty());
        // CODE_NR and TYPUS first, so the rows can name them by position.
        const auto byName = [&fields](const char* wanted) {
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (fields.at(i).name.trimmed() == QLatin1String(wanted)) {
                    return i;
                }
            }
            return qsizetype(-1);
        };
        fields.move(byName("CODE_NR"), 0);
        fields.move(byName("TYPUS"), 1);
        makeTable(name, fields, rows);
    }

    // The standard profile, "Planung" and "Alt" (ids 1 to 3), each with a
    // catalogue.
    void makeThreeProfiles() const {
        makeProfiles({{1, "Standard", "DODIRID", "Der vorgabemäßige Profilname"},
                      {2, "Planung", "VKRX0002", "Bebauungspläne der Stadt"},
                      {3, "Alt", "VKRX0003", "Ältere Festsetzungen"}});
        makeFullCatalogue(QStringLiteral("DODIRID.DBF"), {{"01000", "Wohnbaufläche"}});
        makeFullCatalogue(QStringLiteral("VKRX0002.DBF"),
                          {{"01000", "Wohnbaufläche"}, {"01010", "Kleinsiedlung"}});
        makeFullCatalogue(QStringLiteral("VKRX0003.DBF"), {{"02000", "Gemischte Baufläche"}});
        // Their ids came from the counter: the next profile gets 4.
        for (int id = 1; id <= 3; ++id) {
            counter->NewID(QStringLiteral("OBJPROF"));
        }
    }

    // What the next name-and-description dialog showed.
    struct ShownDialog {
        QString caption;
        QString name;
        bool nameEnabled = true;
        bool okRefused = false;
        // What the dialog held when its OK was refused.
        QString keptName;
        QString keptInfo;
    };
    // Answers the next name-and-description dialog: fills it and presses
    // OK, or cancels it when `name` is null or OK was refused.
    // `meanwhile` runs while the dialog is shown, before it is answered.
    void answerProfileDialog(const QString& name, const QString& info = QString(),
                             const std::function<void()>& meanwhile = {}) {
        delete dialogAnswer_.data();
        dialogAnswer_ = new QTimer;
        dialogAnswer_->setInterval(1);
        QObject::connect(dialogAnswer_, &QTimer::timeout, dialogAnswer_, [this, name, info, meanwhile] {
            auto* dialog = qobject_cast<WDLGNEUESPROFIL*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            dialogAnswer_->stop();
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("SLENAME"));
            shownDialog = {
                dialog->windowTitle(), dialog->PROFILNAME(), nameField->isEnabled(), false, {}, {}};
            if (meanwhile) {
                meanwhile();
            }
            if (name.isNull()) {
                dialog->PBABBRUCH();
                return;
            }
            if (nameField->isEnabled()) {
                dialog->setPROFILNAME(name);
            }
            dialog->setPROFILINFO(info);
            dialog->PBOK();
            // A refused OK leaves the dialog open: it is cancelled then.
            if (dialog->isVisible()) {
                shownDialog.okRefused = true;
                shownDialog.keptName = dialog->PROFILNAME();
                shownDialog.keptInfo = dialog->PROFILINFO();
                dialog->PBABBRUCH();
            }
        });
        dialogAnswer_->start();
    }

    // The visible records of "OBJPROF.DBF" as {NR, NAME, DATEI}.
    QList<QStringList> profileRows() const {
        QList<QStringList> rows;
        for (const QStringList& row : rowsOf(QStringLiteral("OBJPROF.DBF"))) {
            rows << row.mid(0, 3);
        }
        return rows;
    }

    ShownDialog shownDialog;
    QString previousFolder_;
    QPointer<QTimer> dialogAnswer_;
};

} // namespace tessarin::profiles::testing
