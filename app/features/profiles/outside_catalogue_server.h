#pragma once
// The product family's outside automation server "VKFSServ.Application",
// which keeps its own view of the current catalogue. It is told to open the
// new current profile's table: attached when it runs, started through its
// registration otherwise, and skipped without a word when neither works.
#include <QString>

namespace tessarin::profiles {

inline const QString OutsideServerProgId = QStringLiteral("VKFSServ.Application");

// Calls OPENSERVER with the table's base name; false when the server could
// not be reached or the call failed (nobody is told).
bool openOutsideServer(const QString& table);

} // namespace tessarin::profiles
