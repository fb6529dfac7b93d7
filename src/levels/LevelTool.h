// The level authors' command-line tool (vantrel-levels): check, solve and report over a data folder.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vt::model {

// Runs the tool on its arguments (without the program name). Returns the exit status: 0 all sound,
// 1 a document is refused or a level is unsolvable or breaks a rule, 2 bad usage.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* LevelToolUsage();

}  // namespace vt::model
