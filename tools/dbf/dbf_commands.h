#pragma once
// The commands of tessarin-dbf: info, dump, check and reindex of one table.
// Each writes its result to `out`, its errors (German) to `err`, and answers
// the process exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace tessarin::tools {

int runDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tessarin::tools
