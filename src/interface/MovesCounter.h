// The HUD's move counter: the moves made against the limit of the best rating still in reach.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace vt {

// Sits on a text label and rewrites it each frame from the game manager's move count: "MOVES 2/5"
// against the three-star limit, then against the two-star limit once that is the best still to earn,
// then the bare count.
class MovesCounter : public Component {
  VT_COMPONENT(MovesCounter)
 public:
  static std::string Label(int moves, int threeStars, int twoStars);

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void Refresh();
};

}  // namespace vt
