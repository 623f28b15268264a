#pragma once
// The small modal dialog in which the user names a profile and describes
// it: mode 1 creates a profile ("Profil erstellen"), mode 2 changes one
// ("Profil ändern"). The standard profile's name cannot be edited. The
// caller reads the result of the modal show: 1 for OK, 2 for cancel.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_neues_profil.h"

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

    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRUCH();

protected:
    void reject() override;
};

} // namespace tessarin::profiles
