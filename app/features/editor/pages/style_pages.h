#pragma once
// The designation editor's style pages (layer, hatch, edge signature,
// symbols, templates), registered under their class names so that the
// editor creates them by name.

namespace tessarin::editor {

void registerStylePages();

} // namespace tessarin::editor
