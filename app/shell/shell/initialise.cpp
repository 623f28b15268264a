#include "shell/initialise.h"

#include "base/initialise_base.h"
#include "features/initialise_features.h"

namespace tessarin::shell {

void initialise(QCoreApplication& application) {
    base::initialiseBase(application);
    features::initialiseFeatures();
}

} // namespace tessarin::shell
