#pragma once
// The icons of the designation trees: one per chapter of the planning-symbol
// ordinance, one for user-defined chapters, and the catalogue's own. The
// trees use an image list of 17 in a fixed order (image 1 the catalogue and
// chapter 00, 2 to 16 chapters 01 to 15, 17 every other chapter); a code's
// image follows from its first two characters.
#include "features/tessarin_app_features_export.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace tessarin::editor {

inline constexpr int kDesignationImages = 17;

// The icon of an icon class: "ICOFS1", "ICOFS2", "ICOPLANZV01" to
// "ICOPLANZV15", "ICOPLANZVUDEF"; a null icon for any other name.
TESSARIN_APP_FEATURES_EXPORT QIcon designationIconClass(const QString& className);

// The 17 images in the order of the trees' image list.
TESSARIN_APP_FEATURES_EXPORT QList<QIcon> designationImageList();

// The image number (1 to 17) of a designation code.
TESSARIN_APP_FEATURES_EXPORT int designationImage(const QString& code);

} // namespace tessarin::editor
