#pragma once
// Creates a project from the wizard's finished draft: checks the name and
// its key once more, creates the six folders, takes a project number from
// the id counter, appends the project's record and writes "PROJEKT.INI" into
// the drawings folder. When the name or its key is taken, a folder cannot
// be created or no number is to be had, the user is told and neither the
// record nor "PROJEKT.INI" is written; a name, folder or description the
// table cannot store, or cannot store whole, is refused before any folder is
// created.
#include "projects/new_project_draft.h"

#include <QPointer>
#include <QWidget>

namespace tessarin::projects {

// Whether a new project's name is refused because the project table holds
// a project of that name (whole name, blanks around it and case ignored) or
// of its project key; then a warning over `owner` said so.
bool refuseTakenName(const QString& name, QWidget* owner);

// Whether a text entered in the wizard is refused because the project table
// cannot store a character of it or it is longer than `field` of the table
// holds; then a warning over `owner` named the character or the limit.
bool refuseUnstorableEntry(const QString& subject, const QString& entry, const QString& field,
                           QWidget* owner);
// How many characters the project table's field holds, 0 for no limit.
int projectTextWidth(const QString& field);
// How such a refusal names the project's name and a folder.
inline const QString kProjectNameSubject = QStringLiteral("Der Projektname");
QString folderSubject(const QString& folder);

class NewProjectCreation {
public:
    explicit NewProjectCreation(QWidget* owner);

    // True when the project was created; otherwise a box said why.
    bool create(const NewProjectDraft& draft);
    // The number the created project got.
    long number() const { return number_; }

private:
    bool acceptStorable(const NewProjectDraft& draft, const std::array<QString, 6>& folders) const;
    bool createFolders(const std::array<QString, 6>& folders);
    bool takeNumber();
    bool appendRecord(const NewProjectDraft& draft, const std::array<QString, 6>& folders);
    void writeProjectIni(const QString& name, const std::array<QString, 6>& folders) const;
    bool refuse(const QString& text);

    QPointer<QWidget> owner_;
    long number_ = 0;
};

} // namespace tessarin::projects
