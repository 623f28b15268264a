#include "fennick/field_write.h"

#include "gui/message_service.h"
#include "harrowin/db_general_db_server.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::fennick {

bool putField(dbGeneralDBServer& server, const QString& field, const QVariant& value, QWidget* parent) {
    return server.FieldPut(field, value) ||
           reportRefusedWrite(server, QStringLiteral("Wert übernehmen"), parent);
}

bool acceptStorableTexts(const QString& caption, const QList<harrowin::NamedText>& texts, QWidget* parent) {
    const QString refusal = harrowin::unstorableTextRefusal(texts);
    if (refusal.isEmpty()) {
        return true;
    }
    gui::MessageService::instance().warning(caption, refusal, QMessageBox::Ok, QMessageBox::NoButton, parent);
    return false;
}

bool reportRefusedWrite(const dbGeneralDBServer& server, const QString& caption, QWidget* parent) {
    return reportRefusedWrite(server.lastError(), caption, parent);
}

bool reportRefusedWrite(const QString& reason, const QString& caption, QWidget* parent) {
    gui::MessageService::instance().warning(
        caption, QStringLiteral("Die Daten wurden nicht gespeichert:\r\n") + reason, QMessageBox::Ok,
        QMessageBox::NoButton, parent);
    return false;
}

} // namespace tessarin::fennick
