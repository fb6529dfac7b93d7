// The loaded configurations and definitions, kept for one data folder (dropped together when it changes,
// since configurations refer to definitions and both to the folder's templates and materials).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "flow/BrickSO.h"
#include "flow/Configuration.h"
#include "flow/LevelSO.h"
#include "flow/MaterialsPairSO.h"

namespace vt {

class Resources;
class Template;

class ConfigurationStore {
 public:
  // The store of the current engine context, for its data folder (emptied first when the current Resources is
  // another instance than last time, or none).
  static ConfigurationStore& Get();
  static void Clear();

  std::map<std::string, std::unique_ptr<Configuration>, std::less<>> configurations;  // by document path
  std::map<std::string, std::unique_ptr<LevelSO>, std::less<>> levels;                // by name
  std::map<std::string, std::unique_ptr<BrickSO>, std::less<>> pieces;
  std::map<std::string, std::unique_ptr<MaterialsPairSO>, std::less<>> themes;
  // The model of each brick template of the current data folder found so far (the grids name a few
  // dozen templates in a thousand cells).
  std::map<const Template*, BrickModel> brickModels;

  static void SetFile(Configuration& c, std::string file) { c.file_ = std::move(file); }

 private:
  static ConfigurationStore& Instance();
  uint64_t generation_ = 0;  // of the Resources the contents were read through; 0 for none
};

}  // namespace vt
