/*
 * Registers the editor window and seven page classes through their static meta-objects, then the
 * style pages through registerStylePages. This has to run before the class factory is asked for
 * these classes by name, as EditorTabPages::create does.
 */
#include "editor/pages/editor_classes.h"

#include "editor/editor_pages.h"
#include "editor/pages/style_pages.h"
#include "editor/pages/wdta_obj_verw_art.h"
#include "editor/pages/wdta_obj_verw_darstellung.h"
#include "editor/pages/wdta_obj_verw_darstellungbs.h"
#include "editor/pages/wdta_obj_verw_darstellunglin.h"
#include "editor/pages/wdta_obj_verw_darstrspoly.h"
#include "editor/pages/wdta_obj_verw_info.h"
#include "editor/pages/wdta_obj_verw_vp.h"
#include "editor/wdta_obj_verw.h"
#include "gui/class_factory.h"

namespace tessarin::editor {

void registerEditorClasses() {
    // WDTAOBJVERW is the window that pages reach through owner() to get its Pages().
    gui::ClassFactory::registerClass(WDTAOBJVERW::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWART::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTELLUNG::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTELLUNGLIN::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWVP::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTELLUNGBS::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWDARSTRSPOLY::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAOBJVERWINFO::staticMetaObject);
    // The style pages register with their own construction functions rather than meta-objects.
    registerStylePages();
}

} // namespace tessarin::editor
