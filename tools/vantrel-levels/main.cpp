// vantrel-levels: the level authors' tool (check, solve, report); the work is in levels/LevelTool.
#include <iostream>
#include <string>
#include <vector>

#include "flow/GameComponents.h"
#include "levels/LevelTool.h"
#include "platform/runtime/EngineContext.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vt::RegisterGameComponents();
  vt::EngineContext engine;
  vt::EngineContext::Scope current(engine);
  return vt::model::RunLevelTool(args, std::cout, std::cerr);
}
