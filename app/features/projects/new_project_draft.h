#pragma once
// What the new-project wizard collects page by page: the name, the six
// folders as typed and the description, and the suggestions it makes for a
// folder page the user has not left yet.
#include "features/tessarin_app_features_export.h"
#include "projects/project_folders.h"

#include <QString>

#include <array>
#include <optional>

namespace tessarin::projects {

struct TESSARIN_APP_FEATURES_EXPORT NewProjectDraft {
    static constexpr int FirstPage = 1;
    static constexpr int LastPage = 8;

    QString name;
    // A folder stays unset until its page was left with "Weiter".
    std::array<std::optional<QString>, 6> folders;
    QString info;

    // The folder asked on a page (2 to 7), nothing for pages 1 and 8.
    static std::optional<ProjectFolder> folderOfPage(int page);

    std::optional<QString> folder(ProjectFolder which) const {
        return folders.at(static_cast<std::size_t>(which));
    }
    void setFolder(ProjectFolder which, const QString& text) {
        folders.at(static_cast<std::size_t>(which)) = text;
    }
    // What the edit line shows when the page is entered: the stored value,
    // else the suggestion from the page before.
    QString valueOfPage(int page, const QString& startDrive) const;
};

} // namespace tessarin::projects
