/*
 * Keeps a file-list page's view and file-type mask under the current user's registry keys, with
 * the page name as the value name. Each read falls back when the stored value cannot be used, and
 * fileListMasks holds the fixed masks a page can offer, ending with *.*.
 */
#include "projects/file_list_settings.h"

#include "fennick/registry_functions.h"

namespace tessarin::projects {

namespace {

const QString viewKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Ansicht");
const QString fileTypeKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Dateityp");

} // namespace

const QStringList& FileListSettings::viewButtons() {
    static const QStringList buttons{QStringLiteral("RB_GROSS"), QStringLiteral("RB_KLEIN"),
                                     QStringLiteral("RB_LISTE"), QStringLiteral("RB_DETAIL")};
    return buttons;
}

QString FileListSettings::view() const {
    // Upper-casing before the check lets "rb_klein" count as RB_KLEIN. Any value outside the four
    // buttons, a missing one included, gives an empty string.
    const QString stored = RegistryReadString(CU, viewKey, pageName_).toUpper();
    return viewButtons().contains(stored) ? stored : QString();
}

void FileListSettings::setView(const QString& buttonName) const {
    RegistryWrite(CU, viewKey, pageName_, buttonName);
}

QString FileListSettings::fileType() const {
    const QString stored = RegistryReadString(CU, fileTypeKey, pageName_);
    // Only a blank value falls back to *.*. A non-blank value is returned untrimmed, so " *.TXT"
    // comes back with its space.
    return stored.trimmed().isEmpty() ? QStringLiteral("*.*") : stored;
}

void FileListSettings::setFileType(const QString& mask) const {
    RegistryWrite(CU, fileTypeKey, pageName_, mask);
}

const QStringList& fileListMasks() {
    static const QStringList masks{
        "*.DOC", "*.TXT", "*.WKS", "*.RTF", "*.ASC", "*.AMI", "*.XLS", "*.123", "*.WK?",
        "*.TBL", "*.AVI", "*.BMP", "*.GIF", "*.JPG", "*.PCX", "*.SND", "*.WAV", "*.FLI",
        "*.ANI", "*.FLC", "*.AIF", "*.CDA", "*.DCX", "*.MID", "*.TIF", "*.HTM", "*.PCD",
        "*.TGA", "*.WMF", "*.XIF", "*.RLC", "*.DBF", "*.MDB", "*.*",
    };
    return masks;
}

} // namespace tessarin::projects
