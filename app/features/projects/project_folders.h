#pragma once
// The six folders of a project, in the order the explorer shows them: their
// captions, the project-table fields that hold them and the file mask their
// lists use.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <array>
#include <optional>

namespace tessarin::projects {

enum class ProjectFolder { Zeichnungen, Raster, Texte, Tabellen, Sachdaten, Multimedia };

inline constexpr std::array<ProjectFolder, 6> kProjectFolders = {
    ProjectFolder::Zeichnungen, ProjectFolder::Raster,    ProjectFolder::Texte,
    ProjectFolder::Tabellen,    ProjectFolder::Sachdaten, ProjectFolder::Multimedia,
};

// "Zeichnungen", "Raster", ...: the node caption and the page name the
// project window selects by.
TESSARIN_APP_FEATURES_EXPORT QString folderCaption(ProjectFolder folder);
// "Z_PFAD", "R_PFAD", ...
QString folderField(ProjectFolder folder);
// The folder whose caption is exactly `caption`.
std::optional<ProjectFolder> folderOfCaption(const QString& caption);
// The file mask of the folder's list: "*.DWG" for the drawings, otherwise the
// file type the project window's page last chose ("" when it never chose one,
// which lists nothing).
TESSARIN_APP_FEATURES_EXPORT QString folderMask(ProjectFolder folder);

} // namespace tessarin::projects
