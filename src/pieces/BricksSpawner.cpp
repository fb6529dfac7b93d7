// The piece spawner: slot groups and lock markers, building pieces from shapes, respawning and clearing.
#include "pieces/BricksSpawner.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/Brick.h"
#include "flow/BrickSO.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelSO.h"
#include "flow/Tags.h"
#include "pieces/BricksParent.h"
#include "pieces/OneTray.h"
#include "pieces/Tray.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "util/TransformExtensions.h"

namespace vt {

namespace {

// Builds a level's pieces as children of this component's transform and puts them at their tray
// slots. LevelMaker picks the positions and the tray group by the number of shapes, then has
// GenerateBrick make one piece per slot; RespawnBrick refills a single slot, with its own scale
// and a grow tween. Both paths share CreatePiece and BuildBricks, and both must build before the
// piece is scaled or moved to its slot, because centring subtracts a local offset from world
// positions.
constexpr float kTrayDrop = 8.0f;
constexpr float kLevelScale = 0.5f;
constexpr float kRespawnScale = 0.6f;
constexpr float kRespawnGrowTime = 0.2f;
constexpr float kColliderMargin = 0.1f;  // around the bricks' bounding box, so edges are easy to press

void SetLock(OneTray& group, int slot, bool visible) {
  if (slot < 0 || slot >= static_cast<int>(group.Locks.size()) || !group.Locks[slot]) {
    Log::Error("Tray group " + group.Owner().Name() + " has no lock marker for slot " + std::to_string(slot));
    return;
  }
  group.Locks[slot]->SetActive(visible);
}

void ShowIf(const Ref<OneTray>& group, bool visible) {
  if (group) group->Owner().SetActive(visible);
}

}  // namespace

void BricksSpawner::ReadFields(FieldReader& fields) {
  fields.Read("CubesParent", CubesParent);
  fields.Read("tray", tray);
}

void BricksSpawner::DumpFields(nlohmann::json& out) const {
  nlohmann::json slots = nlohmann::json::array();
  for (Vec3 p : positions) slots.push_back({p.x, p.y, p.z});
  out["positions"] = slots;
}

// Returns the group it has just shown, which may be null when the tray lacks that reference. Any
// count but 1 or 2 yields the third group, so callers pass 1 to 3.
OneTray* BricksSpawner::ShowGroup(int count) {
  if (!tray) {
    Log::Error("BricksSpawner has no tray");
    return nullptr;
  }
  ShowIf(tray->One, count == 1);
  ShowIf(tray->Two, count == 2);
  ShowIf(tray->Three, count == 3);
  return count == 1 ? tray->One.get() : count == 2 ? tray->Two.get() : tray->Three.get();
}

void BricksSpawner::LevelMaker(const LevelSO& level) {
  const GameplayConfiguration& config = *GameplayConfiguration::Instance();
  // Cleared first because the build loop counts positions, not shapes: with no shapes, or more
  // than three, the list stays empty and no piece is made.
  positions.clear();
  const int n = static_cast<int>(level.Shapes.size());
  OneTray* group = nullptr;
  if (n == 3) {
    pos1 = config.ThreeChocolate1;
    pos2 = config.ThreeChocolate2;
    pos3 = config.ThreeChocolate3;
    positions = {pos1, pos2, pos3};
    group = ShowGroup(3);
  } else if (n == 2) {
    pos1 = config.TwoChocolate1;
    pos2 = config.TwoChocolate2;
    positions = {pos1, pos2};
    group = ShowGroup(2);
  } else if (n == 1) {
    pos1 = config.OneChocolate;
    positions = {pos1};
    group = ShowGroup(1);
  } else if (n > 3) {
    Log::Error("Max array length is 3!");
  }

  Transform* trayTransform = tray ? &tray->Owner().GetTransform() : nullptr;
  if (trayTransform) {
    tween::Kill(tray->Owner());  // a drop still running from the last win must not pull it away again
    trayTransform->SetPosition({0, 0, 0});
  }

  for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
    const BrickSO* shape = level.Shapes[i];
    if (!shape) {
      Log::Error("Level shape " + std::to_string(i) + " is missing");
      continue;
    }
    if (group) SetLock(*group, i, !shape->Rotary);
    GenerateBrick(positions[i], *shape, i);
  }

  if (trayTransform) {
    // Home is the origin set above, so the tray jumps to (0, -8, 0) and slides back. The pieces
    // got their slot positions before this drop.
    Vec3 home = trayTransform->Position();
    trayTransform->SetPosition(home - Vec3{0, kTrayDrop, 0});
    tween::Move(*trayTransform, home, config.BoxEntersAndLeavingTime)
        .SetEase(config.BoxEnters)
        .SetId("enter");
  }
}

// Returns null after logging when the template or its BricksParent is missing. The tag lets
// PieceUnderPointer accept the piece. SO keeps a bare pointer to brick, which must outlive the
// piece since RespawnBrick reads it again.
BricksParent* BricksSpawner::CreatePiece(const BrickSO& brick, int numberOnSpawnBoard) {
  if (!CubesParent) {
    Log::Error("BricksSpawner has no CubesParent template");
    return nullptr;
  }
  GameObject* go = Instantiate(*CubesParent.tmpl, &GetTransform(), Vec3{0, 0, 0}, Quat{});
  BricksParent* piece = go->GetComponent<BricksParent>();
  if (!piece) {
    Log::Error("The piece template " + CubesParent->Name() + " has no BricksParent");
    Runtime::Current().GetScene().DestroyImmediate(go);
    return nullptr;
  }
  piece->NumberOnSpawnBoard = numberOnSpawnBoard;
  go->SetTag(std::string(Tags::BRICK_PARENT));
  piece->SO = &brick;
  return piece;
}

// Expects a freshly created piece, unscaled and unturned. Filled cells (0,0), (0,1) and (1,1) give
// bricks at (0,0), (0,-1) and (1,-1); the centroid is (0.5,-0.5), so they end at (-0.5,0.5),
// (-0.5,-0.5) and (0.5,-0.5) around the piece's origin, the pivot of later turns.
void BricksSpawner::BuildBricks(BricksParent& piece, const BrickSO& brick) {
  Transform& pieceTransform = piece.Owner().GetTransform();
  const CellGrid& shape = brick.Shape;
  for (int x = 0; x < shape.width(); ++x) {
    for (int y = 0; y < shape.height(); ++y) {
      TemplateRef cell = shape.cell(x, y);
      if (!cell) continue;
      GameObject* go = Instantiate(*cell.tmpl, &pieceTransform,
                                   Vec3{static_cast<float>(x), static_cast<float>(-y), 0}, Quat{});
      Brick* b = go->GetComponent<Brick>();
      if (!b) {
        Log::Error("The brick template " + cell->Name() + " has no Brick");
        continue;
      }
      b->Parent = Ref<BricksParent>(&piece);
      piece.Bricks.emplace_back(b);
    }
  }
  piece.Centroid = Centroid(piece.Owner());
  for (const Ref<Brick>& b : piece.Bricks) {
    if (!b) continue;
    Transform& t = b->Owner().GetTransform();
    t.SetPosition(t.Position() - piece.Centroid);
  }
  FitCollider(piece);
}

void BricksSpawner::FitCollider(BricksParent& piece) const {
  BoxCollider* collider = piece.Owner().GetComponent<BoxCollider>();
  if (!collider || piece.Bricks.empty()) return;
  const Transform& pt = piece.Owner().GetTransform();
  // The bounds start inverted, so the first brick sets both. If every brick is missing, the
  // comparison with the template's box below brings them back to that box.
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::max()};
  Vec3 hi = -lo;
  for (const Ref<Brick>& b : piece.Bricks) {
    if (!b) continue;
    Vec3 p = pt.InverseTransformPoint(b->Owner().GetTransform().Position());
    for (int k = 0; k < 3; ++k) {
      // Half a unit each way covers a unit brick: centres at y -0.5 and 0.5 give -1 to 1, which
      // the margin widens to -1.1 to 1.1.
      lo[k] = std::min(lo[k], p[k] - 0.5f);
      hi[k] = std::max(hi[k], p[k] + 0.5f);
    }
  }
  const Vec3 margin{kColliderMargin, kColliderMargin, kColliderMargin};
  lo = lo - margin;
  hi = hi + margin;
  // The template's box is the least the piece answers to (a press anywhere in its tray slot); a piece
  // larger than that box grows it to cover all its bricks.
  Vec3 half = collider->size * 0.5f;
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::min(lo[k], collider->center[k] - half[k]);
    hi[k] = std::max(hi[k], collider->center[k] + half[k]);
  }
  collider->center = (lo + hi) * 0.5f;
  collider->size = hi - lo;
}

void BricksSpawner::GenerateBrick(Vec3 position, const BrickSO& brick, int numberOnSpawnBoard) {
  BricksParent* piece = CreatePiece(brick, numberOnSpawnBoard);
  if (!piece) return;
  BuildBricks(*piece, brick);
  piece->Rotary = brick.Rotary;
  Transform& t = piece->Owner().GetTransform();
  t.SetLocalScale(Vec3::One() * kLevelScale);
  t.SetPosition(position);
  piece->StartPosition = t.Position();
}

// Gives the middle of the bounding box, not the average: centres at x 0, 0 and 1 give 0.5, not
// 0.33. A piece without bricks returns early, before the inverted limits could enter the result.
Vec3 BricksSpawner::Centroid(GameObject& piece) const {
  const Transform& pt = piece.GetTransform();
  std::vector<Brick*> bricks = piece.GetComponentsInChildren<Brick>();
  if (bricks.empty()) return {0, 0, 0.1f};
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (Brick* b : bricks) {
    Vec3 p = pt.InverseTransformPoint(b->Owner().GetTransform().Position());
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX + (maxX - minX) * 0.5f, minY + (maxY - minY) * 0.5f, 0.1f};
}

// The source must still exist while this runs. Its turn is not carried over: the new piece starts
// with RotationEuler at zero.
void BricksSpawner::RespawnBrick(const BricksParent& source) {
  if (!source.SO) {
    Log::Error("A piece without a shape cannot be respawned");
    return;
  }
  BricksParent* piece = CreatePiece(*source.SO, source.NumberOnSpawnBoard);
  if (!piece) return;
  piece->Rotary = source.Rotary;
  BuildBricks(*piece, *source.SO);
  Transform& t = piece->Owner().GetTransform();
  // Set to zero only after building, because InverseTransformPoint has no inverse to work with at
  // zero scale.
  t.SetLocalScale(Vec3::Zero());
  tween::Scale(t, kRespawnScale, kRespawnGrowTime).SetId("grow");
  t.SetPosition(source.StartPosition);
  piece->StartPosition = t.Position();
}

// LevelMaker does not remove earlier pieces, so without this call they would stay beside those of
// the next level.
void BricksSpawner::DestroyLevel() { Orv_DestroyImmediateAllChildren(GetTransform()); }

BricksParent* BricksSpawner::PieceInSlot(int slot) const {
  BricksParent* found = nullptr;
  for (Transform* child : GetTransform().Children()) {
    GameObject& go = child->Owner();
    // A placed piece and its replacement share a slot number until the old one is gone, so pieces
    // being destroyed are passed over.
    if (go.Destroying()) continue;
    if (auto* piece = go.GetComponent<BricksParent>(); piece && piece->NumberOnSpawnBoard == slot)
      found = piece;
  }
  return found;
}

}  // namespace vt
