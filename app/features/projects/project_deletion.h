#pragma once
// Deleting a project from the project table, as the explorer and the delete
// dialog both do it: an open project is refused, the user is asked, and the
// record is deleted under its record lock, and the main window is told
// that the project list changed. Only the record goes; the project's
// folders and files stay on disk.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessarin::base {
class MainWindow;
}

namespace tessarin::projects {

class ProjectDeletion {
public:
    // `mainWindow` knows the open projects and hears of the deletion; boxes
    // are shown over `owner`.
    ProjectDeletion(base::MainWindow* mainWindow, QWidget* owner);

    // Deletes the project of that name (whole name, case ignored) after
    // asking; true when its record was deleted. Refuses with a box when the
    // project is open or its record is locked elsewhere; a name the table no
    // longer holds does nothing.
    bool deleteProject(const QString& name);

private:
    bool refuse(const QString& text);

    base::MainWindow* mainWindow_;
    QPointer<QWidget> owner_;
};

} // namespace tessarin::projects
