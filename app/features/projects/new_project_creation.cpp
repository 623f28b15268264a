/*
 * Creates a new project in a fixed chain: the name check, the storability check of the full folder
 * paths, folder creation, number allocation, appending the record, then the program INI counter
 * and the project's own INI. Each failing step shows a box over owner_ through refuse() or the
 * shared checks and ends the chain, so a step runs only after all earlier ones succeeded. number_
 * is set by takeNumber() and read afterwards by appendRecord(), create() and writeProjectIni().
 * The free functions before the class repeat the name and storability checks for single entries.
 */
#include "projects/new_project_creation.h"

#include "base/common_helpers.h"
#include "base/project_lookup.h"
#include "core/clock.h"
#include "fennick/field_write.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/whole_record.h"
#include "projects/project_records.h"
#include "settings/extras_values.h"
#include "settings/program_settings.h"
#include "tables/pm_db.h"
#include "tables/pm_db_px.h"
#include "utility/ini_filespec.h"
#include "utility/ini_setting.h"
#include "win/upper_name.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using tessarin::harrowin::dbAutoInc;

namespace tessarin::projects {

namespace {

const QString kCaption = QStringLiteral("Neues Projekt");

// The counter that numbers the projects in the id counter table.
const QString kProjectCounter = QStringLiteral("P_NR");

// The order in which the folders are created.
constexpr std::array<ProjectFolder, 6> kCreationOrder = {
    ProjectFolder::Zeichnungen, ProjectFolder::Texte,    ProjectFolder::Raster,
    ProjectFolder::Sachdaten,   ProjectFolder::Tabellen, ProjectFolder::Multimedia,
};

// What a new project's "PROJEKT.INI" tells of it: its name, its number and
// its folders ([VERZEICHNISSE], one key per folder, in the order they are
// written).
const utility::IniSetting<QString> kProjectName{QStringLiteral("ALLGEMEIN"), QStringLiteral("Name"), {}};
// The INI keys below are written in kIniFolders order, which differs from both kCreationOrder and
// the enum order.
const utility::IniSetting<qint64> kProjectNumber{QStringLiteral("ALLGEMEIN"), QStringLiteral("Nummer"), 0};
utility::IniSetting<QString> projectFolderSetting(const char* key) {
    return {QStringLiteral("VERZEICHNISSE"), QString::fromLatin1(key), {}};
}
struct IniFolderEntry {
    const char* key;
    ProjectFolder folder;
};
constexpr std::array<IniFolderEntry, 6> kIniFolders = {{
    {"Zeichnungen", ProjectFolder::Zeichnungen},
    {"Sachdaten", ProjectFolder::Sachdaten},
    {"Texte", ProjectFolder::Texte},
    {"Raster", ProjectFolder::Raster},
    {"Tabellen", ProjectFolder::Tabellen},
    {"Multimedia", ProjectFolder::Multimedia},
}};

// Index by the enum's value; std::array::at throws std::out_of_range for a value of 6 or more
// rather than reading past the array.
const QString& at(const std::array<QString, 6>& folders, ProjectFolder folder) {
    return folders.at(static_cast<std::size_t>(folder));
}

// A number counts as used only when the table is open, the PROJ_NR order can be set, Seek finds
// the key and that record's P_NR equals the number; any failed step counts as free. The key is the
// number right-aligned to width 8 with spaces, so 42 is sought as six blanks followed by "42".
bool numberInUse(long number) {
    tables::PM_DB table;
    return table.Used() && table.SetOrder(QStringLiteral("PROJ_NR")) &&
           table.Seek(QStringLiteral("%1").arg(number, 8)) && table.FieldGet("P_NR").toLongLong() == number;
}

} // namespace

bool refuseTakenName(const QString& name, QWidget* owner) {
    const QString chooseAnother =
        QStringLiteral("Wählen Sie im Menü 'Projekt öffnen' oder geben Sie einen anderen Projektnamen ein!");
    QString refusal;
    // The exact-name lookup uses the trimmed, upper-named name, while the shared-key lookup below
    // gets the name as passed.
    if (base::findProjectName(win::upperName(name.trimmed()))) {
        refusal = QStringLiteral("Das Projekt >") + name.trimmed() + QStringLiteral("< existiert bereits! ");
    } else if (const auto other = base::findProjectSharingKey(name)) {
        // The CAD side would know the two projects by one key.
        refusal = base::sharedKeyText(name, other->name) + QLatin1Char(' ');
    } else {
        // Neither lookup matched: no box is shown and the name is accepted.
        return false;
    }
    // One box holds both the specific reason and the hint to open the project or choose another
    // name.
    gui::MessageService::instance().warning(kCaption, refusal + chooseAnother, QMessageBox::Ok,
                                            QMessageBox::NoButton, owner);
    return true;
}

bool refuseUnstorableEntry(const QString& subject, const QString& entry, const QString& field,
                           QWidget* owner) {
    // A one-entry check; the result is inverted, so true means acceptStorableTexts rejected the
    // entry and has already shown its warning.
    return !fennick::acceptStorableTexts(kCaption, {{subject, entry, projectTextWidth(field)}}, owner);
}

int projectTextWidth(const QString& field) {
    // The width comes from the project table's own field descriptions, so it follows the table
    // layout rather than a fixed number.
    return harrowin::textWidth(tables::projectTableFields(), field);
}

QString folderSubject(const QString& folder) {
    return QStringLiteral("Das Verzeichnis ") + folder;
}

NewProjectCreation::NewProjectCreation(QWidget* owner) : owner_(owner) {}

bool NewProjectCreation::refuse(const QString& text) {
    gui::MessageService::instance().error(kCaption, text, QMessageBox::Ok, QMessageBox::NoButton, owner_);
    // Always false, so every step can end with "return refuse(...)" and still signal failure to
    // create().
    return false;
}

bool NewProjectCreation::create(const NewProjectDraft& draft) {
    // Another workstation may have taken the name while the wizard was open.
    if (refuseTakenName(draft.name, owner_)) {
        return false;
    }
    // Indexed by the ProjectFolder value. A folder the draft never set enters MAKEFULLPATHNAME as
    // an empty string.
    std::array<QString, 6> folders;
    for (ProjectFolder folder : kProjectFolders) {
        folders.at(static_cast<std::size_t>(folder)) =
            base::MAKEFULLPATHNAME(draft.folder(folder).value_or(QString()).trimmed());
    }
    // Runs before any folder exists, so a refused text leaves the disk unchanged.
    if (!acceptStorable(draft, folders)) {
        return false;
    }
    // Short-circuit order matters: a number is only taken once every folder exists, and the record
    // only once a number is held. A later failure does not remove folders that were already
    // created.
    if (!createFolders(folders) || !takeNumber() || !appendRecord(draft, folders)) {
        return false;
    }
    // The older counter is kept up to date for installations that still read it.
    utility::IniFileSpec programIni(fennick::programFolder() + settings::kIniFile);
    // Stores the number after the one just given, e.g. 58 after project 57.
    settings::kNextProjectNumber.setValue(programIni, number_ + 1);
    // Only reached after the record is in the table; its result is not checked.
    writeProjectIni(draft.name, folders);
    return true;
}

bool NewProjectCreation::acceptStorable(const NewProjectDraft& draft,
                                        const std::array<QString, 6>& folders) const {
    QList<harrowin::NamedText> texts{
        {kProjectNameSubject, draft.name, projectTextWidth(QStringLiteral("NAME"))}};
    for (ProjectFolder folder : kProjectFolders) {
        const QString& path = at(folders, folder);
        texts.append({folderSubject(path), path, projectTextWidth(folderField(folder))});
    }
    // The description is checked for storable characters; this entry passes no field width.
    texts.append({QStringLiteral("Die Projektbeschreibung"), draft.info});
    return fennick::acceptStorableTexts(kCaption, texts, owner_);
}

bool NewProjectCreation::createFolders(const std::array<QString, 6>& folders) {
    for (ProjectFolder folder : kCreationOrder) {
        const QString& path = at(folders, folder);
        // mkpath also succeeds for a folder that already exists; the isDir test confirms the path
        // really ends up as a directory.
        if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
            return refuse(
                QStringLiteral("Das Verzeichnis ") + path +
                QStringLiteral(" kann nicht angelegt werden!\r\nDas Projekt wurde nicht angelegt."));
        }
    }
    return true;
}

bool NewProjectCreation::takeNumber() {
    auto* counter = fennick::GetGlobalObject<dbAutoInc>(QStringLiteral("DBZAEHLER"));
    if (counter != nullptr) {
        // Numbers given before the counter was used may still be taken.
        for (int attempt = 0; attempt < 100000; ++attempt) {
            const long number = counter->NewID(kProjectCounter);
            if (number <= 0) {
                break;
            }
            if (!numberInUse(number)) {
                number_ = number;
                return true;
            }
        }
    }
    return refuse(QStringLiteral("Für das Projekt kann keine Projektnummer vergeben werden.\r\n"
                                 "Das Projekt wurde nicht angelegt."));
}

bool NewProjectCreation::appendRecord(const NewProjectDraft& draft, const std::array<QString, 6>& folders) {
    tables::PM_DB table;
    // One timestamp taken from the project clock feeds all four time fields, so creation and last
    // change start out equal.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(tessarin::Clock::now().time_since_epoch())
            .count());
    const QString time = now.time().toString(QStringLiteral("hh:mm:ss"));
    QList<std::pair<QString, QVariant>> fields{{QStringLiteral("NAME"), draft.name},
                                               {QStringLiteral("P_NR"), static_cast<qlonglong>(number_)}};
    for (ProjectFolder folder : kProjectFolders) {
        fields.append({folderField(folder), at(folders, folder)});
    }
    fields.append({{QStringLiteral("ERZEUGER"), thisComputer()},
                   {QStringLiteral("INFO"), draft.info},
                   {QStringLiteral("FIRSTTIME"), time},
                   {QStringLiteral("LASTTIME"), time},
                   {QStringLiteral("FIRSTWRITE"), now.date()},
                   {QStringLiteral("LASTWRITE"), now.date()}});
    // A value the table cannot take leaves no half-made project behind.
    const bool written =
        table.Used() && tessarin::harrowin::appendWholeRecord(table, fields) && table.Commit();
    // Closed whether or not the write succeeded.
    table.Close();
    // True on success; otherwise the refusal box is shown and refuse() yields false.
    return written || refuse(QStringLiteral("Das Projekt ") + draft.name +
                             QStringLiteral(" kann nicht in die Projekttabelle eingetragen werden."));
}

void NewProjectCreation::writeProjectIni(const QString& name, const std::array<QString, 6>& folders) const {
    // "PROJEKT.INI" is appended directly to the drawings folder's full path.
    utility::IniFileSpec ini(at(folders, ProjectFolder::Zeichnungen) + QStringLiteral("PROJEKT.INI"));
    kProjectName.setValue(ini, name);
    kProjectNumber.setValue(ini, number_);
    for (const IniFolderEntry& entry : kIniFolders) {
        projectFolderSetting(entry.key).setValue(ini, at(folders, entry.folder));
    }
}

} // namespace tessarin::projects
