#pragma once
// Where opening a project makes its project window. The project window is
// not part of the program yet: until it is, the maker answers no window and
// the opening says so. The project window's own code installs its maker here.
#include <QString>

#include <functional>

class QWidget;

namespace tessarin::shell {

struct ProjectWindowRequest {
    QString searchName; // trimmed and upper-cased
    QString tab;        // symbol name of the tab page to select, e.g. "TAB_INFO"
    QString file;       // a file to open on that tab, "" for none
};

using ProjectWindowMaker = std::function<QWidget*(QWidget* owner, const ProjectWindowRequest& request)>;

// Replaces the maker; an empty one puts the default back.
void setProjectWindowMaker(ProjectWindowMaker maker);
// A new project window, or nullptr when none could be made.
QWidget* makeProjectWindow(QWidget* owner, const ProjectWindowRequest& request);

} // namespace tessarin::shell
