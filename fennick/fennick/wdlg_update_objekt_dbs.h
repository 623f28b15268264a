#pragma once
// The modeless progress dialog of the table upgrade and the catalogue update:
// a bar for the outer items (profiles, or the fields being added) and a bar
// for the records within each. No buttons; the operation ends it.
#include "fennick/fennick_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_update_objekt_dbs.h"

#include <cstdint>

namespace tessarin::fennick {

class FENNICK_EXPORT WDLGUPDATEOBJEKTDBS : public MyDialogWindow, private Ui::WDLGUPDATEOBJEKTDBS_PX {
    Q_OBJECT
public:
    explicit WDLGUPDATEOBJEKTDBS(QWidget* owner = nullptr);

    // The totals, the 100 % marks of the two bars.
    void ANZAHLDATEIEN(std::uint32_t count) { files_ = count; }
    void ANZAHLSAETZE(std::uint32_t count) { records_ = count; }
    std::uint32_t ANZAHLDATEIEN() const { return files_; }
    std::uint32_t ANZAHLSAETZE() const { return records_; }

    void DATEI(const QString& name);
    void SATZ(long recno);

    // Let pending events run, then move the bar to n x 100 / total (whole
    // numbers). A total of 0 leaves the bar at its start.
    Q_INVOKABLE bool UPDATEBARDATEI(long n);
    Q_INVOKABLE bool UPDATEBARSATZ(long n);

    // The position as computed (0 to 100); the bar shows at least its minimum.
    int PositionDatei() const { return positionDatei_; }
    int PositionSatz() const { return positionSatz_; }
    QProgressBar* BarDatei() const { return BARDATEI; }
    QProgressBar* BarSatz() const { return BARSATZ; }
    QString TextDatei() const { return FTDATEI->text(); }
    QString TextSatz() const { return FTSATZ->text(); }

    // The share n of total in whole per cent, 0 for a total of 0, at most 100.
    static int percent(long n, std::uint32_t total);

private:
    static void place(QProgressBar* bar, int position);

    std::uint32_t files_ = 0;
    std::uint32_t records_ = 0;
    int positionDatei_ = 0;
    int positionSatz_ = 0;
};

} // namespace tessarin::fennick
