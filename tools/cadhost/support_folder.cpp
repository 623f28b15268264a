/*
 * Builds the release's support folder under the user's generic data location and writes its
 * linetype files there, all from one table whose dash lengths are scaled per file.
 */
#include "support_folder.h"

#include "core/whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarin::cadhost {

namespace {

struct LineType {
    const char* name;
    const char* picture;
    std::initializer_list<double> dashes; // inches; a dash > 0, a gap < 0, a dot 0
};

const LineType lineTypes[] = {
    {"BORDER", "__ __ . __ __ . __ __ . __ __ .", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
    {"CENTER", "____ _ ____ _ ____ _ ____ _", {1.25, -0.25, 0.25, -0.25}},
    {"DASHDOT", "__ . __ . __ . __ . __ .", {0.5, -0.25, 0, -0.25}},
    {"DASHED", "__ __ __ __ __ __ __ __", {0.5, -0.25}},
    {"DIVIDE", "__ . . __ . . __ . . __", {0.5, -0.25, 0, -0.25, 0, -0.25}},
    {"DOT", ". . . . . . . . . . . .", {0, -0.25}},
    {"HIDDEN", "_ _ _ _ _ _ _ _ _ _ _ _", {0.25, -0.125}},
    {"PHANTOM", "______ __ __ ______ __ __", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
};

bool writeWhole(const QString& file, const QByteArray& text) {
    // The name is encoded for the file system before writeFileWhole gets it; only success counts.
    return writeFileWhole(QFile::encodeName(file).toStdString(), {text.constData(), std::size_t(text.size())})
        .ok();
}

} // namespace

SupportFolder::SupportFolder(Release release)
    : path_(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/tessarin-cadhost/") + releaseKey(release) + QStringLiteral("/Support")) {}

QByteArray SupportFolder::lineTypeText(double unitsPerInch) {
    QByteArray text;
    for (const LineType& type : lineTypes) {
        text += '*' + QByteArray(type.name) + ',' + type.picture + "\r\nA";
        // Each type is two CRLF lines, the name line and an A line of scaled dashes: DASHED at
        // 25.4 units per inch gives "*DASHED,__ __ ..." and "A,12.7,-6.35".
        for (const double dash : type.dashes)
            text += ',' + QByteArray::number(dash * unitsPerInch, 'g', 6);
        text += "\r\n";
    }
    return text;
}

bool SupportFolder::ensureFiles() const {
    if (!QDir().mkpath(path_))
        return false;
    const struct {
        const char* name;
        double unitsPerInch;
    } files[] = {{"acad.lin", 1.0}, {"acadiso.lin", 25.4}};
    bool written = true;
    for (const auto& file : files) {
        const QString target = path_ + QLatin1Char('/') + QLatin1String(file.name);
        // An existing file is left as it is, and each missing one is still tried after another has
        // failed; the answer is false if the folder or any write failed.
        if (!QFileInfo::exists(target))
            written = writeWhole(target, lineTypeText(file.unitsPerInch)) && written;
    }
    return written;
}

} // namespace tessarin::cadhost
