/*
 * The project window's information page as a MyDataWindow bound to the project table server. Edits
 * enable one of two save buttons through EDITCHANGE. saveOnly snapshots the fields to write and
 * the others, refreshes the record, puts back only the chosen ones, writes, then restores the
 * others as pending edits; dropOnly does the same without the write. saveSystemFields, PB_CHANGE,
 * PB_CHANGEINFO and SaveChanges add the questions and name checks on top.
 */
#include "projects/tab_info.h"

#include "base/project_lookup.h"
#include "core/case_insensitive_path.h"
#include "fennick/field_write.h"
#include "fennick/my_sel_dir.h"
#include "fennick/program_folder.h"
#include "gui/command_dispatch.h"
#include "gui/message_service.h"
#include "harrowin/db_buffered_server.h"
#include "win/upper_name.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>

using tessarin::gui::MessageService;
using tessarin::harrowin::dbBufferedServer;
using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::projects {

namespace {

const QString changesCaption = QStringLiteral("Projektänderungen");
const QString infoField = QStringLiteral("INFO");

// The fields that "S&peichern" saves: the name and the six folders.
const QStringList& systemFields() {
    static const QStringList fields{QStringLiteral("NAME"),   QStringLiteral("Z_PFAD"),
                                    QStringLiteral("R_PFAD"), QStringLiteral("S_PFAD"),
                                    QStringLiteral("T_PFAD"), QStringLiteral("K_PFAD"),
                                    QStringLiteral("M_PFAD")};
    return fields;
}

} // namespace

TAB_INFO::TAB_INFO(tessarin::fennick::MyDataWindow* owner, int controlId, dbGeneralDBServer* server)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("TAB_INFO"), controlId) {
    setupUi(this);
    // An explicit server wins, then the owner's; with neither the page has no server, which the
    // public entry points check for before saving.
    Use(server != nullptr ? server : owner != nullptr ? owner->Server() : nullptr);
    if (Binding() != nullptr) {
        // A description typed offers its saving at once, before the field
        // is left and its text goes into the record buffer.
        connect(Binding(), &tessarin::binding::FieldBinding::edited, this, [this](const QString& field) {
            if (field == infoField) {
                EDITCHANGE(Ui::TAB_INFO_PX::INFO);
            }
        });
    }
    POSTINIT();
}

void TAB_INFO::POSTINIT() {
    SaveButton()->setEnabled(false);
    SaveInfoButton()->setEnabled(false);
}

void TAB_INFO::EDITCHANGE(QObject* control) {
    // Without a server nothing could be saved, so no button is enabled; the INFO control enables
    // the description's button, any other control the name-and-folders button.
    if (Server() != nullptr) {
        (control == Ui::TAB_INFO_PX::INFO ? SaveInfoButton() : SaveButton())->setEnabled(true);
    }
    tessarin::fennick::MyDataWindow::EDITCHANGE(control);
}

QLineEdit* TAB_INFO::FolderEdit(const QString& field) const {
    const QString name = field.toUpper();
    return name.endsWith(QLatin1String("_PFAD")) ? findChild<QLineEdit*>(name) : nullptr;
}

QList<QPushButton*> TAB_INFO::FolderButtons() const {
    using Layout = Ui::TAB_INFO_PX;
    return {Layout::PBSUCHEZ_PFAD, Layout::PBSUCHER_PFAD, Layout::PBSUCHES_PFAD,
            Layout::PBSUCHET_PFAD, Layout::PBSUCHEK_PFAD, Layout::PBSUCHEM_PFAD};
}

void TAB_INFO::chooseFolder(QLineEdit* edit) {
    QString chosen = tessarin::fennick::GETPFAD(QStringLiteral("Bitte Verzeichnis wählen"));
    if (chosen.isEmpty()) {
        return;
    }
    // A trailing separator lets file names be appended directly to the stored folder; e.g.
    // "/data/plan" becomes "/data/plan/".
    if (!chosen.endsWith(QDir::separator())) {
        chosen += QDir::separator();
    }
    // A folder the record cannot take (a character the table cannot store)
    // is not shown as if it were the project's.
    if (Server() != nullptr && !tessarin::fennick::putField(*Server(), edit->objectName(), chosen, this)) {
        return;
    }
    edit->setText(chosen);
    // EDITCHANGE is called explicitly so the chosen folder enables the name-and-folders button.
    EDITCHANGE(edit);
}

dbBufferedServer* TAB_INFO::buffered() const {
    return qobject_cast<dbBufferedServer*>(Server());
}

TAB_INFO::FieldValues TAB_INFO::valuesOf(const QStringList& fields) const {
    FieldValues values;
    for (const QString& field : fields) {
        values.insert(field, Server()->FieldGet(field));
    }
    return values;
}

void TAB_INFO::keepPending(const FieldValues& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Only values that differ from the refreshed record are put back, so an unchanged field
        // does not become a pending edit again.
        if (Server()->FieldGet(it.key()) != it.value()) {
            tessarin::fennick::putField(*Server(), it.key(), it.value(), this);
        }
    }
}

bool TAB_INFO::saveOnly(const QStringList& fields) {
    dbBufferedServer* server = buffered();
    if (server == nullptr) {
        return false;
    }
    // The controls are flushed into the buffer first; if any field to be saved still holds a
    // refused value, nothing is written.
    if (Binding() != nullptr && !acceptedAll(fields)) {
        return false;
    }
    // others is every page field not being saved; e.g. saving {INFO} sets NAME and the six _PFAD
    // fields aside.
    QStringList others = systemFields();
    others << infoField;
    for (const QString& field : fields) {
        others.removeAll(field);
    }
    // Both snapshots are taken before Refresh so the buffered edits can be put back afterwards:
    // saved before SAVERECORD, kept only after it, so the write carries the chosen fields alone.
    const FieldValues saved = valuesOf(fields);
    const FieldValues kept = valuesOf(others);
    server->Refresh();
    keepPending(saved);
    SAVERECORD();
    // A buffer still marked changed after SAVERECORD means the table refused the write;
    // saveRefused_ records that for SaveRefused.
    const bool written = !server->Changed();
    saveRefused_ = !written;
    // The other fields go back as pending even after a refused write, so their edits are not lost.
    keepPending(kept);
    return written;
}

void TAB_INFO::dropOnly(const QStringList& fields) {
    dbBufferedServer* server = buffered();
    if (server == nullptr) {
        return;
    }
    if (Binding() != nullptr) {
        // What is dropped is not checked, nor told of once more.
        Binding()->dropPendingEdits(fields);
        Binding()->flush();
    }
    // The values of the fields not being dropped are taken before Refresh and put back after it,
    // so only the named fields return to the stored record.
    FieldValues kept = valuesOf(systemFields() + QStringList{infoField});
    for (const QString& field : fields) {
        kept.remove(field);
    }
    server->Refresh();
    keepPending(kept);
}

bool TAB_INFO::acceptedAll(const QStringList& fields) {
    Binding()->flush();
    return std::none_of(fields.begin(), fields.end(),
                        [this](const QString& field) { return Binding()->hasPendingEdit(field); });
}

bool TAB_INFO::nameAcceptable() {
    const QString name = Server()->FieldGet(QStringLiteral("NAME")).toString().trimmed();
    QString refusal;
    if (name.isEmpty()) {
        refusal = QStringLiteral("Bitte geben Sie einen Projektnamen ein!");
    } else if (const auto other = tessarin::base::findProject(tessarin::win::upperName(name));
               other && other->recno != Server()->RecNo()) {
        // A project found under the upper-cased name clashes only when it is another record, so
        // the current project keeping its own name passes.
        refusal = QStringLiteral("Ein Projekt mit dem Namen %1 gibt es bereits!").arg(other->name);
    } else if (const auto sharing = tessarin::base::findProjectSharingKey(name, Server()->RecNo())) {
        // The CAD side would know the two projects by one key.
        refusal = tessarin::base::sharedKeyText(name, sharing->name);
    }
    // Only one refusal is shown: the checks run blank, duplicate name, shared key, and the first
    // that fails sets the text.
    if (refusal.isEmpty()) {
        return true;
    }
    MessageService::instance().warning(changesCaption, refusal, QMessageBox::Ok, QMessageBox::NoButton, this);
    return false;
}

TAB_INFO::SystemSave TAB_INFO::saveSystemFields() {
    // A refused name or folder is corrected before anything is asked.
    if (Binding() != nullptr && !acceptedAll(systemFields())) {
        return SystemSave::Refused;
    }
    const auto answer = MessageService::instance().question(
        changesCaption,
        QStringLiteral("Eine Änderung der Projektverzeichnisse führt möglicherweise dazu, daß Ihre bisher "
                       "erzeugten Daten nicht mehr gefunden werden!\r\n"
                       "Wollen Sie die Änderungen trotzdem speichern?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this);
    // Any answer other than Yes drops the name and folder edits instead of keeping them for later.
    if (answer != QMessageBox::Yes) {
        dropOnly(systemFields());
        SaveButton()->setEnabled(false);
        return SystemSave::Dropped;
    }
    // A refused name or a refused write leaves the edits on the page and
    // the button enabled, so that the user can correct and save again.
    if (!nameAcceptable() || !saveOnly(systemFields())) {
        return SystemSave::Refused;
    }
    SaveButton()->setEnabled(false);
    emit systemFieldsSaved();
    return SystemSave::Saved;
}

void TAB_INFO::PB_CHANGE() {
    if (Server() == nullptr || saveSystemFields() != SystemSave::Saved) {
        return;
    }
    if (MessageService::instance().question(
            changesCaption,
            QStringLiteral(
                "Die Änderungen in der Projektverzeichnis-Struktur werden erst beim nächsten Öffnen "
                "des Projektes wirksam!\r\n"
                "Soll ich das Projekt jetzt schliessen?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this) == QMessageBox::Yes) {
        tessarin::gui::dispatchCommand(this, QStringLiteral("CLOSEPROJEKT"));
    }
}

void TAB_INFO::PB_CHANGEINFO() {
    if (Server() == nullptr) {
        return;
    }
    // Only the description: a pending name or folder change needs the
    // warning question of "S&peichern".
    if (saveOnly({infoField})) {
        SaveInfoButton()->setEnabled(false);
    }
}

bool TAB_INFO::HasUnsavedChanges() const {
    // The button states double as the record of unsaved edits: each is enabled by an edit in its
    // group and disabled by its save or drop.
    return Server() != nullptr && (SaveButton()->isEnabled() || SaveInfoButton()->isEnabled());
}

bool TAB_INFO::SaveChanges() {
    if (Server() == nullptr) {
        return true;
    }
    // Dropped counts as success here, because the user chose No; the description is still saved
    // next.
    if (SaveButton()->isEnabled() && saveSystemFields() == SystemSave::Refused) {
        return false;
    }
    if (SaveInfoButton()->isEnabled()) {
        PB_CHANGEINFO();
    }
    // The description's button stays enabled when PB_CHANGEINFO's write was refused, which makes
    // the result false.
    return !SaveInfoButton()->isEnabled();
}

void TAB_INFO::DropChanges() {
    dropOnly(systemFields() + QStringList{infoField});
    saveRefused_ = false;
    POSTINIT();
}

bool TAB_INFO::SaveRefused() const {
    const dbBufferedServer* server = buffered();
    // The flag stays set after a refusal until a later saveOnly or DropChanges, and the buffer
    // check confirms that edits actually remain.
    return saveRefused_ && server != nullptr && server->Changed();
}

void TAB_INFO::showEvent(QShowEvent* event) {
    tessarin::fennick::MyDataWindow::showEvent(event);
    if (focusWidget() == NameEdit()) {
        // Deselecting keeps the whole name from being selected when the page opens with focus in
        // it, so a first keystroke does not replace it.
        NameEdit()->deselect();
    }
    showFolderButtonImages();
}

void TAB_INFO::showFolderButtonImages() {
    // The bitmap is looked up in the program folder without regard to case; when it is missing or
    // unreadable, the buttons keep their text.
    const auto bitmap = tessarin::findExistingPath(
        (QDir(tessarin::fennick::programFolder()).filePath(QStringLiteral("DIRSEL.BMP"))).toStdString());
    if (!bitmap) {
        return;
    }
    const QPixmap image(QString::fromStdString(bitmap->string()));
    if (image.isNull()) {
        return;
    }
    for (QPushButton* button : FolderButtons()) {
        button->setIcon(image);
        // The icon is inset by 6 pixels in each dimension from the button's current size; e.g. a
        // 24×22 button gets an 18×16 icon.
        button->setIconSize(button->size() - QSize(6, 6));
        button->setText(QString());
    }
}

} // namespace tessarin::projects
