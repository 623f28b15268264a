// ACADHANDLE and ACADSHOW. The CAD program raises its own main window when
// asked (its Raise member); no other program's windows are searched by title.
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"

namespace tessarin::cadlink {

qint64 ACADHANDLE() {
    // A window counts as there while its caption can be read now, or was read
    // by the last command; the token itself carries nothing more.
    const QVariant caption = ACADGETPROPERTY(CadProperty::CAPTION);
    if (caption.metaType().id() == QMetaType::QString)
        return 1;
    return cadLink().GCACADCAPTION ? 1 : 0;
}

qint64 ACADSHOW() {
    const qint64 handle = ACADHANDLE();
    if (handle != 0)
        cadLink().GOACAD.invoke(QStringLiteral("Raise"));
    return handle;
}

} // namespace tessarin::cadlink
