#pragma once
// The small modal dialog in which the user names a profile and describes
// it: mode 1 creates a profile ("Profil erstellen"), mode 2 changes one
// ("Profil ändern"). The standard profile's name cannot be edited. The
// caller reads the result of the modal show: 1 for OK, 2 for cancel. A
// caller that saves while the dialog is open hands it the save: OK closes
// the dialog only when the save succeeds, and otherwise leaves it open with
// what was typed.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_neues_profil.h"

#include <functional>

namespace tessarin::profiles {

class TESSARIN_APP_FEATURES_EXPORT WDLGNEUESPROFIL : public tessarin::fennick::MyDialogWindow,
                                                     private Ui::WDLGNEUESPROFIL_PX {
    Q_OBJECT
    Q_PROPERTY(QString PROFILNAME READ PROFILNAME WRITE setPROFILNAME)
    Q_PROPERTY(QString PROFILINFO READ PROFILINFO WRITE setPROFILINFO)

public:
    static constexpr int CreateMode = 1;
    static constexpr int ChangeMode = 2;
    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 2;

    WDLGNEUESPROFIL(QWidget* owner, int mode);

    QString PROFILNAME() const;
    // Locks the name field for the standard profile's name.
    void setPROFILNAME(const QString& name);
    QString PROFILINFO() const;
    void setPROFILINFO(const QString& info);
    // Runs on OK with the typed name and description; false keeps the
    // dialog open (the save has told the user why).
    using Save = std::function<bool(const QString& name, const QString& info)>;
    void setSave(Save save) { save_ = std::move(save); }

    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRUCH();

protected:
    void reject() override;

private:
    Save save_;
};

} // namespace tessarin::profiles
