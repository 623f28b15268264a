#pragma once
// The balance window of one drawing: opens the area table it is given and its
// line and quantity siblings, and shows one page per table with records.
// Opened on top of the CAD program, it offers "Auto&Zoom": selecting an
// object in a page then zooms the CAD program to it. It never changes a
// table.
#include "balances/schemas/schema_view_owner.h"
#include "balances/shared/balance_kind.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdta_fl_bil.h"

#include <QPointer>

#include <memory>

namespace tessarin::balance_schemas {
class WDTAFLBILSCHEMA;
}
namespace tessarin::balance_tables {
class FLSERVER;
}

namespace tessarin::balances {

class BalanceWorkbook;

class WDTAFLBILTABLE;

class TESSARIN_APP_FEATURES_EXPORT WDTAFLBIL : public tessarin::fennick::MyDataWindow,
                                               public tessarin::balance_schemas::SchemaViewOwner,
                                               private Ui::WDTAFLBILDATA_PX {
    Q_OBJECT
    Q_PROPERTY(QString DATEINAME READ DATEINAME)
    Q_PROPERTY(bool ONTOP READ ONTOP)
    Q_PROPERTY(bool QUICKZOOM READ QUICKZOOM)

public:
    // `path`: the area table ("FL_" and the drawing's name, ".DBF"). When no
    // table has records the window says so and closes itself at once.
    Q_INVOKABLE WDTAFLBIL(QWidget* owner, const QString& path, bool onTop = false);
    ~WDTAFLBIL() override;

    void Show(int showState = ShowNormal) override;
    Q_INVOKABLE void PBABBRUCH();
    // Every page writes its worksheet into one new workbook, which is then
    // opened with the desktop's spreadsheet program, or its path shown where
    // the desktop has none. The desktop is asked beside the event loop; a
    // press while it is asked does nothing, and closing the window ends the
    // question.
    Q_INVOKABLE void PBEXCEL();
    // Whether the desktop is being asked about a workbook written.
    bool askingDesktop() const { return desktopQuestion_ != nullptr; }
    void BUTTONCLICK(QObject* control) override;
    void DESTROY() override;

    QString DATEINAME() const override { return fileName_; }
    bool ONTOP() const override { return onTop_; }
    bool QUICKZOOM() const override;
    BalanceWorkbook* EXCEL() const override { return workbook_.get(); }
    // Whether the window refused to open (nothing to show).
    bool refused() const { return refused_; }
    tessarin::fennick::MYTABCONTROL* tabs() const { return TABFLBIL; }
    QList<WDTAFLBILTABLE*> pages() const;
    // The schema view; nullptr when the area table has no records.
    balance_schemas::WDTAFLBILSCHEMA* schemaPage() const;

    // How many balance windows are open in this process.
    static int openWindows();

protected:
    // Escape closes the window as "&Abbrechen" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The table of that path opened for reading in code order; nullptr when
    // the file is missing or (after a warning) cannot be opened.
    tessarin::balance_tables::FLSERVER* openTable(const QString& path);
    // The line or quantity table beside the area table when it has records.
    tessarin::balance_tables::FLSERVER* openSiblingWithRecords(BalanceKind kind);
    void addPage(const QString& tabName, const QString& caption, QWidget* page);
    void closeTables();
    // The written workbook opened, or named in a box where no program takes it.
    void handToDesktop(const QString& workbook, bool programAssociated);
    void windowOpened();
    void windowClosed();

    QString fileName_;
    bool onTop_ = false;
    bool refused_ = false;
    bool counted_ = false;
    QPointer<tessarin::balance_tables::FLSERVER> areaTable_;
    QPointer<tessarin::balance_tables::FLSERVER> lineTable_;
    QPointer<tessarin::balance_tables::FLSERVER> quantityTable_;
    QPointer<balance_schemas::WDTAFLBILSCHEMA> schemaPage_;
    QString firstTab_;
    std::unique_ptr<BalanceWorkbook> workbook_;
    // The asker of the desktop's answer about the last workbook, while it is
    // asked; the question ends with it.
    QPointer<QObject> desktopQuestion_;
};

} // namespace tessarin::balances
