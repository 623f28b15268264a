#include "shell/project_window_seam.h"

namespace tessarin::shell {

namespace {

ProjectWindowMaker& installedMaker() {
    static ProjectWindowMaker maker;
    return maker;
}

} // namespace

void setProjectWindowMaker(ProjectWindowMaker maker) {
    installedMaker() = std::move(maker);
}

QWidget* makeProjectWindow(QWidget* owner, const ProjectWindowRequest& request) {
    const ProjectWindowMaker& maker = installedMaker();
    return maker ? maker(owner, request) : nullptr;
}

} // namespace tessarin::shell
