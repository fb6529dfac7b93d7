// A listener for bus tests that writes every call it receives into a shared journal.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vt::test {

enum class Phase { Menu, PreGameplay, Gameplay };
NLOHMANN_JSON_SERIALIZE_ENUM(Phase, {{Phase::Menu, "Menu"},
                                     {Phase::PreGameplay, "PreGameplay"},
                                     {Phase::Gameplay, "Gameplay"}})

using Journal = std::vector<std::string>;

struct Probe {
  Journal* journal;
  std::string name;

  void OnReset() { journal->push_back(name + ":reset"); }
  void OnProgress(float share) { journal->push_back(name + ":progress " + std::to_string(share)); }
  void OnLock(bool locked) { journal->push_back(name + (locked ? ":lock" : ":unlock")); }
  void OnPhase(Phase now, Phase before) {
    journal->push_back(name + ":phase " + std::to_string(static_cast<int>(now)) + "<-" +
                       std::to_string(static_cast<int>(before)));
  }
  void OnText(const std::string& text) { journal->push_back(name + ":text " + text); }
  void OnCount(int count) const { journal->push_back(name + ":count " + std::to_string(count)); }
};

// Defined in another file, so that the removal's member pointer is written in a different translation
// unit from the addition's.
void (Probe::*ProgressHandlerFromElsewhere())(float);

}  // namespace vt::test
