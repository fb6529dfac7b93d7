// Test helpers for the game-flow tests: scratch folders, the save folder, and the shipped data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "flow/Configuration.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Storage.h"
#include "support/Uses.h"

namespace vt::flowtest {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() /
             ("vantrel-flow-" + std::to_string(rd()) + std::to_string(rd())))
                .string();
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = *this / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Has(const std::string& relative) const { return std::filesystem::exists(*this / relative); }
  // Names of the files directly inside the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// The persistent data folder points at a fresh scratch folder for the test's lifetime.
class SaveFolder : public TempFolder {
 public:
  SaveFolder() : previous_(Storage::PersistentDataPath()) { Storage::SetPersistentDataPath(Path()); }
  ~SaveFolder() { Storage::SetPersistentDataPath(previous_); }

 private:
  std::string previous_;
};

// A data folder made current for the test's lifetime; loaded configurations are forgotten on both ends.
class DataFolder {
 public:
  explicit DataFolder(const std::string& folder) : resources_(folder) {
    Configuration::UnloadAll();
    uses.Data(&resources_);
  }
  ~DataFolder() {
    Configuration::UnloadAll();
    uses.Data(nullptr);
  }
  Resources& Get() { return resources_; }

 private:
  Resources resources_;
  vt::test::Uses uses;
};

inline std::string ShippedData() { return VANTREL_DATA_DIR; }

}  // namespace vt::flowtest
