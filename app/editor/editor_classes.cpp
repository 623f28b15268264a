#include "editor/editor_classes.h"

#include "editor/editor_pages.h"
#include "editor/wdta_obj_verw.h"
#include "gui/class_factory.h"

namespace tessarin::editor {

void registerEditorClasses() {
    gui::ClassFactory::registerClass(WDTAOBJVERW::staticMetaObject);
    registerPlaceholderPages();
}

} // namespace tessarin::editor
