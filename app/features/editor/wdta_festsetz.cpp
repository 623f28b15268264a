/*
 * Implements the catalogue maintenance window. The base table window does the editing, saving and
 * closing, and this class adds the CAD object display, a save-then-append button, a cancel that
 * returns to the table view, and a catalogue reload once closing has been accepted.
 */
#include "editor/wdta_festsetz.h"

#include "base/catalogue_service.h"
#include "base/standard_shell_window.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_quote.h"
#include "fennick/field_write.h"
#include "tables/table_folder.h"

#include <QCloseEvent>

using tessarin::cadlink::ACADCMD;

namespace tessarin::editor {

WDTAFESTSETZ::WDTAFESTSETZ(base::STANDARDSHELLWINDOW* owner)
    : base::STDDATAWINDOW(owner, tessarin::tables::programFile(QStringLiteral("VKRX.DBF")), false),
      owner_(owner) {
    setObjectName(QStringLiteral("WDTAFESTSETZ"));
    setWindowTitle(QStringLiteral("Kardune Tessarin - Objekte vewalten"));
}

void WDTAFESTSETZ::DDEOBJZEIG() {
    if (Server() == nullptr) {
        return;
    }
    const QString objectId = Server()->FieldGet("OBJ_ID").toString().trimmed();
    // An id that quoteForCad cannot quote sends no command at all.
    if (const auto quoted = tessarin::cadlink::quoteForCad(objectId)) {
        ACADCMD(QStringLiteral("(C:OBJZEIG ") + *quoted + QStringLiteral(") "));
    }
}

void WDTAFESTSETZ::PB_NEU() {
    // Append runs only after SaveRecord succeeds. A refused append is reported, while a refused
    // save is left to SaveRecord.
    if (Server() != nullptr && SaveRecord() && !Server()->Append()) {
        tessarin::fennick::reportRefusedWrite(*Server(), QStringLiteral("Neue Festsetzung"), this);
    }
}

void WDTAFESTSETZ::PB_ABBRUCH() {
    VIEWTABLE();
}

void WDTAFESTSETZ::closeEvent(QCloseEvent* event) {
    // The table viewer saves under the record lock, asks before it drops
    // edits that could not be saved, and gives the table back.
    base::STDDATAWINDOW::closeEvent(event);
    // A refused close keeps the old catalogue; only an accepted one reopens it.
    if (!event->isAccepted()) {
        return;
    }
    if (tessarin::base::CatalogueService* service = tessarin::base::catalogueServiceOf(owner_)) {
        service->reopenCatalogue();
    }
}

} // namespace tessarin::editor
