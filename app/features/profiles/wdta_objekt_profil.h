#pragma once
// The object profile window: lists the profiles of "OBJPROF.DBF", shows
// which one is current, and copies, renames, deletes, exports and imports
// profiles and makes one current, with a profile table server of its own.
// The main window keeps one open at a time.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "harrowin/record_reading.h"
#include "profiles/wdlg_neues_profil.h"
#include "ui_wdta_objekt_profil.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace tessarin::catalogue {
class dbObjProf;
}

namespace tessarin::profiles {

class ProfileListModel;

class TESSARIN_APP_FEATURES_EXPORT WDTAOBJEKTPROFIL : public tessarin::fennick::MyDataWindow,
                                                      private Ui::WDTAOBJEKTPROFIL_PX {
    Q_OBJECT

public:
    // The owner is the main window: after a profile became current its
    // catalogue service reopens the catalogue.
    Q_INVOKABLE explicit WDTAOBJEKTPROFIL(QWidget* owner = nullptr);
    ~WDTAOBJEKTPROFIL() override;

    // The current profile as the window shows it.
    QString currentProfileName() const { return currentName_; }
    // The name of the selected list entry, "" when none is selected.
    QString selectedName() const;
    // Selects the entry of exactly that name, as a click would.
    void selectProfile(const QString& name);
    tessarin::catalogue::dbObjProf* profiles() const { return profiles_; }

    Q_INVOKABLE void PBNEU();
    Q_INVOKABLE void PBAKTUELL();
    Q_INVOKABLE void PBEINSTELL();
    Q_INVOKABLE void PBLOESCHEN();
    Q_INVOKABLE void PBEXPORT();
    Q_INVOKABLE void PBIMPORT();
    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void LISTBOXSELECT();
    Q_INVOKABLE void LISTBOXCLICK();

    // Appends an unsaved profile record under a free name and answers its
    // table name ("" when no id could be drawn).
    Q_INVOKABLE QString APPENDPROFILE(const QString& name, const QString& info);
    // The positioned record becomes the shown current profile.
    Q_INVOKABLE void REFRESHINFOS();
    // Lists the profiles anew and keeps the positioned one selected.
    Q_INVOKABLE void REFRESHVIEW();

private:
    struct ProfileInput {
        QString name;
        QString info;
    };

    // What a button could not do because another workstation renamed or
    // deleted the profile: the end of the box's sentence for each.
    struct Outcome {
        QString renamed;
        QString deleted;
    };

    void positionOnStoredProfile();
    bool positionOn(const QString& name);
    bool positionOnSelection();
    QString selectedTable() const;
    // Positions on the profile as the list shows it: that name and that table.
    bool positionOnListed(const QString& name, const QString& table);
    // The listed profile `name` of `table` is no longer found under its name:
    // the box says whether another workstation renamed it (it is then
    // selected under its new name) or deleted it, and the list shows the
    // profiles as they are now.
    void reportChangedElsewhere(const QString& caption, const QString& name, const QString& table,
                                const Outcome& outcome);
    void showSelectedInfo();
    void applyDeleteRule();
    // The dialog's answer; with `save` the dialog stays open until it succeeds.
    std::optional<ProfileInput> askProfile(int mode, const QString& name, const QString& info,
                                           const WDLGNEUESPROFIL::Save& save = {});
    // Writes the new name and description into the profile record `recno`
    // as it was read and answers the name saved; nothing after a box saying
    // why nothing was written.
    std::optional<QString> saveProperties(long recno, const tessarin::harrowin::RecordReading& shown,
                                          const QString& oldName, const ProfileInput& input);
    struct NewProfile {
        QString table; // "" when no id could be drawn
        bool created = false;
    };
    // Appends a profile and lets `makeTable` produce its table file; the
    // record is saved only when the file is there, and dropped otherwise.
    NewProfile createProfile(const QString& name, const QString& info,
                             const std::function<bool(const QString& table)>& makeTable);
    void announceCurrentProfile();
    void warn(const QString& caption, const QString& text);

    QPointer<QWidget> owner_;
    tessarin::catalogue::dbObjProf* profiles_;
    ProfileListModel* model_;
    QString currentName_;
};

} // namespace tessarin::profiles
