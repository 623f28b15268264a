#pragma once
// Shows the table upgrade's progress in the modeless dialog WDLGUPDATEOBJEKTDBS:
// the bar of files counts the fields being filled, the bar of records the
// records within each field.
#include "tables/tessarin_tables_export.h"
#include "tables/upgrade_progress.h"

#include <QPointer>

namespace tessarin::fennick {
class WDLGUPDATEOBJEKTDBS;
}

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT UpgradeProgressDialog : public UpgradeProgress {
public:
    UpgradeProgressDialog();
    ~UpgradeProgressDialog() override;

    void setANZAHLDATEIEN(long count) override;
    void setANZAHLSAETZE(long count) override;
    void setDATEI(const QString& name) override;
    void UPDATEBARDATEI(long position) override;
    void setSATZ(long recno) override;
    void UPDATEBARSATZ(long recno) override;
    void show() override;
    void end() override;

    // The dialog while it is open; null once ended.
    fennick::WDLGUPDATEOBJEKTDBS* dialog() const;

private:
    QPointer<fennick::WDLGUPDATEOBJEKTDBS> dialog_;
};

} // namespace tessarin::tables
