#include "shell/start.h"

int main(int argc, char** argv) {
    return tessarin::shell::START(argc, argv);
}
