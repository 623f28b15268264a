/*
 * Maps each project folder to its caption, its project-table field and the file-type name of its
 * page, looked up by the enum's position in one fixed table. The caption lookup runs the other way
 * by a linear search, and folderMask reads the file type from the program settings.
 */
#include "projects/project_folders.h"

#include "settings/program_settings.h"

namespace tessarin::projects {

namespace {

struct FolderFacts {
    const char* caption;
    const char* field;
    const char* fileTypeValue; // the page's value under "Dateityp"
};

// The rows follow the enum's order, so the cast gives the right index; at() throws for a value
// outside the six.
const FolderFacts& factsOf(ProjectFolder folder) {
    static const std::array<FolderFacts, 6> facts = {{
        {"Zeichnungen", "Z_PFAD", "Zeichnungen"},
        {"Raster", "R_PFAD", "Rasterdaten"},
        {"Texte", "T_PFAD", "Texte"},
        {"Tabellen", "K_PFAD", "Tabellen"},
        {"Sachdaten", "S_PFAD", "Sachdaten"},
        {"Multimedia", "M_PFAD", "Multimedia"},
    }};
    return facts.at(static_cast<std::size_t>(folder));
}

} // namespace

QString folderCaption(ProjectFolder folder) {
    return QString::fromLatin1(factsOf(folder).caption);
}

QString folderField(ProjectFolder folder) {
    return QString::fromLatin1(factsOf(folder).field);
}

std::optional<ProjectFolder> folderOfCaption(const QString& caption) {
    for (ProjectFolder folder : kProjectFolders) {
        if (folderCaption(folder) == caption) {
            return folder;
        }
    }
    return std::nullopt;
}

QString folderMask(ProjectFolder folder) {
    if (folder == ProjectFolder::Zeichnungen) {
        return QStringLiteral("*.DWG");
    }
    // Every folder but the drawings asks the settings for its page's file type, e.g. Raster looks
    // up the entry named "Rasterdaten", and surrounding spaces are dropped.
    return settings::kPageFileType.named(QString::fromLatin1(factsOf(folder).fileTypeValue))
        .value()
        .trimmed();
}

} // namespace tessarin::projects
