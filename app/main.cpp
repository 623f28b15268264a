#include "shell/version.h"

#include <cstdio>

int main() {
    // The application object and its windows are not built yet; until then the
    // program only tells which version it is.
    std::printf("%s\n", tessarin::versionLine().toLocal8Bit().constData());
    return 0;
}
