#pragma once
// Makes opening a project make its project window, placed in the main
// window's window area.
namespace tessarin::projects {

void installProjectWindowMaker();

} // namespace tessarin::projects
