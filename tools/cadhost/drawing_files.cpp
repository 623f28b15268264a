/*
 * Maps the names clients pass to files and drawings. A name is trimmed and made absolute against
 * the current folder, looked up through findExistingPath or resolvePath, and then read by
 * DwgReader or written by DwgWriter with a preview from DrawingPainter. Each failure puts a German
 * message in error and returns nothing. startFrom goes through open and keeps only the drawing.
 */
#include "drawing_files.h"

#include "core/case_insensitive_path.h"
#include "drawing_painter.h"
#include "dwg_reader.h"
#include "dwg_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessarin::cadhost {

namespace {

QString absolute(const QString& name) {
    // cleanPath collapses "." and "..", so "sub/../a.dwg" becomes "a.dwg" in the current folder.
    return QDir::cleanPath(QFileInfo(name.trimmed()).absoluteFilePath());
}

} // namespace

std::optional<Drawing> DrawingFiles::startFrom(const QString& templateFile, QString& error) {
    // A blank template is no error; the document starts empty.
    if (templateFile.trimmed().isEmpty())
        return Drawing();
    std::optional<Opened> opened = open(templateFile, error);
    if (!opened)
        return std::nullopt;
    return opened->drawing;
}

std::optional<DrawingFiles::Opened> DrawingFiles::open(const QString& name, QString& error) {
    const auto found = findExistingPath(absolute(name).toStdString());
    // A name that matches a folder counts as not found. The message quotes the name as it was
    // passed, not the resolved path.
    if (name.trimmed().isEmpty() || !found || !QFileInfo(QString::fromStdString(found->string())).isFile()) {
        error = QStringLiteral("Datei nicht gefunden: ") + name;
        return std::nullopt;
    }
    const QString path = QString::fromStdString(found->string());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Datei kann nicht geöffnet werden: ") + path;
        return std::nullopt;
    }
    // The whole file is read into memory. A file DwgReader rejects, such as one not starting with
    // "AC10", gets the "Keine gültige Zeichnungsdatei" message.
    std::optional<Drawing> drawing = DwgReader::read(file.readAll());
    if (!drawing) {
        error = QStringLiteral("Keine gültige Zeichnungsdatei: ") + path;
        return std::nullopt;
    }
    return Opened{*drawing, path};
}

std::optional<QString> DrawingFiles::saveAs(const QString& name, const Drawing& drawing,
                                            const HatchPatterns& patterns, QString& error) {
    QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        error = QStringLiteral("Kein Dateiname angegeben");
        return std::nullopt;
    }
    // "plan.DWG" is kept as it is, "plan" becomes "plan.dwg", and "plan.dxf" becomes
    // "plan.dxf.dwg".
    if (!wanted.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive))
        wanted += QStringLiteral(".dwg");
    // resolvePath returns a path rather than an optional, so a save name that does not exist yet
    // still gets a full path.
    const QString path = QString::fromStdString(resolvePath(absolute(wanted).toStdString()).string());
    QString reason;
    // The preview is painted at DrawingPainter's default size of 180 by 120.
    if (!DwgWriter::save(path, drawing, DrawingPainter(drawing, patterns).preview(), reason)) {
        error = QStringLiteral("Zeichnung kann nicht gespeichert werden: %1 (%2)").arg(path, reason);
        return std::nullopt;
    }
    return path;
}

} // namespace tessarin::cadhost
