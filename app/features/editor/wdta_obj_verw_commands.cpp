// The designation editor's record commands: the save question before a
// record is left, saving, new and copied records, deleting and drawing.
#include "base/catalogue_service.h"
#include "cadlink/cad_calls.h"
#include "editor/catalogue_record.h"
#include "editor/outside_server_notice.h"
#include "editor/wdta_obj_verw.h"
#include "fennick/field_write.h"
#include "fennick/save_question.h"
#include "fennick/wdlg_eingabe.h"
#include "gui/message_service.h"
#include "tables/exact_seek.h"
#include "win/upper_name.h"

#include <QRegularExpression>

using tessarin::cadlink::ACADSETPROPERTY;
using tessarin::cadlink::ACADSHOW;
using tessarin::cadlink::CadProperty;
using tessarin::harrowin::MyServer;

namespace tessarin::editor {

using tessarin::gui::MessageService;

namespace {

// Caption of both warnings in PBNEU that refuse an entered key number.
const QString NewRecordCaption = QStringLiteral("Neues Kardune Tessarin - Objekt");

// True only for exactly five digits 0 to 9 with nothing around them: "01234" passes, while "1234",
// "123456" and "1234a" do not. PBNEU trims the input before asking. The expression is built once
// and used by every later call.
bool isFiveDigitCode(const QString& code) {
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    return fiveDigits.match(code).hasMatch();
}

} // namespace

// The editor and its page on top are both flushed even after one refuses, because each window's
// flush is evaluated before `&& accepted` and short-circuiting cannot skip it. The result is true
// only when every window accepted.
bool WDTAOBJVERW::flushControls(binding::FieldBinding::Refusal refusal) {
    bool accepted = true;
    for (const fennick::MyDataWindow* window : boundWindows()) {
        accepted = window->Binding()->flush(refusal) && accepted;
    }
    return accepted;
}

// Reaches the same windows as flushControls; only what the controls hold is forgotten, and the
// record buffer is not touched.
void WDTAOBJVERW::dropControlEdits() {
    for (const fennick::MyDataWindow* window : boundWindows()) {
        window->Binding()->dropPendingEdits();
    }
}

// USERMOD is written before anything else, so every save through here marks the record as changed
// by the user. If that write is refused, reportRefusedWrite's answer ends the save and SAVERECORD
// is never reached.
bool WDTAOBJVERW::saveUnderLock() {
    if (!server_->FieldPut("USERMOD", true)) {
        return fennick::reportRefusedWrite(*server_, QStringLiteral("Änderungen speichern"), this);
    }
    // A record locked by someone else, or deleted or handed out again
    // elsewhere, is not written: the box says why, and the changes stay on
    // screen and in the buffer.
    SAVERECORD();
    // Success is judged by the buffer: changes still present after SAVERECORD mean the record was
    // not written.
    return !server_->Changed();
}

// Called before new, copy and delete leave the record; true means the record may be left.
bool WDTAOBJVERW::SaveRecordQuestion() {
    // A refused value is an edit as any other: it is asked for, told again
    // when the user wants it saved, and saved only once it is corrected.
    const bool accepted = flushControls(binding::FieldBinding::Refusal::Untold);
    // Once set, changed_ stays true until a save or a drop below clears it. A value refused by the
    // silent flush also counts as a change, so the question is still asked.
    changed_ = changed_ || server_->Changed() || !accepted;
    if (!changed_) {
        return true;
    }
    switch (fennick::askToSaveChanges(QStringLiteral("Objektverwaltung"), this)) {
    case fennick::SaveAnswer::Save:
        // This second flush uses the default Told refusal, so a value that is still refused is
        // reported now and the record is not left.
        if (!flushControls() || !saveUnderLock()) {
            return false;
        }
        break;
    case fennick::SaveAnswer::Drop:
        dropControlEdits();
        break;
    case fennick::SaveAnswer::Keep:
        // The user stays on the record with what was typed.
        return false;
    }
    // Reached only after a successful save or a drop; the server is refreshed before the caller
    // moves on.
    changed_ = false;
    server_->Refresh();
    return true;
}

// busy_ stays true for the whole save, so isBuilding() answers true to the pages. NTOPO is kept
// here and restored at the end because a tree rebuild below sets it to NoTopology.
void WDTAOBJVERW::PBSAVE() {
    busy_ = true;
    const int topology = state_->NTOPO;
    // Nothing is written while a value is refused: it stays on screen to be
    // corrected, its page linked.
    if (!flushControls()) {
        busy_ = false;
        CHKPBSAVE();
        return;
    }
    // The pages are unlinked before the write and linked again further down, whether or not the
    // save succeeded.
    pages_->UNLINKALLTABS();
    // A buffer holding changes goes through saveUnderLock and gets USERMOD; one without changes
    // goes straight to SaveRecord.
    const bool saved = server_->Changed() ? saveUnderLock() : server_->SaveRecord();
    if (saved) {
        changed_ = false;
        // The code is read before INITDATA rebuilds the tree, so selectCode can return to the same
        // record afterwards.
        const QString code = currentCode();
        if (tessarin::base::CatalogueService* service = catalogueService()) {
            service->notifyCatalogue(10);
        }
        QString kind = tessarin::editor::RecordChange;
        // rebuildTree_ is set by createRecord, so the first save after a new record rebuilds the
        // tree, selects the code again, reopens the catalogue service and sends RefreshList
        // instead of RecordChange.
        if (rebuildTree_) {
            state_->NTOPO = EditorState::NoTopology;
            INITDATA();
            selectCode(code);
            rebuildTree_ = false;
            if (tessarin::base::CatalogueService* service = catalogueService()) {
                service->reopenCatalogue();
            }
            kind = tessarin::editor::RefreshList;
        }
        tessarin::editor::CHKVKFSSERV(kind);
    }
    pages_->LINKCURRENTTAB();
    busy_ = false;
    state_->NTOPO = topology;
    CHKPBSAVE();
}

// The key is upper-cased, and a record the seek lands on counts only when its whole trimmed,
// upper-cased CODE_NR equals that key.
bool WDTAOBJVERW::codeIsTaken(const QString& code) {
    const QString key = tessarin::win::upperName(code);
    return tessarin::tables::seekExactly(*server_, key, [&key](const MyServer& table) {
        return tessarin::win::upperName(table.FieldGetTrim("CODE_NR").toString().trimmed()) == key;
    });
}

// Appends a record, writes the code and then either the copied values or the new-record defaults,
// and saves at once. On any failure the user is warned and the appended record is deleted again.
void WDTAOBJVERW::createRecord(const QString& code) {
    const auto refuse = [this, &code] {
        MessageService::instance().warning(QStringLiteral("Kardune Tessarin Objekt anlegen"),
                                           QStringLiteral("Das Objekt %1 konnte nicht angelegt werden:\r\n%2")
                                               .arg(code, server_->lastError()),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
    };
    if (!server_->Append()) {
        refuse();
        return;
    }
    // Set before the outcome is known, so the next PBSAVE rebuilds the tree either way.
    rebuildTree_ = true;
    const bool coded = server_->FieldPut("CODE_NR", code);
    // Defaults are written only when writeCopy returns false; if the code itself was refused,
    // neither is written and the record is dropped below.
    if (coded && !tessarin::editor::writeCopy(*server_, copyBuffer_)) {
        tessarin::editor::writeNewRecordDefaults(*server_);
    }
    // The record number is taken before SaveRecord, so GoTo can return to the new record
    // afterwards.
    const long recno = server_->RecNo();
    if (!(coded && server_->SaveRecord())) {
        refuse();
        // The blank record the append left goes with the changes.
        server_->Refresh();
        server_->Delete();
        server_->GoTop();
        return;
    }
    changed_ = false;
    server_->GoTo(recno);
    TYPUS->setFocus();
}

void WDTAOBJVERW::showTopologyPage() {
    pages_->selectFirst();
    pages_->notifyCurrent();
}

// copyBuffer_ is cleared on every way out, so a copy taken by PBCOPY serves only this one new
// record.
void WDTAOBJVERW::PBNEU() {
    if (!SaveRecordQuestion()) {
        copyBuffer_.clear();
        return;
    }
    fennick::wdlgEingabe dialog(this, QStringLiteral("Bitte neue Schlüsselnummer eingeben"),
                                QStringLiteral("99999"));
    dialog.Show();
    const QString code = dialog.EINGABE().trimmed();
    // An invalid code, a code already taken and a successful creation all end by showing the first
    // page.
    if (!isFiveDigitCode(code)) {
        MessageService::instance().warning(NewRecordCaption,
                                           QStringLiteral("Sie müssen eine gültige Schlüsselnummer eingeben"),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
    } else if (codeIsTaken(code)) {
        MessageService::instance().warning(NewRecordCaption,
                                           QStringLiteral("Ein Objekt mit dieser Schlüsselnummer ist bereits "
                                                          "vorhanden!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
    } else {
        createRecord(code);
    }
    copyBuffer_.clear();
    showTopologyPage();
}

// The values are taken after the flush, so whatever is typed into the controls goes into the copy.
// PBNEU then asks the save question and creates the record from copyBuffer_.
void WDTAOBJVERW::PBCOPY() {
    flushControls();
    copyBuffer_ = tessarin::editor::recordValues(*server_);
    PBNEU();
}

void WDTAOBJVERW::PBLOESCHEN() {
    // Eof means there is no current record to delete.
    if (!SaveRecordQuestion() || server_->Eof()) {
        return;
    }
    const QString code = currentCode();
    const QString name = server_->FieldGetTrim("TYPUS").toString().trimmed();
    // Asks with No as the default button, so pressing Enter keeps the record.
    const auto answer = MessageService::instance().error(
        QStringLiteral("Kardune Tessarin Objekt löschen"),
        QStringLiteral("Wollen Sie das Objekt \r\n") + code + QStringLiteral("\r\n") + name +
            QStringLiteral(
                "\r\nwirklich löschen?\r\nDas Löschen kann nicht rückgängig gemacht werden und hat "
                "\r\nunter Umständen Auswirkungen auf bestehende Zeichnungen!"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The whole table is locked for the delete; the message tells a record held elsewhere apart
    // from a locked table.
    if (!server_->FLock()) {
        // The table's lock waits for every record's: one that another
        // workstation is saving keeps it, without the table being locked.
        const bool recordHeld = server_->lastLockRefusal() ==
                                tessarin::harrowin::dbGeneralDBServer::LockRefusal::RecordHeldElsewhere;
        MessageService::instance().warning(
            QStringLiteral("Kardune Tessarin Objekt löschen"),
            recordHeld
                ? QStringLiteral("Ein Objekt wird gerade an einem anderen Arbeitsplatz bearbeitet, das "
                                 "Objekt wurde nicht gelöscht!")
                : QStringLiteral("Die Tabelle ist gesperrt, das Objekt wurde nicht gelöscht!"),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // Commit runs only when Delete succeeded, and the table lock is released in either case.
    const bool deleted = server_->Delete() && server_->Commit();
    server_->Unlock();
    // The delete blanks the record in the buffer, which the editor hears as
    // a change; nobody typed anything, and the question before it settled
    // every edit, so no designation is left changed by the user.
    changed_ = false;
    if (!deleted) {
        MessageService::instance().warning(QStringLiteral("Kardune Tessarin Objekt löschen"),
                                           QStringLiteral("Das Objekt wurde nicht gelöscht:\r\n") +
                                               server_->lastError(),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
    }
    // The tree, the catalogue service and the outside list are refreshed whether or not the delete
    // went through.
    reloadAtFirstDesignation();
    if (tessarin::base::CatalogueService* service = catalogueService()) {
        service->reopenCatalogue();
    }
    tessarin::editor::CHKVKFSSERV(tessarin::editor::RefreshList);
}

// FLAECHE chooses the command: a value of 2 with code 12345 sends "vk-markierung 12345 ". Any
// value outside 1 to 3, or no current record, draws nothing.
void WDTAOBJVERW::PBDRAW() {
    static const QStringList commands{QStringLiteral("vk-fläche "), QStringLiteral("vk-markierung "),
                                      QStringLiteral("vk-punkt ")};
    const int topology = server_->FieldGet("FLAECHE").toInt();
    if (server_->Eof() || topology < 1 || topology > 3) {
        return;
    }
    const QString command = commands.at(topology - 1) + currentCode() + QLatin1Char(' ');
    // The CAD window is made visible before the command is sent, but it is brought forward only
    // when the command was accepted.
    ACADSETPROPERTY(CadProperty::VISIBLE, true);
    const bool sent = tessarin::cadlink::sendCommand(command);
    if (sent) {
        ACADSHOW();
        return;
    }
    MessageService::instance().warning(
        QStringLiteral("Festsetzung zeichnen"),
        QStringLiteral(
            "Beim Zeichnen der Festsetzung ist ein Fehler aufgetreten.\r\n(AutoCAD Map hat den Befehl "
            "nicht angenommen)\r\nBitte überprüfen Sie, ob AutoCAD Map\r\nnoch eine Eingabe erwartet "
            "und \r\nstarten Sie dann den Befehl erneut!"),
        QMessageBox::Ok, QMessageBox::NoButton, this);
}

// Looked up through owner_, a QPointer that turns null when the owner window is destroyed.
tessarin::base::CatalogueService* WDTAOBJVERW::catalogueService() const {
    return tessarin::base::catalogueServiceOf(owner_);
}

} // namespace tessarin::editor
