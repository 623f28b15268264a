#pragma once
// Registers the project manager's windows with the class factory, under the
// class names by which the main window and its menu create them.
namespace tessarin::projects {

void registerProjectClasses();

} // namespace tessarin::projects
