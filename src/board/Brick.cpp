// A brick: finds its piece when created, leaves the piece's list when destroyed, moves its highlight.
#include "board/Brick.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/GridPlace.h"
#include "pieces/BricksParent.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/scene/GameObject.h"

namespace vt {

void Brick::ReadFields(FieldReader& fields) { fields.Read("BrickModel", BrickModel); }

void Brick::DumpFields(nlohmann::json& out) const {
  out["model"] = BrickModel;
  out["canGetBrick"] = canGetBrick;
}

void Brick::OnCreate() {
  // The piece on this object or its nearest ancestor; the spawner also sets it itself.
  Parent = Ref<BricksParent>(Owner().GetComponentInParent<BricksParent>());
}

void Brick::OnDestroy() {
  BricksParent* piece = Parent.get();
  if (!piece) return;
  auto& list = piece->Bricks;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const Ref<Brick>& b) { return b.Unchecked() == this; });
  if (it != list.end()) list.erase(it);
}

void Brick::TileToHighlight(GridPlace* p) {
  if (GridPlace* old = tileToHighlight.get()) old->HighLightOn(false);
  tileToHighlight = Ref<GridPlace>(p);
  if (p) p->HighLightOn(true);
}

}  // namespace vt
