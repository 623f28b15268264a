// tessarin-dwgpreview FILE OUT.png: writes the preview image stored in a
// drawing as PNG (exit 0), or says in German why not and exits 1; 2 on a
// wrong call (command_line.h). The output is written whole beside and then
// renamed, so a failed run leaves no half file.
#include "../command_line.h"
#include "core/tool_output.h"
#include "core/whole_file_write.h"
#include "dwg/dwg_preview_reader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return 1;
}

const std::string usage = "Aufruf: tessarin-dwgpreview ZEICHNUNG AUSGABE.png\n";

int writePreview(int argc, char** argv) {
    if (tessarin::tools::asksForUsage(argc, argv))
        return tessarin::tools::showUsage(usage);
    if (argc != 3)
        return tessarin::tools::wrongCall(
            argc < 3 ? "Es fehlen Angaben: ZEICHNUNG und AUSGABE.png." : "Zu viele Angaben.", usage);
    const QString drawing = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo::exists(drawing))
        return fail(QStringLiteral("Die Zeichnung %1 wurde nicht gefunden.").arg(drawing));
    const QImage preview = tessarin::dwg::DwgPreviewReader::readFile(drawing);
    if (preview.isNull())
        return fail(QStringLiteral("Die Zeichnung %1 enthält kein lesbares Vorschaubild.").arg(drawing));
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !preview.save(&buffer, "PNG"))
        return fail(QStringLiteral("Das Vorschaubild kann nicht als PNG-Bild geschrieben werden."));
    if (const auto written =
            tessarin::writeFileWhole(argv[2], std::string_view(png.constData(), std::size_t(png.size())));
        !written)
        return fail(QString::fromStdString(written.message(argv[2])));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    return tessarin::runTool(argc, argv, writePreview);
}
