// Checks a data folder for level authors and tests: every configuration, level, piece and theme
// document through the game's own loader, the edit-time rule of levels, that the models of a level can be
// told apart in every colour vision (by colour or by symbol), and each level's shortest solution.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/BoardModel.h"
#include "platform/runtime/EngineContext.h"

namespace vt {
class Resources;
struct LevelSO;
}  // namespace vt

namespace vt::model {

struct Finding {
  enum class Severity { Error, Warning, Note };
  Severity severity = Severity::Error;
  std::string where;  // the document's file
  std::string text;
};

struct LevelResult {
  std::string name;                     // "levels/L001"
  std::string file;                     // its document
  int playIndex = -1;                   // index in AllLevels (the first, if listed twice); -1 if unlisted
  const LevelSO* definition = nullptr;  // as loaded; lives as long as the audit; none if refused
  Level model;
  std::optional<std::vector<Placement>> solution;  // shortest; none when unsolvable
  int turns = 0;                                   // taps on rotary pieces the shortest solution needs
  int overwrites = 0;                              // its placements that cover a brick already lying there
};

class LevelAudit {
 public:
  // The folder becomes the current engine context's data folder while the audit lives (the one before
  // comes back).
  explicit LevelAudit(std::string dataFolder);
  ~LevelAudit();
  LevelAudit(const LevelAudit&) = delete;
  LevelAudit& operator=(const LevelAudit&) = delete;

  // Loads every configuration document (the game's start-up check) and every level, piece and theme
  // document; runs each level's edit-time check and solves it. With fix, a level document with more
  // than three pieces is written back with its first three.
  void CheckAll(bool fix);
  // Loads, checks and solves one level document ("levels/L001") and the pieces it names.
  void CheckLevel(const std::string& name);

  const std::vector<Finding>& Findings() const { return findings_; }
  // In play order (AllLevels), then the levels the list does not name, by name.
  const std::vector<LevelResult>& Levels() const { return levels_; }
  // The repeat start of the level list; -1 when the list did not load.
  int RepeatStart() const { return repeatStart_; }
  int ErrorCount() const;
  bool Sound() const { return ErrorCount() == 0; }
  const std::string& Folder() const { return folder_; }

 private:
  void Open();
  bool FixOversizedLevels(bool fix, const std::string& only);
  void Solve(LevelResult& result);
  void CheckLooks(const LevelResult& result);
  void Add(Finding::Severity severity, std::string where, std::string text);
  std::string FileOf(const std::string& name) const;

  std::string folder_;
  std::optional<EngineContext::Using<Resources>> using_;
  std::unique_ptr<Resources> resources_;
  std::vector<Finding> findings_;
  std::vector<LevelResult> levels_;
  int repeatStart_ = -1;
};

// The number of quarter turns and of overwriting placements of a solution of level.
void Measure(const Level& level, const std::vector<Placement>& solution, int& turns, int& overwrites);

}  // namespace vt::model
