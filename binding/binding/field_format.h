#pragma once
// How a field's value reads in a control and how a control's text goes back
// into the field: text without its trailing blanks, numbers with the field's
// decimals or an edit template such as "999.99", dates as German dates
// ("24.12.2026"), logicals as checked or not.
#include "binding/tessarin_binding_export.h"
#include <QString>
#include <QVariant>

#include <optional>

namespace tessarin::binding {

// The number of decimals an edit template asks for ("999.99" -> 2), -1 when
// the template has no decimal point or is empty.
TESSARIN_BINDING_EXPORT int templateDecimals(const QString& editTemplate);

// The value as a control shows it. `type` is the field's type letter
// ("C", "N", "D", "L", "M"), `decimals` its decimals.
TESSARIN_BINDING_EXPORT QString displayText(const QVariant& value, const QString& type, int decimals,
                                            const QString& editTemplate = QString());

// The value a control's text stands for in a field of that type; nullopt
// when the text is not such a value (letters in a number, an impossible
// date). An empty text is the field's blank (an invalid QVariant).
TESSARIN_BINDING_EXPORT std::optional<QVariant> parseText(const QString& text, const QString& type);

} // namespace tessarin::binding
