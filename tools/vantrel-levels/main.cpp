// vantrel-levels: the level authors' tool (check, solve, report); the work is in levels/LevelTool.
#include <iostream>
#include <string>
#include <vector>

#include "levels/LevelTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vt::model::RunLevelTool(args, std::cout, std::cerr);
}
