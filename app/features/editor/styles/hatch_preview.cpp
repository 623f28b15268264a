/*
 * Builds the hatch command, has the CAD program draw, hatch, zoom and save a test drawing, and
 * then has the preview control turn that drawing into a bitmap; it also starts the CAD side's
 * hatch generator. hatchCommandLine and previewBitmapPath are checked before the CAD program is
 * used at all. Failures of the CAD steps reach the user through tellFailure. Once the CAD program
 * has been used, utility::FreeMemory runs whether the run succeeded or not.
 */
#include "editor/styles/hatch_preview.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_quote.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "utility/outside_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using tessarin::cadlink::ACADSHOW;
using tessarin::cadlink::CadMethod;
using tessarin::cadlink::CadProperty;

namespace tessarin::editor {

namespace {

// This name is saved without an extension; the file that is checked and shown is this name plus
// ".dwg" in the program folder.
const QString previewDrawing = QStringLiteral("pvw");

bool isNumber(const QString& text) {
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

void tellFailure(QWidget* page, const QString& caption, const QString& first, const QString& description,
                 const QString& last) {
    // The message is the first sentence, then the failed step in parentheses, then the hint that
    // the CAD program may still be waiting for input, then the closing request, joined with CR LF
    // breaks.
    gui::MessageService::instance().warning(
        caption,
        first + QStringLiteral("\r\n(") + description +
            QStringLiteral(
                ")\r\nBitte überprüfen Sie, ob AutoCAD Map\r\nnoch eine Eingabe erwartet und \r\n") +
            last,
        QMessageBox::Ok, QMessageBox::NoButton, page);
}

void tellPreviewFailure(QWidget* page, const QString& description) {
    tellFailure(page, QStringLiteral("Schraffurvorschau"),
                QStringLiteral("Bei der Erzeugung der Schraffurvorschau ist ein Fehler aufgetreten."),
                description, QStringLiteral("starten Sie die Funktion erneut!"));
}

// A command that did not reach the CAD program or that it refused.
QString commandFailed(const QString& command) {
    // The commands passed here end with a blank, and that blank separates them from "nicht".
    return QStringLiteral("AutoCAD Map hat den Befehl %1nicht ausgeführt").arg(command);
}

} // namespace

HatchCommand hatchCommandLine(const QString& name, const QString& scale, const QString& angle) {
    // A blank scale or angle falls back to "1" or "0"; otherwise the trimmed text is used, so " 2
    // " becomes "2".
    const QString scaleText = scale.trimmed().isEmpty() ? QStringLiteral("1") : scale.trimmed();
    const QString angleText = angle.trimmed().isEmpty() ? QStringLiteral("0") : angle.trimmed();
    if (!isNumber(scaleText)) {
        return {std::nullopt, QStringLiteral("Der Faktor \"%1\" ist keine Zahl.").arg(scaleText)};
    }
    if (!isNumber(angleText)) {
        return {std::nullopt, QStringLiteral("Der Winkel \"%1\" ist keine Zahl.").arg(angleText)};
    }
    // Scale and angle are checked before the name, so a bad scale is reported even when the name
    // is bad too.
    if (!cadlink::canQuoteForCad(name)) {
        return {std::nullopt,
                QStringLiteral("Der Mustername enthält einen Zeilenumbruch oder ein Nullzeichen.")};
    }
    QString line = QStringLiteral("(command \"_hatch\" ");
    // Each value goes through quoteForCad and is followed by a blank; "_all" and an empty input
    // finish the command. Example: name "ANSI31", scale "" and angle "45" send the quoted
    // "ANSI31", "1" and "45".
    for (const QString& value : {name, scaleText, angleText}) {
        line += *cadlink::quoteForCad(value) + u' ';
    }
    return {line + QStringLiteral("\"_all\" \"\") "), QString()};
}

const QStringList& previewFigureCommands() {
    // A 20 by 10 rectangle, a circle of radius 4 at its centre (10,5), and a triangle lying inside
    // that circle; "_c" closes each polyline.
    static const QStringList commands{
        QStringLiteral("(command \"_pline\" \"0,0\" \"20,0\" \"20,10\" \"0,10\" \"_c\") "),
        QStringLiteral("(command \"_circle\" \"10,5\" \"4\") "),
        QStringLiteral("(command \"_pline\" \"8,3\" \"12,3\" \"10,7\" \"_c\") "),
    };
    return commands;
}

QString previewBitmapPath(const QString& code, const QString& version) {
    // Example: code "01101" and version "SW" give "HA_01101_SW.BMP".
    const QString fileName = QStringLiteral("HA_") + code + u'_' + version + QStringLiteral(".BMP");
    // The code comes from the catalogue: it must name a file in the program
    // folder, nothing beside or below it.
    if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\') || code.contains(QLatin1String("..")) ||
        QFileInfo(fileName).fileName() != fileName) {
        // The last test also catches a separator that comes in through the version, because the
        // file-name part then differs from the whole name.
        return QString();
    }
    return fennick::programFolder() + fileName;
}

bool createHatchPreview(QWidget* page, const controls::DWGCTRL& previewControl, const QString& code,
                        const QString& name, const QString& scale, const QString& angle,
                        const QString& version) {
    const HatchCommand hatch = hatchCommandLine(name, scale, angle);
    if (!hatch.line) {
        gui::MessageService::instance().warning(QStringLiteral("Schraffurvorschau"),
                                                hatch.problem +
                                                    QStringLiteral("\r\nDie Vorschau wird nicht erzeugt."),
                                                QMessageBox::Ok, QMessageBox::NoButton, page);
        return false;
    }
    const QString bitmap = previewBitmapPath(code, version);
    if (bitmap.isEmpty()) {
        tellPreviewFailure(page, QStringLiteral("Der Code \"%1\" ergibt keinen Dateinamen").arg(code));
        return false;
    }
    const QString folder = fennick::programFolder();
    const QString drawing = folder + previewDrawing + QStringLiteral(".dwg");

    // The CAD steps run inside a lambda, so each failure can return early and still reach the
    // FreeMemory call below.
    const bool drawn = [&]() -> bool {
        // The steps run in this order: new drawing, make visible, figure and hatch commands, zoom
        // to extents, regenerate, save, new drawing. The first failure stops the run.
        if (!cadlink::newDrawing(QString())) {
            tellPreviewFailure(page, QStringLiteral("AutoCAD Map hat keine neue Zeichnung angelegt"));
            return false;
        }
        if (!cadlink::setProperty(CadProperty::VISIBLE, true)) {
            tellPreviewFailure(page, QStringLiteral("AutoCAD Map konnte nicht angezeigt werden"));
            return false;
        }
        QStringList commands = previewFigureCommands();
        commands << *hatch.line;
        for (const QString& command : std::as_const(commands)) {
            if (!cadlink::sendCommand(command)) {
                tellPreviewFailure(page, commandFailed(command));
                return false;
            }
        }
        if (!cadlink::callMethod(CadMethod::ZOOMEXTENTS, {})) {
            tellPreviewFailure(page,
                               QStringLiteral("AutoCAD Map hat nicht auf die Zeichnungsgrenzen gezoomt"));
            return false;
        }
        if (!cadlink::sendCommand(QStringLiteral("_regen "))) {
            tellPreviewFailure(page, commandFailed(QStringLiteral("_regen ")));
            return false;
        }
        // The drawing of an earlier run must not pass for this one.
        QFile::remove(drawing);
        // Both the call's result and the file on disk must confirm the save.
        if (!cadlink::callMethod(CadMethod::SAVEAS, {folder + previewDrawing}) || !QFile::exists(drawing)) {
            tellPreviewFailure(page,
                               QStringLiteral("AutoCAD Map hat die Vorschauzeichnung %1 nicht gespeichert")
                                   .arg(QDir::toNativeSeparators(drawing)));
            return false;
        }
        if (!cadlink::newDrawing(QString())) {
            tellPreviewFailure(page, QStringLiteral("AutoCAD Map hat keine neue Zeichnung angelegt"));
            return false;
        }
        return true;
    }();
    if (!drawn) {
        utility::FreeMemory();
        return false;
    }
    // The control gets the saved drawing first; SAVEBITMAP then writes the picture, and its result
    // alone decides the answer.
    previewControl.DWGNAME(drawing);
    const bool written = previewControl.SAVEBITMAP(bitmap);
    if (!written) {
        tellPreviewFailure(page, QStringLiteral("Das Vorschaubild %1 konnte nicht geschrieben werden")
                                     .arg(QDir::toNativeSeparators(bitmap)));
    }
    utility::FreeMemory();
    return written;
}

bool startHatchGenerator(QWidget* page) {
    const auto fail = [page](const QString& description) {
        tellFailure(page, QStringLiteral("Schraffurgeneratorvorschau"),
                    QStringLiteral("Beim Start des Schraffurgenerators ist ein Fehler aufgetreten."),
                    description, QStringLiteral("starten Sie dann den Schraffurgenerator erneut!"));
        utility::FreeMemory();
        return false;
    };
    // No new drawing is created here. The steps are: make the CAD program visible, call ACADSHOW
    // (whose result is not checked), then send "vkgen ".
    if (!cadlink::setProperty(CadProperty::VISIBLE, true)) {
        return fail(QStringLiteral("AutoCAD Map konnte nicht angezeigt werden"));
    }
    ACADSHOW();
    if (!cadlink::sendCommand(QStringLiteral("vkgen "))) {
        return fail(commandFailed(QStringLiteral("vkgen ")));
    }
    utility::FreeMemory();
    return true;
}

} // namespace tessarin::editor
