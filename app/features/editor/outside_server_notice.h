#pragma once
// Tells the product family's outside automation server "VKFSServ.Application"
// that the catalogue changed: REFRESHLIST (the list of designations changed)
// calls its REFRESHOBJLIST, RECORDCHANGE (one record changed) its NOTIFY with
// 10. The server is attached when it runs and started when it does not; when
// neither works nothing is reported, the change itself is complete.
#include <QString>

namespace tessarin::editor {

inline const QString RefreshList = QStringLiteral("REFRESHLIST");
inline const QString RecordChange = QStringLiteral("RECORDCHANGE");

void CHKVKFSSERV(const QString& kind);

} // namespace tessarin::editor
