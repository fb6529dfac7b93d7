// Grid construction, the target pattern, the nearest grid point and tearing the board down.
#include "board/GridController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/Brick.h"
#include "board/GridPlace.h"
#include "board/OneMaterial.h"
#include "board/TwoMaterials.h"
#include "flow/AssetsConfiguration.h"
#include "flow/CellGrid.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelSO.h"
#include "pieces/BricksInputController.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "util/TransformExtensions.h"

namespace vt {

namespace {

// Nearest integer, a value exactly halfway between two going to the even one.
float RoundHalfToEven(float v) {
  // floor rather than truncation keeps frac in 0 to 1 for negative values too. 2.5 gives 2, 3.5
  // gives 4, -0.5 gives 0 and -1.5 gives -2.
  float lower = std::floor(v);
  float frac = v - lower;
  if (frac < 0.5f) return lower;
  if (frac > 0.5f) return lower + 1;
  return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

enum class WallPiece { Single, Corner180, EdgeX2, Corner, Edge, Tile };

// Boards one place wide or high must be handled first: there x == 0 and x == columns - 1 hold
// together (or the same for y), so the side tests would call every place a side. On a 4 by 3
// board, (0, 0) is a Corner, (1, 0) an Edge and (1, 1) a Tile.
WallPiece PieceFor(int x, int y, int columns, int rows) {
  if (columns == 1 && rows == 1) return WallPiece::Single;
  if (columns == 1) return (y == 0 || y == rows - 1) ? WallPiece::Corner180 : WallPiece::EdgeX2;
  if (rows == 1) return (x == 0 || x == columns - 1) ? WallPiece::Corner180 : WallPiece::EdgeX2;
  bool sideX = x == 0 || x == columns - 1;
  bool sideY = y == 0 || y == rows - 1;
  if (sideX && sideY) return WallPiece::Corner;
  if (sideX || sideY) return WallPiece::Edge;
  return WallPiece::Tile;
}

}  // namespace

void GridController::ReadFields(FieldReader& fields) {
  // GeneratePattern cannot work without patternParent and logs an error, while
  // patternParentVisuals may be left unset.
  fields.Read("patternParent", patternParent);
  fields.Read("patternParentVisuals", patternParentVisuals);
}

void GridController::DumpFields(nlohmann::json& out) const {
  int columns = static_cast<int>(Places.size());
  // The row count comes from the first column, so it is read only when there is one.
  out["size"] = {columns, columns ? static_cast<int>(Places[0].size()) : 0};
}

// ---------------------------------------------------------------------------------------------------
// Wall pieces

float GridController::ApropirateAngle(int x, int y, int columns, int rows) {
  // Degrees about z, with the cases split as in PieceFor so that the angle suits the piece chosen
  // there. Change the two together.
  if (columns == 1 && rows == 1) return 0;
  if (columns == 1) return y == 0 ? 90 : (y == rows - 1 ? -90 : 90);
  if (rows == 1) return x == columns - 1 ? 180 : 0;
  bool left = x == 0, right = x == columns - 1, bottom = y == 0, top = y == rows - 1;
  // Corners come before sides because a corner also passes a side test: on a 4 by 3 board, (3, 0)
  // must give 90, but testing bottom first would give 0.
  if (left && bottom) return 0;
  if (right && bottom) return 90;
  if (right && top) return 180;
  if (left && top) return -90;
  if (bottom) return 0;
  if (right) return 90;
  if (top) return 180;
  if (left) return -90;
  return 0;
}

TemplateRef GridController::ApropirateTile(int x, int y, const LevelSO& level) const {
  const AssetsConfiguration* assets = AssetsConfiguration::Instance();
  if (!assets) return {};
  // The winning pattern's size decides the outline, the same size GenerateGrid loops over. An
  // empty result makes GenerateGrid log the place and skip it.
  switch (PieceFor(x, y, level.WinningPattern.width(), level.WinningPattern.height())) {
    case WallPiece::Single:
      return assets->Single;
    case WallPiece::Corner180:
      return assets->Corner180;
    case WallPiece::EdgeX2:
      return assets->EdgeX2;
    case WallPiece::Corner:
      return assets->Corner;
    case WallPiece::Edge:
      return assets->Edge;
    case WallPiece::Tile:
      return assets->Tile;
  }
  return {};
}

Quat GridController::ApropirateRotation(int x, int y, const LevelSO& level) const {
  float angle = ApropirateAngle(x, y, level.WinningPattern.width(), level.WinningPattern.height());
  return angle == 0 ? Quat::Identity() : Quat::Euler(0, 0, angle);
}

// ---------------------------------------------------------------------------------------------------
// Building

void GridController::GenerateGrid(const LevelSO& level) {
  Transform& grid = GetTransform();
  // Building starts from the origin, so place [i, j] is laid at (i, j) whatever position the
  // previous level left the grid object in.
  grid.SetPosition({0, 0, 0});

  const CellGrid& pattern = level.WinningPattern;
  const CellGrid& placed = level.PlacedBricks;
  // Drops the previous level's references and fills the new size with empty ones. A place skipped
  // below stays empty, which BoardSnapshot reads as a place without a brick.
  Places.assign(pattern.width(), std::vector<Ref<GridPlace>>(pattern.height()));

  for (int i = 0; i < pattern.width(); ++i) {
    for (int j = 0; j < pattern.height(); ++j) {
      TemplateRef tile = ApropirateTile(i, j, level);
      if (!tile) {
        Log::Error("No wall piece for place [" + std::to_string(i) + ", " + std::to_string(j) + "]");
        continue;
      }
      Vec3 at{static_cast<float>(i), static_cast<float>(j), grid.Position().z};
      GameObject* go = Instantiate(*tile.tmpl, &grid, at, ApropirateRotation(i, j, level));
      GridPlace* place = go ? go->GetComponent<GridPlace>() : nullptr;
      if (!place) {
        Log::Error("The wall piece " + tile->Name() + " has no GridPlace");
        continue;
      }
      if (auto* two = go->GetComponent<TwoMaterials>()) two->ChangeTheme();
      if (auto* one = go->GetComponent<OneMaterial>()) one->ChangeTheme();
      // The place keeps its own indices, equal to its position in Places: column from the left,
      // row from the bottom.
      place->BoardColumn = i;
      place->BoardRow = j;
      Places[i][j] = Ref<GridPlace>(place);

      int row = BricksInputController::Reverse(j, placed.height());
      // PlacedBricks has its own size and may be smaller than the winning pattern; places it does
      // not cover simply start without a brick.
      if (i >= placed.width() || row < 0 || row >= placed.height()) continue;
      TemplateRef start = placed.cell(i, row);
      if (!start) continue;
      GameObject* brickObject = Instantiate(*start.tmpl, &grid, Vec3{0, 0, 0}, Quat::Identity());
      Brick* brick = brickObject ? brickObject->GetComponent<Brick>() : nullptr;
      if (!brick) {
        Log::Error("The brick template " + start->Name() + " has no Brick");
        continue;
      }
      place->SetStartBrick(brick);
    }
  }

  // Centre on the origin (the places are the grid object's only children now), then drop one unit.
  grid.SetPosition(Vec3{0, 0, 0} - CalculateCentroid(Owner()));
  // The board starts kEntranceOffset to the left of its resting position, and the tween below adds
  // the same distance back. A 4 by 3 board has its centroid at (1.5, 1), so it comes to rest with
  // its columns from x = -1.5 to 1.5.
  grid.SetPosition(grid.Position() + Vec3{-kEntranceOffset, -kBoardDrop, 0});

  const GameplayConfiguration* gameplay = GameplayConfiguration::Instance();
  if (gameplay)
    tween::Move(grid, grid.Position() + Vec3{kEntranceOffset, 0, 0}, gameplay->BoxEntersAndLeavingTime)
        .SetEase(gameplay->BoxEnters);

  GeneratePattern(level);
}

void GridController::GeneratePattern(const LevelSO& level) {
  GameObject* holder = patternParent.get();
  GameObject* visuals = patternParentVisuals.get();
  if (!holder) {
    Log::Error("GridController has no patternParent to show the target pattern in");
    return;
  }
  Transform& pt = holder->GetTransform();
  // Position and scale are reset before the cells are added, so that each level's pattern is laid
  // out one unit apart from the same start.
  pt.SetPosition({0, 0, 0});
  pt.SetLocalScale({1, 1, 1});

  const CellGrid& pattern = level.WinningPattern;
  for (int i = 0; i < pattern.width(); ++i) {
    for (int j = 0; j < pattern.height(); ++j) {
      // The same row flip as in PatternSnapshot, so the picture shown has the orientation that
      // matching uses.
      TemplateRef cell = pattern.cell(i, BricksInputController::Reverse(j, pattern.height()));
      if (!cell) {
        Log::Error("The winning pattern has an empty cell at column " + std::to_string(i));
        continue;
      }
      Instantiate(*cell.tmpl, &pt, Vec3{static_cast<float>(i), static_cast<float>(j), 0}, Quat::Identity());
    }
  }

  // Scaling must come before the centroid is taken: it is computed from the children's positions,
  // which draw together as the holder shrinks.
  pt.SetLocalScale(Vec3::One() * kPatternScale);
  if (pt.ChildCount() == 0) return;  // nothing to centre on
  Vec3 c = CalculateCentroid(*holder);
  pt.SetPosition(Vec3{0, 0, 0} - c);
  // The holder was just set to minus c, so this sum is the origin: the visuals are centred where
  // the cells are.
  if (visuals) visuals->GetTransform().SetPosition(c + pt.Position());

  pt.SetPosition(pt.Position() + Vec3{0, kPatternLift, 0});
  if (visuals)
    visuals->GetTransform().SetPosition(visuals->GetTransform().Position() + Vec3{0, kPatternLift, 0});

  const GameplayConfiguration* gameplay = GameplayConfiguration::Instance();
  if (!gameplay) return;
  // Both objects were raised by kPatternLift and now fall by kPatternFall, so the resting height
  // is the centred one plus the lift minus the fall. The equal duration and easing keep the
  // visuals and the cells together on the way.
  const Vec3 fall{0, -kPatternFall, 0};
  tween::Move(pt, pt.Position() + fall, gameplay->BoxEntersAndLeavingTime).SetEase(gameplay->BoxEnters);
  if (visuals) {
    Transform& vis = visuals->GetTransform();
    tween::Move(vis, vis.Position() + fall, gameplay->BoxEntersAndLeavingTime).SetEase(gameplay->BoxEnters);
  }
}

// ---------------------------------------------------------------------------------------------------
// Queries and teardown

Vec3 GridController::GetNearestPointOnGrid(Vec3 position) const {
  // Measured from the grid object's current position, so the points move with the board during its
  // entrance. The result is not limited to existing places. With the grid at x = -1.5, a position
  // at x = 1 is 2.5 away, a tie that goes to 2 and gives 0.5.
  Vec3 g = GetTransform().Position();
  return {g.x + RoundHalfToEven(position.x - g.x), g.y + RoundHalfToEven(position.y - g.y), g.z};
}

// The middle of the box around the direct children's positions, not their average: children at x =
// 0, 1 and 5 give 2.5 rather than 2. Sizes of the children play no part.
Vec3 GridController::CalculateCentroid(const GameObject& object) {
  const auto& children = object.GetTransform().Children();
  // Without this return the starting extremes would be combined as they are, and the result would
  // overflow to minus infinity.
  if (children.empty()) return {0, 0, 0.25f};  // undefined for an empty object; keep it harmless
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const Transform* child : children) {
    Vec3 p = child->Position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {(maxX - minX) * 0.5f + minX, (maxY - minY) * 0.5f + minY, 0.25f};
}

void GridController::DestroyLevel() {
  // The children must be gone before the next GenerateGrid, because leftovers would count in both
  // centroids and shift the new board or pattern. The grid object and the pattern holder
  // themselves stay for reuse, and Places keeps its size until the next build replaces it.
  Orv_DestroyImmediateAllChildren(GetTransform());
  if (GameObject* holder = patternParent.get()) Orv_DestroyImmediateAllChildren(holder->GetTransform());
}

}  // namespace vt
