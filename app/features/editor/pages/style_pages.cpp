/*
 * Registers five style pages under explicit class names. Each factory constructs its page with the
 * owner widget it is given. These names are the strings the editor's page list asks the factory
 * for.
 */
#include "editor/pages/style_pages.h"

#include "editor/pages/wdta_obj_verw_layer.h"
#include "editor/pages/wdta_obj_verw_rs.h"
#include "editor/pages/wdta_obj_verw_schab.h"
#include "editor/pages/wdta_obj_verw_schraff.h"
#include "editor/pages/wdta_obj_verw_symbole.h"
#include "gui/class_factory.h"

namespace tessarin::editor {

namespace {

// Page must derive from QObject and be constructible from a QWidget owner.
template <class Page> void registerPage(const QString& className) {
    gui::ClassFactory::registerClass(className, [](QWidget* owner) -> QObject* { return new Page(owner); });
}

} // namespace

void registerStylePages() {
    registerPage<WDTAOBJVERWLAYER>(QStringLiteral("WDTAOBJVERWLAYER"));
    registerPage<WDTAOBJVERWSCHRAFF>(QStringLiteral("WDTAOBJVERWSCHRAFF"));
    registerPage<WDTAOBJVERWRS>(QStringLiteral("WDTAOBJVERWRS"));
    registerPage<WDTAOBJVERWSYMBOLE>(QStringLiteral("WDTAOBJVERWSYMBOLE"));
    registerPage<WDTAOBJVERWSCHAB>(QStringLiteral("WDTAOBJVERWSCHAB"));
}

} // namespace tessarin::editor
