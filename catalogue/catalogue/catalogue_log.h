#pragma once
// The logging category of the catalogue table classes: they show no boxes of
// their own, so what went wrong is told to the developer here.
// Warnings are on by default; QT_LOGGING_RULES turns on the debug lines.
#include <QLoggingCategory>

namespace tessarin::catalogue {

Q_DECLARE_LOGGING_CATEGORY(catalogueLog)

} // namespace tessarin::catalogue
