// The drawings page's commands that reach the CAD program or the files:
// open, new, delete, balance and attach.
#include "base/common_helpers.h"
#include "base/init_globals.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_quote.h"
#include "cadlink/cad_start.h"
#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "gui/message_service.h"
#include "projects/drawings/drawing_tab_settings.h"
#include "projects/drawings/tab_zeichn.h"
#include "projects/drawings/wdlg_acad_start.h"
#include "projects/shared/balance_windows.h"
#include "projects/shared/project_files.h"
#include "win/file_operations.h"
#include "win/upper_name.h"

#include <QFileInfo>

using tessarin::cadlink::ACADCMD;
using tessarin::cadlink::ACADOPEN;
using tessarin::cadlink::ACADSETPROPERTY;
using tessarin::cadlink::ACADSHOW;
using tessarin::cadlink::CadMethod;
using tessarin::cadlink::CadProperty;
using tessarin::gui::MessageService;

namespace tessarin::drawings {

namespace {

const QString openCaption = QStringLiteral("Zeichnung bearbeiten!");

// The existing file of that plain name in the folder, found without regard
// to case; "" when there is none.
QString existingFile(const QString& folder, const QString& name) {
    const QString entry = tessarin::projects::existingEntry(folder, name);
    return QFileInfo(entry).isFile() ? entry : QString();
}

bool folderExists(const QString& folder) {
    const auto found = tessarin::findExistingPath(folder.toStdString());
    return found && QFileInfo(QString::fromStdString(found->string())).isDir();
}

void showMissingFolder(const QString& folder) {
    MessageService::instance().warning(openCaption, QStringLiteral("Das Zeichnungsverzeichnis\r\n") + folder +
                                                        QStringLiteral("\r\nist nicht vorhanden!"));
}

// The failure of one step of starting a drawing.
struct StartFailure {
    QString description;
};

void require(bool done, const char* description) {
    if (!done) {
        throw StartFailure{QString::fromUtf8(description)};
    }
}

// A command whose text holds a quoted value; false, after the quoting's own
// box, when the value cannot be carried.
bool sendQuoted(const QString& before, const QString& value, const QString& after) {
    const std::optional<QString> quoted = tessarin::cadlink::quoteForCad(value);
    if (!quoted) {
        return false;
    }
    require(tessarin::cadlink::sendCommand(before + *quoted + after),
            "AutoCAD Map hat den Befehl nicht angenommen");
    return true;
}

} // namespace

void TAB_ZEICHN::showOpenFailure(const QString& description) {
    MessageService::instance().warning(
        openCaption,
        QStringLiteral("Beim Start der Zeichnung ist ein Fehler aufgetreten.\r\n(") + description +
            QStringLiteral(")\r\nBitte überprüfen Sie, ob AutoCAD Map\r\nnoch eine Eingabe erwartet und "
                           "\r\nversuchen Sie den Start der Zeichnung erneut!"),
        QMessageBox::Ok, QMessageBox::NoButton, this);
}

bool TAB_ZEICHN::LOADRASTER() {
    const std::optional<QString> addOn = rasterAddOnToLoad();
    if (!addOn) {
        return true;
    }
    // Loaded by an earlier drawing: asking again would only earn an error
    // that stops this drawing's start.
    const std::optional<QVariant> loaded = tessarin::cadlink::callMethod(CadMethod::LISTARX, {});
    if (!loaded) {
        return false;
    }
    const QString module = QFileInfo(addOn->trimmed()).fileName();
    for (const QVariant& name : loaded->toList()) {
        if (tessarin::equalsIgnoreCase(name.toString().toStdString(), module.toStdString())) {
            return true;
        }
    }
    return tessarin::cadlink::callMethod(CadMethod::LOADARX, {*addOn}).has_value();
}

void TAB_ZEICHN::PB_BEARBEITEN() {
    const QString folder = drawingsFolder();
    // Without its folder a name would be taken in whatever folder is
    // current, and another project's drawing of that name opened.
    if (!folderExists(folder)) {
        showMissingFolder(folder);
        return;
    }
    tessarin::base::CHANGEPATH(folder);
    QString file;
    if (!startFile_.isEmpty()) {
        // A start file is used once, found or not.
        file = existingFile(folder, startFile_.trimmed());
        startFile_.clear();
    }
    if (file.isEmpty() && hasSelectedItem_) {
        const QString name = selectedItem_.trimmed();
        file = existingFile(folder, name);
        if (file.isEmpty() && !name.contains(u'/')) {
            // A drawing that has vanished is made anew under its name.
            file = folder + name;
        }
    }
    tessarin::cadlink::ensureCadProgram();
    if (file.isEmpty()) {
        MessageService::instance().warning(openCaption,
                                           QStringLiteral("Bitte wählen Sie erste eine Zeichnung aus."),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
        tessarin::base::RESTOREWORKPATH();
        return;
    }
    tessarin::base::LOGGING(QStringLiteral("Öffnen von ") + file);
    try {
        require(LOADRASTER(), "AutoCAD Map hat das Rasterprogramm nicht geladen");
        require(tessarin::cadlink::setProperty(CadProperty::VISIBLE, true), "AutoCAD Map antwortet nicht");
        const QString type = file.toUpper();
        if (type.contains(QLatin1String(".TCD"))) {
            // A name that cannot be quoted is not sent; the start goes on.
            sendQuoted(QStringLiteral("(command "), QStringLiteral("ropenex&") + file, QStringLiteral(") "));
        } else if (type.contains(QLatin1String(".DXF"))) {
            require(tessarin::cadlink::newDrawing(QString()),
                    "AutoCAD Map hat keine neue Zeichnung angelegt");
            if (sendQuoted(QStringLiteral("(command \"_dxfin\" "), file, QStringLiteral(") "))) {
                require(tessarin::cadlink::sendCommand(QStringLiteral("(command \"_zoom\" \"_e\") ")),
                        "AutoCAD Map hat den Befehl nicht angenommen");
                require(tessarin::cadlink::sendCommand(QStringLiteral("global ")),
                        "AutoCAD Map hat den Befehl nicht angenommen");
            }
        } else {
            const bool existed = QFileInfo(file).isFile();
            require(ACADOPEN(file, QString()) || existed, "AutoCAD Map hat die Zeichnung nicht angelegt");
        }
        ACADSHOW();
        require(tessarin::cadlink::sendCommand(QStringLiteral("vk ")),
                "AutoCAD Map hat den Befehl nicht angenommen");
    } catch (const StartFailure& failure) {
        showOpenFailure(failure.description);
    }
    tessarin::base::RESTOREWORKPATH();
}

void TAB_ZEICHN::PB_NEU() {
    if (owner_ != nullptr) {
        owner_->setProperty("LDWGSTART", true);
    }
    WDLGACADSTART dialog(owner_ != nullptr ? owner_.data() : this);
    dialog.setZEICHNUNGSNAME(QStringLiteral("ZEICHNG"));
    const int result = dialog.Show();
    const QString name = drawingFileName(dialog.ZEICHNUNGSNAME());
    const QString folder = drawingsFolder();
    const QString file = folder + name;
    if (result == WDLGACADSTART::OkResult) {
        createDrawing(folder, name, file, dialog);
    }
    if (owner_ != nullptr) {
        owner_->setProperty("LDWGSTART", false);
    }
}

void TAB_ZEICHN::createDrawing(const QString& folder, const QString& name, const QString& file,
                               const WDLGACADSTART& dialog) {
    // The name is one file of the drawings folder, never a path elsewhere.
    if (name.contains(u'/') || !tessarin::cadlink::canQuoteForCad(name)) {
        MessageService::instance().warning(QStringLiteral("Neue Zeichnung"),
                                           QStringLiteral("Der Name\r\n") + name +
                                               QStringLiteral("\r\nist kein gültiger Zeichnungsname!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    if (!folderExists(folder)) {
        showMissingFolder(folder);
        return;
    }
    tessarin::cadlink::ensureCadProgram();
    tessarin::base::CHANGEPATH(folder);
    const QString existing = existingFile(folder, name);
    const bool useTemplate = owner_ != nullptr && owner_->property("LPROTOTYP").toBool();
    const QString target = existing.isEmpty() ? file : existing;
    const bool created = ACADOPEN(target, useTemplate ? dialog.PROTOTYP() : QString());
    try {
        // A drawing that was to be made and was not made gets no commands:
        // they would go to whatever drawing is current.
        require(created || !existing.isEmpty(), "AutoCAD Map hat die Zeichnung nicht angelegt");
        require(LOADRASTER(), "AutoCAD Map hat das Rasterprogramm nicht geladen");
        tessarin::base::programState().cadWindow = ACADSHOW();
        require(tessarin::cadlink::sendCommand(QStringLiteral("vk ")),
                "AutoCAD Map hat den Befehl nicht angenommen");
        if (created) {
            require(tessarin::cadlink::sendCommand(QStringLiteral("global ")),
                    "AutoCAD Map hat den Befehl nicht angenommen");
        }
    } catch (const StartFailure& failure) {
        showOpenFailure(failure.description);
    }
    tessarin::base::RESTOREWORKPATH();
    if (created) {
        REFRESH();
    }
}

void TAB_ZEICHN::PB_LOESCHEN() {
    if (!hasSelectedItem_) {
        return;
    }
    const QString caption = QStringLiteral("Zeichnung löschen");
    const QString path = drawingsFolder() + selectedItem_;
    if (MessageService::instance().question(
            caption,
            QStringLiteral("Wollen Sie die Zeichnung\r\n") + path + QStringLiteral("\r\nwirklich löschen?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        return;
    }
    const long status = tessarin::win::deleteFile(path.toStdString());
    CREATELISTVIEWITEMS();
    REFRESHDWGINFO();
    if (status != tessarin::win::StatusSuccess) {
        MessageService::instance().warning(caption,
                                           QStringLiteral("Die Zeichnung\r\n") + path +
                                               QStringLiteral("\r\nkonnte nicht gelöscht werden.\r\n") +
                                               tessarin::projects::eraseFailureText(status),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
    }
}

void TAB_ZEICHN::PBFLAECHE() {
    QString table = tessarin::win::upperName(selectedName_);
    table.replace(QLatin1String(".DWG"), QLatin1String(".DBF"));
    QWidget* mainWindow = owner_ != nullptr ? owner_->window() : nullptr;
    tessarin::projects::makeBalanceWindow(mainWindow, attributeFolder_ + QStringLiteral("FL_") + table,
                                          false);
}

void TAB_ZEICHN::PBZUORDNEN() {
    const QString folder = drawingsFolder();
    tessarin::base::CHANGEPATH(folder);
    if (hasSelectedItem_) {
        ACADSETPROPERTY(CadProperty::VISIBLE, true);
        if (const auto quoted = tessarin::cadlink::quoteForCad(folder + selectedItem_)) {
            ACADCMD(QStringLiteral("(VK_MapAttach ") + *quoted + QStringLiteral(") "));
        }
        // The planner goes on in the CAD window and comes back to choose the
        // next drawing. The keys go back to the list now rather than when
        // the main window is activated again: a CAD window in front for only
        // a moment, or while the program was busy, leaves no activation to
        // react to, and the keys would stay on this button.
        LV_DATEIEN->setFocus();
    }
    tessarin::base::RESTOREWORKPATH();
}

} // namespace tessarin::drawings
