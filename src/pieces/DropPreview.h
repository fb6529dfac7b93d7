// The drop preview's look: while a piece is held over the box, it shows whether letting go will place it.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class BricksParent;
class MeshRenderer;

// Sits beside the input controller and only changes how things are drawn, after the drag has lit the
// places for the frame. A held piece that lies wholly over the box turns see-through, so the lit places
// under it show; one that lies partly off the box turns grey and see-through and its lit places take the
// warning material, so the player sees before letting go that it will fly home. Off the box the piece
// keeps its own look. Everything is put back when the piece is let go.
class DropPreview : public Component {
  VT_COMPONENT(DropPreview)
 public:
  enum class Look { Own, Placing, Failing };

  const Material* warning = nullptr;  // the lit places' material when the drop will fail
  float placingAlpha = 0.55f;         // the held piece's opacity over the box
  float failingAlpha = 0.45f;         // and when a brick is off the box
  float failingGrey = 0.6f;           // how far its colours turn to grey then

  Look Current() const { return look_; }

  void LateUpdate() override;
  void OnDisable() override { Restore(); }
  void OnDestroy() override { Restore(); }
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  struct Saved {
    Ref<MeshRenderer> renderer;
    std::vector<const Material*> materials;
  };
  void Restore();
  void Save(MeshRenderer& renderer);
  const Material* Variant(const Material& source, Look look);

  Look look_ = Look::Own;
  Ref<BricksParent> piece_;
  std::vector<Saved> saved_;  // renderers whose materials this changed, with what they had
  // Changed copies of materials, by source and look; each keeps the source's values it was made from.
  std::map<std::pair<const Material*, Look>, std::pair<Material, std::unique_ptr<Material>>> variants_;
};

}  // namespace vt
