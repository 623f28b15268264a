/*
 * The item goes straight to the owner's projectField, so any field name, not only the six listed
 * folders, is answered from the current record.
 */
#include "dde/project_system_topic.h"

#include "dde/project_dde_owner.h"

namespace tessarin::dde {

QStringList ProjectSystemTopic::items() const {
    return {QStringLiteral("Z_PFAD"), QStringLiteral("R_PFAD"), QStringLiteral("T_PFAD"),
            QStringLiteral("S_PFAD"), QStringLiteral("M_PFAD"), QStringLiteral("K_PFAD")};
}

QString ProjectSystemTopic::request(const QString& item) {
    return owner_.projectField(item);
}

} // namespace tessarin::dde
