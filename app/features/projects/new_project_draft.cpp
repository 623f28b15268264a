#include "projects/new_project_draft.h"

namespace tessarin::projects {

namespace {

// The folders in the order of the pages 2 to 7.
constexpr std::array<ProjectFolder, 6> kPageFolders = {
    ProjectFolder::Zeichnungen, ProjectFolder::Raster,   ProjectFolder::Sachdaten,
    ProjectFolder::Texte,       ProjectFolder::Tabellen, ProjectFolder::Multimedia,
};

// The last component that makes a folder derivable, and the one that
// replaces it, for the pages 4 to 7.
struct Derivation {
    const char* expected;
    const char* next;
};

constexpr std::array<Derivation, 4> kDerivations = {{
    {"CAD", "SACHDAT"},
    {"SACHDAT", "TEXTE"},
    {"TEXTE", "TABELLEN"},
    {"TABELLEN", "MULTIMEDIA"},
}};

// The folder of the page before, its last component replaced when it is the
// expected word, else unchanged.
QString derived(const QString& previous, const Derivation& rule) {
    const qsizetype separator =
        qMax(previous.lastIndexOf(QLatin1Char('/')), previous.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0 || previous.mid(separator + 1) != QLatin1String(rule.expected)) {
        return previous;
    }
    return previous.left(separator + 1) + QLatin1String(rule.next);
}

// The project's name as one folder name: planners number their plans
// "B-Plan Nr. 12/3", and a separator in the name would make nested folders.
// The project keeps its name; only its suggested folder is spelled so.
QString folderNameOf(const QString& projectName) {
    QString folder = projectName;
    folder.replace(QLatin1Char('/'), QLatin1Char('-'));
    folder.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return folder;
}

} // namespace

std::optional<ProjectFolder> NewProjectDraft::folderOfPage(int page) {
    if (page < 2 || page > 7) {
        return std::nullopt;
    }
    return kPageFolders.at(static_cast<std::size_t>(page - 2));
}

QString NewProjectDraft::valueOfPage(int page, const QString& startDrive) const {
    if (page == FirstPage) {
        return name;
    }
    const std::optional<ProjectFolder> asked = folderOfPage(page);
    if (!asked) {
        return {};
    }
    if (const std::optional<QString> stored = folder(*asked)) {
        return *stored;
    }
    if (page == 2) {
        return startDrive + folderNameOf(name) + QStringLiteral("/CAD");
    }
    const QString previous = folder(*folderOfPage(page - 1)).value_or(QString());
    if (page == 3) {
        return previous;
    }
    return derived(previous, kDerivations.at(static_cast<std::size_t>(page - 4)));
}

} // namespace tessarin::projects
