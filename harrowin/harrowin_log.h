#pragma once
// The developer log of the data servers.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(harrowinLog)
