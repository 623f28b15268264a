/*
 * putField refuses a text longer than its field before the server sees it and otherwise calls
 * FieldPut. reportRefusedWrite shows a warning with the server's lastError or a given reason and
 * answers false. acceptStorableTexts checks a batch of texts at once and warns once.
 */
#include "fennick/field_write.h"

#include "gui/message_service.h"
#include "harrowin/db_general_db_server.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::fennick {

bool putField(dbGeneralDBServer& server, const QString& field, const QVariant& value, QWidget* parent) {
    const QString caption = QStringLiteral("Wert übernehmen");
    // A text longer than its field is refused, not cut to fit.
    if (value.typeId() == QMetaType::QString) {
        const QString tooLong =
            harrowin::overlongTextRefusal({QStringLiteral("Der Wert für das Feld ") + field.toUpper(),
                                           value.toString(), harrowin::textWidth(server.DBStruct(), field)});
        if (!tooLong.isEmpty()) {
            return reportRefusedWrite(tooLong, caption, parent);
        }
    }
    // The box is shown only when FieldPut failed, and reportRefusedWrite answers false, so the
    // result is false then.
    return server.FieldPut(field, value) || reportRefusedWrite(server, caption, parent);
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

// The fixed lead line and a CR LF come first, then the reason as given.
bool reportRefusedWrite(const QString& reason, const QString& caption, QWidget* parent) {
    gui::MessageService::instance().warning(
        caption, QStringLiteral("Die Daten wurden nicht gespeichert:\r\n") + reason, QMessageBox::Ok,
        QMessageBox::NoButton, parent);
    return false;
}

} // namespace tessarin::fennick
