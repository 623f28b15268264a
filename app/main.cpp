/*
 * Calls ignoreFileSizeSignal first, then returns whatever START makes of the arguments.
 */
#include "core/file_size_signal.h"
#include "shell/start.h"

int main(int argc, char** argv) {
    tessarin::ignoreFileSizeSignal();
    return tessarin::shell::START(argc, argv);
}
