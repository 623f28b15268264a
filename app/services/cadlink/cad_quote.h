#pragma once
// The one way a text gets between double quotes in a command for the CAD
// program: file names, variable values, menu group names, object ids. A
// backslash and a double quote are escaped, so the text arrives as it was
// and cannot end the string early. A line break or NUL cannot be carried in
// a command line at all: such a text is refused with a message and nothing
// is sent.
#include "services/tessarin_app_services_export.h"

#include <QString>
#include <optional>

namespace tessarin::cadlink {

// The text in double quotes, escaped; nothing (after a warning box) when the
// text holds a line break or NUL.
TESSARIN_APP_SERVICES_EXPORT std::optional<QString> quoteForCad(const QString& text);

// Whether quoteForCad() would take the text.
TESSARIN_APP_SERVICES_EXPORT bool canQuoteForCad(const QString& text);

} // namespace tessarin::cadlink
