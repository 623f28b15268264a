#pragma once
// The two pictures of the schema trees (editor and schema view), 16 × 16
// pixels: image 1 a group or the sum, image 2 an area code.
#include <QIcon>
#include <QList>

namespace tessarin::balance_schemas {

QIcon groupIcon(); // ICOFLBILGRUPPE
QIcon areaIcon();  // ICOFLBILFLAECHE

// The image list of both trees, in image order: group, area.
QList<QIcon> schemaTreeIcons();

} // namespace tessarin::balance_schemas
