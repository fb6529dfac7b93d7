// Analytics reports: the interface the game calls, a recording implementation, and the current one.
#pragma once

#include <string>
#include <vector>

namespace vt {

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Each traces its report ({"kind": "analytics", "report": ...}) and sends it on this implementation.
  void LevelStarted(std::string level);
  void LevelFinished(std::string level, bool completed, double score);

  // The implementation of the current engine context (EngineSetup; a recording one by default).
  static Analytics& Current();

 protected:
  // What a back end does with each report (an analytics client).
  virtual void SendLevelStarted(const std::string& level) = 0;
  virtual void SendLevelFinished(const std::string& level, bool completed, double score) = 0;
};

// Keeps every report in order: the stand-in where there is no analytics server, and for tests.
class RecordingAnalytics : public Analytics {
 public:
  struct Report {
    enum class Kind { LevelStarted, LevelFinished } kind;
    std::string level;
    bool completed = false;  // level finished only
    double score = 0;        // level finished only
    bool operator==(const Report&) const = default;
  };

  const std::vector<Report>& Reports() const { return reports_; }
  void Clear() { reports_.clear(); }

 protected:
  void SendLevelStarted(const std::string& level) override {
    reports_.push_back({Report::Kind::LevelStarted, level});
  }
  void SendLevelFinished(const std::string& level, bool completed, double score) override {
    reports_.push_back({Report::Kind::LevelFinished, level, completed, score});
  }

 private:
  std::vector<Report> reports_;
};

}  // namespace vt
