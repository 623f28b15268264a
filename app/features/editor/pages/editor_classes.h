#pragma once
// Registers the designation editor's windows and pages with the class
// factory, so that they are created by name as the program does.
namespace tessarin::editor {

void registerEditorClasses();

} // namespace tessarin::editor
