/*
 * Registers the editor window and its topology, area and linear page classes with the class
 * factory through their meta-objects, then adds placeholders for the remaining page class names.
 */
#include "editor/editor_classes.h"

#include "editor/editor_pages.h"
#include "editor/pages/wdta_obj_verw_art.h"
#include "editor/pages/wdta_obj_verw_darstellung.h"
#include "editor/pages/wdta_obj_verw_darstellunglin.h"
#include "editor/wdta_obj_verw.h"
#include "gui/class_factory.h"

namespace tessarin::editor {

void registerEditorClasses() {
    gui::ClassFactory::registerClass(WDTAOBJVERW::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWART::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTELLUNG::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTELLUNGLIN::staticMetaObject);
    // Placeholders go in last because they skip any name already registered, so none of the
    // classes above is replaced.
    registerPlaceholderPages();
}

} // namespace tessarin::editor
