#pragma once
// What the topic SACHDATEN keeps between commands, once for the whole
// program: the table being defined (its file and field definitions as the
// client sent them) and the one open attribute table.
#include "dde/tessarin_app_dde_export.h"
#include "harrowin/my_server.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tessarin::dde {

struct TESSARIN_APP_DDE_EXPORT AttributeTableState {
    QString newFile;                           // full path; empty when none or refused
    QList<QStringList> newFields;              // each {name, type, length, decimals} as sent
    std::unique_ptr<harrowin::MyServer> table; // the open attribute table, or none

    void closeTable();
};

TESSARIN_APP_DDE_EXPORT AttributeTableState& attributeTableState();

} // namespace tessarin::dde
