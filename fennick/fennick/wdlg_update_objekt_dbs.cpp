/*
 * Drives the two bars of the modeless update dialog. The caller first sets the totals with
 * ANZAHLDATEIEN and ANZAHLSAETZE, then reports each step with UPDATEBARDATEI or UPDATEBARSATZ.
 * Each report lets pending events run, turns the count into a whole per cent and clamps it into
 * the bar's range of 1 to 100, so 0 per cent shows as 1.
 */
#include "fennick/wdlg_update_objekt_dbs.h"

#include <QCoreApplication>

namespace tessarin::fennick {

WDLGUPDATEOBJEKTDBS::WDLGUPDATEOBJEKTDBS(QWidget* owner)
    : MyDialogWindow(owner, QStringLiteral("wdlgUpdateObjektDBs_PX"), false) {
    setupUi(this);
    // A caption without a close box: the operation ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BARDATEI->setRange(1, 100);
    BARSATZ->setRange(1, 100);
    BARDATEI->setValue(1);
    BARSATZ->setValue(1);
}

void WDLGUPDATEOBJEKTDBS::DATEI(const QString& name) {
    FTDATEI->setText(QStringLiteral("Bearbeite Profil: ") + name);
}

void WDLGUPDATEOBJEKTDBS::SATZ(long recno) {
    FTSATZ->setText(QStringLiteral("Bearbeite Objekt: ") + QString::number(recno));
}

int WDLGUPDATEOBJEKTDBS::percent(long n, std::uint32_t total) {
    if (total == 0 || n <= 0) {
        return 0;
    }
    // The product is taken in 64 bits so a long count times 100 cannot overflow. For example, n 3
    // of total 7 gives 300 / 7 = 42, and n 9 of total 7 gives 128, which is cut to 100.
    const std::uint64_t share = static_cast<std::uint64_t>(n) * 100 / total;
    return share > 100 ? 100 : static_cast<int>(share);
}

void WDLGUPDATEOBJEKTDBS::place(QProgressBar* bar, int position) {
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
}

bool WDLGUPDATEOBJEKTDBS::UPDATEBARDATEI(long n) {
    QCoreApplication::processEvents();
    positionDatei_ = percent(n, files_);
    place(BARDATEI, positionDatei_);
    return true;
}

bool WDLGUPDATEOBJEKTDBS::UPDATEBARSATZ(long n) {
    QCoreApplication::processEvents();
    positionSatz_ = percent(n, records_);
    place(BARSATZ, positionSatz_);
    return true;
}

} // namespace tessarin::fennick
