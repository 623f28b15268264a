#pragma once
// The settings dialog: general, AutoCAD and add-on settings on three tab
// pages, read from the current user's registry (the older INI file as
// fallback) and written back to the registry when the user saves.
#include "fennick/my_dialog_window.h"
#include "settings/extras_context.h"
#include "settings/pirundel_export.h"
#include "ui_wdlg_extras.h"

namespace tessarin::settings {

class wdlgExtrasAllgemein;
class wdlgExtrasACAD;
class wdlgExtrasZusatz;

class PIRUNDEL_EXPORT wdlgExtras : public tessarin::fennick::MyDialogWindow, private Ui::wdlgExtras_PX {
    Q_OBJECT
    Q_PROPERTY(bool Changed READ Changed)
public:
    Q_INVOKABLE explicit wdlgExtras(QWidget* owner = nullptr);
    ~wdlgExtras() override;

    // Enables "Übernehmen" when TRUE, disables it when FALSE; the pages call
    // it with TRUE on every change.
    Q_INVOKABLE void ChkSave(bool dirty);

    // The INI file and the registry the pages read and write through; both
    // are released when the dialog ends (then null).
    tessarin::utility::IniFileSpec* IniFile() const { return context_.IniFile(); }
    tessarin::registry::_Class_Registry* Registry() const { return context_.Registry(); }
    // TRUE after the first save, until the dialog ends.
    bool Changed() const { return changed_; }

    Q_INVOKABLE void PBSAVE();
    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRUCH();
    void EndDialog(int result = 0) override;

    wdlgExtrasAllgemein* PageAllgemein() const { return allgemein_; }
    wdlgExtrasACAD* PageACAD() const { return acad_; }
    wdlgExtrasZusatz* PageZusatz() const { return zusatz_; }
    QTabWidget* Tabs() const { return TABSYSTEM; }
    // The controls whose names the push-button methods take.
    QPushButton* SaveButton() const { return Ui::wdlgExtras_PX::PBSAVE; }
    QPushButton* OkButton() const { return Ui::wdlgExtras_PX::PBOK; }
    QPushButton* CancelButton() const { return Ui::wdlgExtras_PX::PBABBRUCH; }

private:
    ExtrasContext context_;
    bool changed_ = false;
    wdlgExtrasAllgemein* allgemein_ = nullptr; // the pages are children of the dialog
    wdlgExtrasACAD* acad_ = nullptr;
    wdlgExtrasZusatz* zusatz_ = nullptr;
};

} // namespace tessarin::settings
