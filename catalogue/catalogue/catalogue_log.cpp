/*
 * Defines the catalogue logging category, enabled from warnings upward.
 */
#include "catalogue/catalogue_log.h"

namespace tessarin::catalogue {

Q_LOGGING_CATEGORY(catalogueLog, "tessarin.catalogue", QtWarningMsg)

} // namespace tessarin::catalogue
