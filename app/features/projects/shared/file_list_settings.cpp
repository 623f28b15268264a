/*
 * Reads and writes a file-list page's view button and file mask through the kPageView and
 * kPageFileType settings, keyed by the page name given at construction. Reads fall back to "" or
 * "*.*" when the stored value is unusable, and fileListMasks supplies the fixed set of masks
 * offered.
 */
#include "projects/shared/file_list_settings.h"

#include "settings/program_settings.h"

namespace tessarin::projects {

using settings::kPageFileType;
using settings::kPageView;

const QStringList& FileListSettings::viewButtons() {
    static const QStringList buttons{QStringLiteral("RB_GROSS"), QStringLiteral("RB_KLEIN"),
                                     QStringLiteral("RB_LISTE"), QStringLiteral("RB_DETAIL")};
    return buttons;
}

QString FileListSettings::view() const {
    // Upper-casing first lets a stored "rb_liste" match "RB_LISTE"; any text outside the four
    // buttons yields an empty string rather than being passed on.
    const QString stored = kPageView.named(pageName_).value().toUpper();
    return viewButtons().contains(stored) ? stored : QString();
}

void FileListSettings::setView(const QString& buttonName) const {
    kPageView.named(pageName_).setValue(buttonName);
}

QString FileListSettings::fileType() const {
    const QString stored = kPageFileType.named(pageName_).value();
    return stored.trimmed().isEmpty() ? QStringLiteral("*.*") : stored;
}

void FileListSettings::setFileType(const QString& mask) const {
    kPageFileType.named(pageName_).setValue(mask);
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
