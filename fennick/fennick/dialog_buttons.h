#pragma once
// The OK and Cancel buttons of the library's small dialogs, named PBOK and
// PBABBRECHEN, OK the default.
#include <QDialogButtonBox>
#include <QWidget>

namespace tessarin::fennick {

QDialogButtonBox* okCancelButtons(QWidget* dialog);

} // namespace tessarin::fennick
