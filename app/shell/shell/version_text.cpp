#include "shell/version_text.h"

#include "core/cp1252.h"
#include "fennick/program_folder.h"
#include "tables/table_folder.h"

#include <QFile>

namespace tessarin::shell {

QString readVersionText(const QString& sysFolder) {
    QFile file(tessarin::tables::fileIn(sysFolder, QStringLiteral("VERSION.DAT")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.read(50);
    QString text =
        QString::fromStdString(tessarin::fromCp1252(std::string_view(bytes.constData(), bytes.size())));
    // Only blanks go: a line end inside the 50 bytes stays part of the text.
    const auto isBlank = [](QChar c) {
        return c == QLatin1Char(' ');
    };
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QString GETVERSION() {
    return readVersionText(tessarin::fennick::siblingFolder(QStringLiteral("SYS")));
}

QString GETVER() {
    // The sibling rule needs no globals, so the early reader is the same.
    return GETVERSION();
}

} // namespace tessarin::shell
