/*
 * Builds and runs the balance window: the constructor opens the area table and its line and
 * quantity siblings, reads each table's rows once and adds a page for each table that has records.
 * It then selects the first page added. A process-wide count of open windows drives the
 * application's open-balance flag; counted_ makes sure each window adds itself and removes itself
 * only once. PBEXCEL gathers every page's worksheet into one workbook that exists only during the
 * export and saves it. It then asks the desktop about a spreadsheet program through a question
 * object, which DESTROY deletes so that a late answer is dropped.
 */
#include "balances/wdta_fl_bil.h"

#include "balance_tables/fl_server.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/shared/balance_rows.h"
#include "balances/shared/balance_sibling_path.h"
#include "balances/shared/balance_workbook.h"
#include "balances/spreadsheet_desktop.h"
#include "balances/wdta_fl_bil_table.h"
#include "base/application_state.h"
#include "base/common_helpers.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "registry/class_hkcu.h"
#include "settings/program_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

using tessarin::balance_schemas::WDTAFLBILSCHEMA;
using tessarin::balance_tables::FLSERVER;
using tessarin::gui::MessageService;

namespace tessarin::balances {

namespace {

const QString balanceCaption = QStringLiteral("Kardune - Bilanzierung");

// Windows between windowOpened and windowClosed; openWindows reports this value.
int openBalanceWindows = 0;

// The application's flag follows the count, so that it stays set while any
// balance window is open.
void publishOpenWindows() {
    // Without a current application state the flag is not published, but the count still changes.
    if (tessarin::base::ApplicationState* application = tessarin::base::ApplicationState::current())
        application->setLFLBILOPEN(openBalanceWindows > 0);
}

} // namespace

WDTAFLBIL::WDTAFLBIL(QWidget* owner, const QString& path, bool onTop)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("wdtaFlBilData_PX")), onTop_(onTop) {
    tessarin::base::LOGGING(QStringLiteral("Flächenbilanz zeigen"));
    setupUi(this);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Bilanz"));

    registry::Class_HKCU registry;
    // The box starts checked for any stored value other than "0", but it is only visible on a
    // window opened on top.
    CHKZOOM->setChecked(tessarin::settings::kQuickZoom.read(registry) != QLatin1String("0"));
    CHKZOOM->setVisible(onTop_);

    areaTable_ = openTable(path);
    if (areaTable_ != nullptr) {
        Use(areaTable_);
        // An area table without records adds neither the schema nor the area list, so schemaPage_
        // stays null.
        if (areaTable_->RECCOUNT() > 0) {
            // Read once for both pages: the schema and the list show the
            // same records even while another program writes the table.
            const BalanceRows areaBalance = readBalanceRows(*areaTable_);
            // The schema page gets this window both as its parent and as its SchemaViewOwner.
            schemaPage_ = new WDTAFLBILSCHEMA(this, this, 0, areaBalance);
            addPage(QStringLiteral("TREE"), QStringLiteral("Schematische Darstellung Flächen"), schemaPage_);
            addPage(QStringLiteral("FORM"), QStringLiteral("Tabelle Flächen"),
                    new WDTAFLBILTABLE(this, 0, areaTable_, areaBalance, BalanceKind::FLAECHEN));
        }
    }
    // This must be set before the siblings are opened, because openSiblingWithRecords derives
    // their paths from fileName_.
    fileName_ = path;

    lineTable_ = openSiblingWithRecords(BalanceKind::LINIEN);
    if (lineTable_ != nullptr)
        addPage(QStringLiteral("LINIE"), QStringLiteral("Tabelle Linien"),
                new WDTALINEBILTABLE(this, 0, lineTable_, readBalanceRows(*lineTable_)));
    quantityTable_ = openSiblingWithRecords(BalanceKind::MENGEN);
    if (quantityTable_ != nullptr)
        addPage(QStringLiteral("MENGE"), QStringLiteral("Tabelle Mengen"),
                new WDTAMENGBILTABLE(this, 0, quantityTable_, readBalanceRows(*quantityTable_)));

    // firstTab_ holds the first page added: the schema when the area table has records, otherwise
    // the first sibling list.
    if (!firstTab_.isEmpty())
        TABFLBIL->SELECTTAB(firstTab_);
    // The window is counted even when it is refused, so that the DESTROY run by PBABBRUCH below
    // can uncount it.
    windowOpened();

    if (firstTab_.isEmpty()) {
        MessageService::instance().warning(balanceCaption,
                                           QStringLiteral("Keine Bilanzdaten vorhanden!\r\n"
                                                          "Ich kann keine Bilanz anzeigen."),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
        // Set before PBABBRUCH, so that Show does nothing and PBABBRUCH destroys the window
        // instead of only closing it.
        refused_ = true;
        PBABBRUCH();
    }
}

// This repeats DESTROY's cleanup; the counted_ guard in windowClosed keeps the count from dropping
// twice when DESTROY has already run.
WDTAFLBIL::~WDTAFLBIL() {
    Unlink();
    closeTables();
    windowClosed();
}

FLSERVER* WDTAFLBIL::openTable(const QString& path) {
    const QString existing = existingFilePath(path);
    // A missing file returns null silently; only a file that exists but cannot be used brings a
    // warning.
    if (existing.isEmpty())
        return nullptr;
    auto* table = new FLSERVER(existing, this);
    if (table->Used())
        return table;
    MessageService::instance().warning(
        balanceCaption,
        QStringLiteral("Die Bilanztabelle\r\n%1\r\nkann nicht geöffnet werden.").arg(existing),
        QMessageBox::Ok, QMessageBox::NoButton, this);
    // The table that failed is deleted here rather than kept alive as a child of this window.
    delete table;
    return nullptr;
}

FLSERVER* WDTAFLBIL::openSiblingWithRecords(BalanceKind kind) {
    FLSERVER* table = openTable(siblingTablePath(fileName_, kind));
    // A missing sibling is already null. An empty sibling is closed and deleted, so that no page
    // and no pointer refer to it.
    if (table == nullptr || table->RECCOUNT() > 0)
        return table;
    table->Close();
    delete table;
    return nullptr;
}

void WDTAFLBIL::addPage(const QString& tabName, const QString& caption, QWidget* page) {
    TABFLBIL->APPENDTAB(tabName, caption, page);
    if (firstTab_.isEmpty())
        firstTab_ = tabName;
}

QList<WDTAFLBILTABLE*> WDTAFLBIL::pages() const {
    QList<WDTAFLBILTABLE*> result;
    // Collects, in tab order, only the tabs that cast to WDTAFLBILTABLE.
    for (QWidget* tab : TABFLBIL->ATABS())
        if (auto* page = qobject_cast<WDTAFLBILTABLE*>(tab))
            result << page;
    return result;
}

WDTAFLBILSCHEMA* WDTAFLBIL::schemaPage() const {
    return schemaPage_;
}

bool WDTAFLBIL::QUICKZOOM() const {
    return CHKZOOM->isChecked();
}

void WDTAFLBIL::Show(int showState) {
    // A refused window is already being destroyed and is never shown.
    if (refused_)
        return;
    // The flag is set before showing, because changing a widget's window flags hides it again.
    if (onTop_)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    // Its designed size, or as wide as its lists' columns need; once shown,
    // with the frame the window manager put around it, wholly on the screen.
    tessarin::gui::fitWindow(this);
    tessarin::fennick::MyDataWindow::Show(showState);
    tessarin::gui::fitWindow(this);
}

void WDTAFLBIL::PBABBRUCH() {
    close();
    // A refused window is destroyed explicitly. deleteLater defers the delete to the event loop,
    // since this also runs from the constructor and from key and button handlers.
    if (refused_)
        DESTROY();
    deleteLater();
}

void WDTAFLBIL::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the window; combinations with modifiers go to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        PBABBRUCH();
        return;
    }
    tessarin::fennick::MyDataWindow::keyPressEvent(event);
}

void WDTAFLBIL::PBEXCEL() {
    // A second press while the desktop is still being asked returns at once, so only one question
    // is ever outstanding.
    if (askingDesktop())
        return;
    const QString target = freeWorkbookPath(QFileInfo(fileName_).absolutePath(), balanceName(fileName_));
    // Pages reach this workbook through EXCEL() and write nothing while it is null.
    workbook_ = std::make_unique<BalanceWorkbook>(target);
    for (WDTAFLBILTABLE* page : pages())
        page->PBEXCEL();
    // The schema's sheet follows the balance sheets.
    if (schemaPage_ != nullptr)
        schemaPage_->PBEXCEL();
    QString error;
    const bool saved = workbook_->save(&error);
    // Reset before any box appears, so EXCEL() is null again outside the export.
    workbook_.reset();
    const QString shownPath = QDir::toNativeSeparators(target);
    if (!saved) {
        MessageService::instance().warning(
            balanceCaption,
            QStringLiteral("Die Arbeitsmappe\r\n%1\r\nkann nicht geschrieben werden:\r\n%2")
                .arg(shownPath, error),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // Whether a program opens it is asked now that it is written.
    auto* question = new QObject(this);
    // Kept in desktopQuestion_ so that askingDesktop blocks further presses and DESTROY can delete
    // the asker; the callback clears the pointer before handing the workbook on.
    desktopQuestion_ = question;
    spreadsheetDesktop().askProgramAssociated(question, [this, question, target](bool programAssociated) {
        desktopQuestion_ = nullptr;
        question->deleteLater();
        handToDesktop(target, programAssociated);
    });
}

void WDTAFLBIL::handToDesktop(const QString& workbook, bool programAssociated) {
    const QString written = QStringLiteral("Die Bilanz wurde in die Arbeitsmappe\r\n%1\r\ngeschrieben.")
                                .arg(QDir::toNativeSeparators(workbook));
    // Without a program only an information box names the path; otherwise the workbook is opened
    // and only a reported failure shows a warning.
    if (!programAssociated) {
        MessageService::instance().information(balanceCaption, written, QMessageBox::Ok,
                                               QMessageBox::NoButton, this);
        return;
    }
    // Whether the program started is known later; the box then names the
    // workbook all the same, over this window while it is open.
    spreadsheetDesktop().open(workbook, [window = QPointer<WDTAFLBIL>(this), written] {
        MessageService::instance().warning(
            balanceCaption,
            written + QStringLiteral("\r\nDas zugeordnete Tabellenprogramm ließ sich nicht starten."),
            QMessageBox::Ok, QMessageBox::NoButton, window.data());
    });
}

void WDTAFLBIL::BUTTONCLICK(QObject* control) {
    // The base handling runs for every control; only the QuickZoom box stores its state, as "1" or
    // "0", and refreshes each list's zoom button.
    tessarin::fennick::MyDataWindow::BUTTONCLICK(control);
    if (control != CHKZOOM)
        return;
    registry::Class_HKCU registry;
    tessarin::settings::kQuickZoom.write(registry,
                                         CHKZOOM->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // "&Zeigen..." follows the box at once.
    for (WDTAFLBILTABLE* page : pages())
        page->CHKPBZEIGEN();
}

void WDTAFLBIL::DESTROY() {
    // Only a counted window is torn down, so a second call, or a call on a window that never
    // reached windowOpened, returns at once.
    if (!counted_)
        return;
    tessarin::base::LOGGING(QStringLiteral("Flächenbilanz schliessen"));
    // A closed window opens no workbook and shows no box.
    delete desktopQuestion_.data();
    Unlink();
    closeTables();
    windowClosed();
    tessarin::fennick::MyDataWindow::DESTROY();
}

void WDTAFLBIL::closeTables() {
    // QPointer yields null for tables that were never opened or have already been deleted, so
    // those are skipped.
    for (FLSERVER* table : {lineTable_.data(), quantityTable_.data(), areaTable_.data()})
        if (table != nullptr)
            table->Close();
}

void WDTAFLBIL::windowOpened() {
    counted_ = true;
    ++openBalanceWindows;
    publishOpenWindows();
}

void WDTAFLBIL::windowClosed() {
    // The counted_ guard makes a window subtract itself from the count once, however many closing
    // paths run.
    if (!counted_)
        return;
    counted_ = false;
    --openBalanceWindows;
    publishOpenWindows();
}

int WDTAFLBIL::openWindows() {
    return openBalanceWindows;
}

} // namespace tessarin::balances
