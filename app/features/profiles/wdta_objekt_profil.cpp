/*
 * Implements the object profile window. A list model filled from the profile table shows the
 * profiles, and the handlers make one current, create one by copying or importing a catalogue
 * table, change its name and description, delete it, or export it. The table cursor profiles_ is
 * shared state: most handlers first position it on the listed selection and act on that record,
 * then REFRESHVIEW refills the model and puts the cursor back. currentName_ holds the current
 * profile's name and drives the label and the delete rule. Because other workstations share the
 * table, handlers check the listed name against its listed table before acting.
 */
#include "profiles/wdta_objekt_profil.h"

#include "base/catalogue_service.h"
#include "catalogue/current_profile_setting.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/get_current_profile.h"
#include "catalogue/profile_name.h"
#include "gui/message_service.h"
#include "harrowin/table_text.h"
#include "profiles/outside_catalogue_server.h"
#include "profiles/profile_list_model.h"
#include "profiles/profile_names.h"
#include "profiles/profile_records.h"
#include "profiles/profile_transfer.h"
#include "profiles/table_file_set.h"
#include "profiles/transfer_progress.h"
#include "profiles/wdlg_neues_profil.h"
#include "tables/status_bar_text.h"
#include "win/date_format.h"
#include "win/local_time.h"

using tessarin::catalogue::sameProfileName;
using tessarin::gui::MessageService;

namespace tessarin::profiles {

namespace {

// Caption of every warning that saveProperties shows.
const QString propertiesCaption = QStringLiteral("Objektprofil-Eigenschaften");

// Example: the name "Planung" gives "Aktuelles Profil:", a CR-LF line break, then "Planung".
QString currentProfileLabel(const QString& name) {
    return QStringLiteral("Aktuelles Profil:\r\n") + name;
}

} // namespace

// The order matters: the model is filled before positioning so the list can select the stored
// profile, currentName_ is read from the record that positioning left, and the delete rule and
// labels follow from that name.
WDTAOBJEKTPROFIL::WDTAOBJEKTPROFIL(QWidget* owner)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("wdtaObjektProfil_PX")), owner_(owner),
      profiles_(new tessarin::catalogue::dbObjProf(this)), model_(new ProfileListModel(this)) {
    setupUi(this);
    setWindowTitle(QStringLiteral("Objektprofile"));
    LSTPROFILE->setModel(model_);
    connect(LSTPROFILE->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WDTAOBJEKTPROFIL::LISTBOXSELECT);
    connect(LSTPROFILE, &QListView::doubleClicked, this, &WDTAOBJEKTPROFIL::LISTBOXCLICK);
    Use(profiles_);

    model_->refill(*profiles_);
    positionOnStoredProfile();
    // Reads the name from the record the cursor is on after positionOnStoredProfile, which is the
    // profile used as current.
    currentName_ = profiles_->FieldGetTrim("NAME").toString();
    selectProfile(currentName_);
    applyDeleteRule();
    REFRESHINFOS();
    // The buttons are wired to their handlers now, before any dialog of the
    // window exists: later its buttons would be taken for the window's own.
    ensurePolished();
}

WDTAOBJEKTPROFIL::~WDTAOBJEKTPROFIL() {
    Unlink();
    profiles_->Close();
}

// The profile GetCurrentProfile uses, with its word when the stored one
// is not it.
void WDTAOBJEKTPROFIL::positionOnStoredProfile() {
    // Only the notice is used here; the cursor position it leaves is what the constructor reads
    // next.
    const tessarin::catalogue::CurrentProfile current = tessarin::catalogue::currentProfile(*profiles_);
    if (!current.notice.isEmpty()) {
        MessageService::instance().warning(QStringLiteral("Objektprofil"), current.notice);
    }
}

bool WDTAOBJEKTPROFIL::positionOn(const QString& name) {
    return tessarin::catalogue::locateProfile(*profiles_, name);
}

// With no row selected the name is empty and the cursor is not moved, so handlers that start with
// this do nothing.
bool WDTAOBJEKTPROFIL::positionOnSelection() {
    const QString name = selectedName();
    return !name.isEmpty() && positionOn(name);
}

// An invalid current index gives row -1; callers treat an empty name as nothing selected.
QString WDTAOBJEKTPROFIL::selectedName() const {
    return model_->nameAt(LSTPROFILE->currentIndex().row());
}

QString WDTAOBJEKTPROFIL::selectedTable() const {
    return model_->tableAt(LSTPROFILE->currentIndex().row());
}

// A profile keeps its table when it is renamed: the record of the listed
// name is the listed profile only while it still has the listed table.
bool WDTAOBJEKTPROFIL::positionOnListed(const QString& name, const QString& table) {
    // Example: if "Planung" was listed with VKRX0002 but was renamed elsewhere, the name lookup
    // fails. If another profile was renamed to "Planung" and has table VKRX0004, the name is found
    // but the table differs. Both cases give false. The table comparison ignores case.
    return positionOn(name) &&
           profiles_->FieldGetTrim("DATEI").toString().compare(table, Qt::CaseInsensitive) == 0;
}

// Tells the user what became of the listed profile by looking up its table. If the table is found,
// the profile was renamed, and the new name is read from that record. If it is not found, the
// profile was deleted and the cursor goes back to the current profile. outcome supplies the
// sentence endings for each case, and the view is refilled either way.
void WDTAOBJEKTPROFIL::reportChangedElsewhere(const QString& caption, const QString& name,
                                              const QString& table, const Outcome& outcome) {
    const QString text = QStringLiteral("Das Profil ") + name +
                         QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz ");
    if (locateProfileTable(*profiles_, table)) {
        warn(caption, text + QStringLiteral("in ") + profiles_->FieldGetTrim("NAME").toString() +
                          QStringLiteral(" umbenannt") + outcome.renamed);
    } else {
        warn(caption, text + QStringLiteral("gelöscht") + outcome.deleted);
        positionOn(currentName_);
    }
    REFRESHVIEW();
}

void WDTAOBJEKTPROFIL::selectProfile(const QString& name) {
    // A name not in the model, row -1, clears the selection with an invalid index.
    const int row = model_->rowOfName(name);
    LSTPROFILE->setCurrentIndex(row < 0 ? QModelIndex() : model_->index(row));
}

void WDTAOBJEKTPROFIL::showSelectedInfo() {
    // When the cursor is at end of file, the description field is cleared rather than read.
    FTINFO->setText(profiles_->Eof() ? QString() : profiles_->FieldGet("INFO").toString());
}

// Neither the current nor the standard profile can be deleted.
void WDTAOBJEKTPROFIL::applyDeleteRule() {
    // An empty selection also disables the delete button.
    const QString selected = selectedName();
    Ui::WDTAOBJEKTPROFIL_PX::PBLOESCHEN->setEnabled(
        !selected.isEmpty() && !sameProfileName(selected, currentName_) && !isStandardProfile(selected));
}

void WDTAOBJEKTPROFIL::REFRESHINFOS() {
    // Takes the current name from the cursor, so callers must have positioned it on the current
    // profile first.
    currentName_ = profiles_->FieldGetTrim("NAME").toString();
    FTAKTPROFIL->setText(currentProfileLabel(currentName_));
    showSelectedInfo();
}

void WDTAOBJEKTPROFIL::REFRESHVIEW() {
    // The record number is kept across the refill so that the cursor, and with it the description
    // and the selection, stay on the same record.
    const long recno = profiles_->RecNo();
    model_->refill(*profiles_);
    profiles_->GoTo(recno);
    showSelectedInfo();
    selectProfile(profiles_->FieldGetTrim("NAME").toString());
    applyDeleteRule();
}

void WDTAOBJEKTPROFIL::LISTBOXSELECT() {
    // Runs on each change of the current row; the cursor follows the selection so that the
    // description shown is the selected profile's.
    applyDeleteRule();
    positionOnSelection();
    showSelectedInfo();
}

void WDTAOBJEKTPROFIL::LISTBOXCLICK() {
    // A double click makes the clicked profile current, as the make-current button does.
    PBAKTUELL();
}

void WDTAOBJEKTPROFIL::PBOK() {
    EndWindow();
}

// Makes the selected profile current. It first checks that the profile still has its listed table
// and that the table file exists. It then stores the name, has the main window reopen the
// catalogue, and opens the outside server for the new current profile.
void WDTAOBJEKTPROFIL::PBAKTUELL() {
    const QString name = selectedName();
    if (name.isEmpty()) {
        return;
    }
    if (!positionOnListed(name, selectedTable())) {
        reportChangedElsewhere(QStringLiteral("Objektprofil"), name, selectedTable(),
                               {QStringLiteral(" und nicht zum aktuellen Profil gemacht."),
                                QStringLiteral(" und kann nicht zum aktuellen Profil werden.")});
        return;
    }
    // Without its table the program would go on with the standard catalogue
    // while this window showed the profile as current.
    const QString table = profiles_->FieldGetTrim("DATEI").toString();
    if (!TableFileSet::inProgramFolder(table).exists()) {
        warn(QStringLiteral("Objektprofil"),
             QStringLiteral("Die Objektdatenbank ") + table + QStringLiteral(".DBF ist nicht vorhanden!"));
        return;
    }
    // OK is disabled for the whole switch and enabled again only after the outside server is
    // opened.
    Ui::WDTAOBJEKTPROFIL_PX::PBOK->setEnabled(false);
    // The stored name is read from the record rather than from the list, so it has the table's
    // spelling.
    tessarin::catalogue::storeCurrentProfileName(profiles_->FieldGetTrim("NAME").toString());
    currentName_ = selectedName();
    announceCurrentProfile();
    applyDeleteRule();
    REFRESHINFOS();
    openOutsideServer(tessarin::catalogue::GetCurrentProfile());
    Ui::WDTAOBJEKTPROFIL_PX::PBOK->setEnabled(true);
}

// The DDE service of the main window reopens the current catalogue.
void WDTAOBJEKTPROFIL::announceCurrentProfile() {
    // When the owner has no such service, nothing is reopened, but the profile is still stored as
    // current.
    if (tessarin::base::CatalogueService* service = tessarin::base::catalogueServiceOf(owner_)) {
        service->reopenCatalogue();
    }
}

// Returns what appendProfileRecord returns, which createProfile takes as the new table name, empty
// when nothing was appended. When the typed name is taken, the callback gets the replacement name
// and tells the user.
QString WDTAOBJEKTPROFIL::APPENDPROFILE(const QString& name, const QString& info) {
    return appendProfileRecord(*profiles_, name, info, [this](const QString& newName) {
        MessageService::instance().information(
            QStringLiteral("Neues Objektprofil"),
            QStringLiteral(
                "Der von Ihnen eingegebene Name ist bereits vorhanden!\r\nIch ändere den Namen zu ") +
                newName,
            QMessageBox::Ok, QMessageBox::NoButton, this);
    });
}

// Validates the texts, appends a record, then has makeTable fill the new table. Refused texts or a
// failed append return an empty table with created false. Otherwise created is true only when the
// table's files did not exist before, makeTable succeeded, the files now exist and the record was
// saved. In every other case the appended record is discarded.
WDTAOBJEKTPROFIL::NewProfile
WDTAOBJEKTPROFIL::createProfile(const QString& name, const QString& info,
                                const std::function<bool(const QString& table)>& makeTable) {
    if (!acceptStorableProfileTexts(QStringLiteral("Neues Objektprofil"), name, info, this)) {
        return NewProfile{};
    }
    NewProfile profile{APPENDPROFILE(name, info), false};
    if (profile.table.isEmpty()) {
        return profile;
    }
    // An existing table of that name belongs to someone else: never copied over.
    const TableFileSet files = TableFileSet::inProgramFolder(profile.table);
    // Evaluation stops at the first failure, so makeTable never runs over existing files and the
    // record is saved only once its table is in place.
    profile.created =
        !files.exists() && makeTable(profile.table) && files.exists() && profiles_->SaveRecord();
    if (!profile.created) {
        discardProfileRecord(*profiles_);
    }
    return profile;
}

std::optional<WDTAOBJEKTPROFIL::ProfileInput>
WDTAOBJEKTPROFIL::askProfile(int mode, const QString& name, const QString& info,
                             const WDLGNEUESPROFIL::Save& save) {
    // Any save handed in runs inside Show while the dialog is open. Any result other than OK gives
    // nullopt, including a cancel after a refused save.
    WDLGNEUESPROFIL dialog(this, mode);
    dialog.setPROFILNAME(name);
    dialog.setPROFILINFO(info);
    dialog.setSave(save);
    if (dialog.Show() != WDLGNEUESPROFIL::OkResult) {
        return std::nullopt;
    }
    return ProfileInput{dialog.PROFILNAME(), dialog.PROFILINFO()};
}

// Creates a profile whose table is a copy of the selected profile's table, including its memo and
// index companions.
void WDTAOBJEKTPROFIL::PBNEU() {
    if (!positionOnSelection()) {
        return;
    }
    const QString sourceName = selectedName();
    // The source table comes from the record the selection positioned on, and is read before the
    // dialog is shown.
    const QString source = profiles_->FieldGetTrim("DATEI").toString();
    // No save is handed to the dialog, so OK closes it once the texts pass the check, and the
    // profile is created afterwards.
    const std::optional<ProfileInput> input = askProfile(WDLGNEUESPROFIL::CreateMode, QString(), QString());
    if (!input) {
        return;
    }
    const NewProfile profile = createProfile(input->name, input->info, [&source](const QString& target) {
        return TableFileSet::inProgramFolder(source).copyTo(TableFileSet::inProgramFolder(target),
                                                            TableFileSet::Companions::MemoAndIndex);
    });
    if (profile.created) {
        tessarin::tables::showStatusBarText(profile.table + QStringLiteral(".DBF wurde aus ") + source +
                                            QStringLiteral(".DBF erzeugt!"));
    } else {
        tessarin::tables::showStatusBarText(profile.table + QStringLiteral(".DBF nicht erzeugt!"));
        // The cursor goes back to the source profile so that REFRESHVIEW keeps it selected.
        positionOn(sourceName);
    }
    REFRESHVIEW();
}

// Changes the selected profile's name and description. The dialog itself saves on OK, so a refused
// save leaves it open for correction.
void WDTAOBJEKTPROFIL::PBEINSTELL() {
    if (!positionOnSelection()) {
        return;
    }
    // The record number is taken before the dialog opens, because the save callback runs later and
    // must write this record wherever the cursor then is.
    const long recno = profiles_->RecNo();
    // The save goes only into the profile shown here, not deleted meanwhile.
    const tessarin::harrowin::RecordReading shown = profiles_->RecordRead();
    const QString oldName = profiles_->FieldGetTrim("NAME").toString();
    // The dialog saves: a refused save leaves it open with what was typed.
    QString newName;
    const std::optional<ProfileInput> input =
        askProfile(WDLGNEUESPROFIL::ChangeMode, oldName, profiles_->FieldGet("INFO").toString(),
                   [&](const QString& name, const QString& info) {
                       const std::optional<QString> saved =
                           saveProperties(recno, shown, oldName, ProfileInput{name, info});
                       // newName keeps the name of the successful save. Cancelling after a refusal
                       // makes askProfile return nullopt, so an empty newName is never used below.
                       newName = saved.value_or(QString());
                       return saved.has_value();
                   });
    if (!input) {
        return;
    }
    // The stored current profile follows its new name; otherwise the next
    // start would not find it and fall back to the standard catalogue.
    if (sameProfileName(tessarin::catalogue::storedCurrentProfileName(), oldName)) {
        tessarin::catalogue::storeCurrentProfileName(newName);
    }
    // The label changes only when the edited profile is the one shown as current.
    if (sameProfileName(currentName_, oldName)) {
        currentName_ = newName;
        FTAKTPROFIL->setText(currentProfileLabel(newName));
    }
    REFRESHVIEW();
}

// Checks the new name, then writes the name and description into record recno under a record lock.
// It returns the stored name, or nullopt after warning the user. Every failure after the fields
// were put refreshes the record, dropping the unsaved values.
std::optional<QString> WDTAOBJEKTPROFIL::saveProperties(long recno,
                                                        const tessarin::harrowin::RecordReading& shown,
                                                        const QString& oldName, const ProfileInput& input) {
    // The standard profile keeps its name whatever the dialog answers.
    // Composed once here, so that the name-taken look, the table, the INI and
    // the registry all see the one spelling the table stores.
    const QString newName =
        isStandardProfile(oldName) ? oldName : harrowin::composedText(input.name).trimmed();
    if (newName.isEmpty()) {
        warn(propertiesCaption, QStringLiteral("Bitte geben Sie einen Namen für das Profil ein!"));
        return std::nullopt;
    }
    // recno is passed in so that the profile's own record does not count as having the name.
    if (profileNameTaken(*profiles_, newName, recno)) {
        warn(propertiesCaption,
             QStringLiteral("Der Name '") + newName + QStringLiteral("' ist bereits vergeben!"));
        return std::nullopt;
    }
    profiles_->GoTo(recno);
    profiles_->KeepRecordRead(shown);
    // When a value does not fit its field, the record is refreshed to drop whatever was already
    // put.
    if (!(profiles_->FieldPut("NAME", newName) && profiles_->FieldPut("INFO", input.info))) {
        profiles_->Refresh();
        warn(propertiesCaption,
             QStringLiteral("Name oder Beschreibung passen nicht in die Profiltabelle; die "
                            "Änderungen wurden nicht gespeichert."));
        return std::nullopt;
    }
    // The lock is taken after the fields are set and before the save; if it cannot be had, the
    // edits are refreshed away.
    if (!profiles_->RLock(recno)) {
        profiles_->Refresh();
        warn(propertiesCaption,
             QStringLiteral("Das Profil wird gerade bearbeitet; die Änderungen wurden nicht "
                            "gespeichert."));
        return std::nullopt;
    }
    const bool saved = profiles_->SaveRecord();
    // The error text is read straight after the save, so the warning shows the save's own refusal.
    const QString refusal = profiles_->lastError();
    if (!saved) {
        profiles_->Refresh(); // the lock goes without writing
    }
    // The record is unlocked in both cases; on failure this happens after the refresh.
    profiles_->Unlock(recno);
    if (!saved) {
        warn(propertiesCaption, QStringLiteral("Die Änderungen wurden nicht gespeichert:\r\n") + refusal);
        return std::nullopt;
    }
    return newName;
}

// Deletes the selected profile and its table files after a confirmation. It does nothing for an
// empty selection, the standard profile, the current profile or the profile stored as current.
void WDTAOBJEKTPROFIL::PBLOESCHEN() {
    const QString name = selectedName();
    const QString listedTable = selectedTable();
    if (name.isEmpty() || isStandardProfile(name) || sameProfileName(name, currentName_) ||
        sameProfileName(name, tessarin::catalogue::storedCurrentProfileName())) {
        return;
    }
    const QString caption = QStringLiteral("Profil löschen");
    if (MessageService::instance().warning(
            caption,
            QStringLiteral("Wollen Sie das Profil ") + name + QStringLiteral("\r\nwirklich löschen?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        return;
    }
    // Another workstation may have renamed or deleted it while the question
    // was up.
    if (!positionOnListed(name, listedTable)) {
        reportChangedElsewhere(caption, name, listedTable,
                               {QStringLiteral(" und nicht gelöscht."), QStringLiteral(".")});
        return;
    }
    const QString table = profiles_->FieldGetTrim("DATEI").toString();
    // The record is locked before the files are erased, so a profile being edited elsewhere keeps
    // its table. If the files are in use, the lock is released and nothing is deleted; any other
    // erase result deletes the record.
    if (!profiles_->RLock()) {
        warn(caption, QStringLiteral("Das Profil ") + name +
                          QStringLiteral(" wird gerade bearbeitet und kann nicht gelöscht werden."));
    } else if (TableFileSet::inProgramFolder(table).erase() == TableFileSet::EraseResult::InUse) {
        profiles_->Unlock();
        warn(caption, QStringLiteral("Die Objektdatenbank ") + table +
                          QStringLiteral(".DBF wird verwendet und kann nicht gelöscht werden."));
    } else {
        profiles_->Delete();
        profiles_->Unlock();
    }
    // The commit runs in every branch, including those where nothing was deleted.
    if (!profiles_->Commit()) {
        warn(caption, QStringLiteral("Die Profiltabelle konnte nicht geschrieben werden:\r\n") +
                          profiles_->lastError());
    }
    // The cursor moves to the standard profile, so the refreshed list selects it.
    positionOn(StandardProfileName);
    REFRESHVIEW();
}

// Exports using the record's name and table; nothing happens when nothing is selected.
void WDTAOBJEKTPROFIL::PBEXPORT() {
    if (positionOnSelection()) {
        exportProfile(this, profiles_->FieldGetTrim("NAME").toString(),
                      profiles_->FieldGetTrim("DATEI").toString());
    }
}

// Imports a chosen source as a new profile named after the source, with a description that adds
// the import date. The progress dialog lives only in the inner block, so it closes before the
// status text and the refresh.
void WDTAOBJEKTPROFIL::PBIMPORT() {
    const std::optional<ImportSource> source = chooseImportSource(this);
    if (!source) {
        return;
    }
    // The selection is remembered before creation, so a failed import can put the cursor back on
    // it.
    const QString selected = selectedName();
    NewProfile profile;
    {
        const TransferProgress progress(this, QStringLiteral("Objektdaten importieren"),
                                        QStringLiteral("Objektprofil ") + source->profileName);
        profile =
            createProfile(source->profileName,
                          source->profileName + QStringLiteral(" (importiert am ") +
                              tessarin::win::dateText(tessarin::win::localNow().date()) + QStringLiteral(")"),
                          [&source](const QString& target) { return importAsTable(*source, target); });
    }
    if (profile.created) {
        tessarin::tables::showStatusBarText(profile.table + QStringLiteral(" wurde erzeugt!"));
    } else {
        tessarin::tables::showStatusBarText(profile.table + QStringLiteral(" nicht erzeugt!"));
        positionOn(selected);
    }
    REFRESHVIEW();
}

void WDTAOBJEKTPROFIL::warn(const QString& caption, const QString& text) {
    // A warning with only an OK button, owned by this window.
    MessageService::instance().warning(caption, text, QMessageBox::Ok, QMessageBox::NoButton, this);
}

} // namespace tessarin::profiles
