// Puts the held piece and its lit places in the drop preview's look, and back.
#include "pieces/DropPreview.h"

#include <nlohmann/json.hpp>

#include "board/Brick.h"
#include "board/GridPlace.h"
#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace vt {

// Each LateUpdate undoes the material changes of the one before, works out whether the held piece
// is over the places and can snap, and then swaps in changed copies of its materials. Save notes a
// renderer's own materials before they change, Restore puts them back, and Variant makes the
// copies and keeps them for later frames. A failing look also puts the warning material on the lit
// places, when one is set.
void DropPreview::ReadFields(FieldReader& fields) {
  fields.Read("warning", warning);
  fields.Read("placingAlpha", placingAlpha);
  fields.Read("failingAlpha", failingAlpha);
  fields.Read("failingGrey", failingGrey);
  // The test is written as a negation so that NaN, which fails both comparisons, is refused too; 0
  // and 1 themselves pass.
  for (float v : {placingAlpha, failingAlpha, failingGrey})
    if (!(v >= 0 && v <= 1))
      fields.Fail("placingAlpha", "shares from 0 to 1 (placingAlpha, failingAlpha, failingGrey)");
}

void DropPreview::DumpFields(nlohmann::json& out) const {
  out["look"] = look_ == Look::Own ? "own" : look_ == Look::Placing ? "placing" : "failing";
}

namespace {
Vec4 Towards(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
bool SameValues(const Material& a, const Material& b) {
  return a.name == b.name && a.kind == b.kind && a.color == b.color && a.secondaryColor == b.secondaryColor &&
         a.gloss == b.gloss && a.metallic == b.metallic && a.emission == b.emission && a.texture == b.texture;
}
}  // namespace

// The copy is kept under the source's address and the look, beside the source's values at that
// time. A source changed since then fails SameValues and gets a fresh copy, which destroys the old
// one, so a pointer returned earlier is good only while the source keeps its values.
const Material* DropPreview::Variant(const Material& source, Look look) {
  auto& entry = variants_[{&source, look}];
  if (entry.second && SameValues(entry.first, source)) return entry.second.get();
  auto copy = std::make_unique<Material>(source);
  copy->name = source.name + (look == Look::Placing ? "#placing" : "#failing");
  if (look == Look::Failing) {
    Vec4 grey{0.55f, 0.55f, 0.58f, 1};
    // At the default failingGrey of 0.6 a red of 1 becomes 1 + (0.55 - 1) * 0.6 = 0.73.
    copy->color = Towards(source.color, grey, failingGrey);
    // White is no second colour at all (a plain chocolate has no drizzle): it stays none.
    if (!(source.secondaryColor == Vec4{1, 1, 1, 1}))
      copy->secondaryColor = Towards(source.secondaryColor, grey, failingGrey);
    // Set after the blend, which moved the opacity towards grey's 1 as well.
    copy->color.w = failingAlpha;
  } else {
    copy->color.w = placingAlpha;
  }
  entry = {source, std::move(copy)};
  return entry.second.get();
}

void DropPreview::Save(MeshRenderer& renderer) {
  // A second record would hold the changed materials, and Restore, going through the list in
  // order, would leave those on the renderer.
  for (const Saved& s : saved_)
    if (s.renderer.get() == &renderer) return;
  saved_.push_back({Ref<MeshRenderer>(&renderer), renderer.Materials()});
}

void DropPreview::Restore() {
  for (Saved& s : saved_)
    if (MeshRenderer* r = s.renderer.get()) r->SetMaterials(s.materials);
  saved_.clear();
  look_ = Look::Own;
  piece_ = {};
}

void DropPreview::LateUpdate() {
  BricksInputController* input = Owner().GetComponent<BricksInputController>();
  BricksParent* piece = input ? input->SelectedObject() : nullptr;
  bool holding = piece && !piece->Bricks.empty();
  for (const Ref<Brick>& b : holding ? piece->Bricks : std::vector<Ref<Brick>>{})
    if (!b || !b->CanGetBrick()) holding = false;  // a refused pick is not lifted
  Look look = Look::Own;
  std::vector<GridPlace*> lit;
  if (holding) {
    size_t over = 0;
    for (const Ref<Brick>& b : piece->Bricks)
      if (GridPlace* p = b->TileToHighlight()) {
        ++over;
        lit.push_back(p);
      }
    if (over > 0) look = input->CanSnap(*piece).first ? Look::Placing : Look::Failing;
  }
  // Start from the own look each frame: the places lit change as the piece moves.
  Restore();
  if (look == Look::Own) return;
  look_ = look;
  piece_ = Ref<BricksParent>(piece);
  for (MeshRenderer* r : piece->Owner().GetComponentsInChildren<MeshRenderer>(true)) {
    Save(*r);
    std::vector<const Material*> materials = r->Materials();
    for (const Material*& m : materials)
      if (m) m = Variant(*m, look);
    r->SetMaterials(std::move(materials));
  }
  if (look == Look::Failing && warning)
    for (GridPlace* place : lit)
      if (GameObject* h = place->highlight.get())
        if (MeshRenderer* r = h->GetComponent<MeshRenderer>()) {
          Save(*r);
          r->SetMaterial(warning);
        }
}

}  // namespace vt
