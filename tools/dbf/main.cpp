// tessarin-dbf: how a person inspects a data folder on Linux.
#include "core/tool_output.h"
#include "dbf_commands.h"

#include <iostream>

namespace {

int runDbf(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return tessarin::tools::runDbfTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runDbf);
}
