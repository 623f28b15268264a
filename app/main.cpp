#include "shell/start.h"

int main(int argc, char** argv) {
    return START(argc, argv);
}
