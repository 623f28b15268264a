// tessarin-dbf: how a person inspects a data folder on Linux.
#include "core/file_size_signal.h"
#include "dbf_commands.h"

#include <iostream>

int main(int argc, char** argv) {
    tessarin::ignoreFileSizeSignal();
    std::ios::sync_with_stdio(false);
    return tessarin::tools::runDbfTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
