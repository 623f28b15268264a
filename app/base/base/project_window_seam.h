#pragma once
// Where opening a project makes its project window. The project manager
// installs its maker here at start, so that the shell needs none of its
// headers; tests of the shell install a stand-in.
#include "base/tessarin_app_base_export.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace tessarin::base {

struct ProjectWindowRequest {
    QString searchName; // trimmed and upper-cased
    QString tab;        // symbol name of the tab page to select, e.g. "TAB_INFO"
    QString file;       // a file to open on that tab, "" for none
};

using ProjectWindowMaker = std::function<QWidget*(QWidget* owner, const ProjectWindowRequest& request)>;

// Replaces the maker; an empty one puts the default back.
TESSARIN_APP_BASE_EXPORT void setProjectWindowMaker(ProjectWindowMaker maker);
// A new project window, or nullptr when none could be made; the user has
// then been told why (without a maker: that there is no project window).
TESSARIN_APP_BASE_EXPORT QWidget* makeProjectWindow(QWidget* owner, const ProjectWindowRequest& request);

// What automation clients reach as the active document: an object the
// project manager makes once for each project window (a child of it, so
// that it goes with the window). Without a maker the window itself answers.
using ProjectDocumentMaker = std::function<QObject*(QWidget* projectWindow)>;
TESSARIN_APP_BASE_EXPORT void setProjectDocumentMaker(ProjectDocumentMaker maker);
TESSARIN_APP_BASE_EXPORT QObject* projectDocument(QWidget* projectWindow);

} // namespace tessarin::base
