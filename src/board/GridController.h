// The board: builds the places of a level with their wall pieces, theme and starting bricks, shows the
// target pattern above it, answers the nearest grid point, and tears it down.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/Object.h"
#include "platform/scene/SingletonBehaviour.h"

namespace vt {

class GameObject;
class GridPlace;
struct LevelSO;

class GridController : public SingletonBehaviour<GridController> {
  VT_COMPONENT(GridController)
 public:
  Ref<GameObject> patternParent;         // holder of the target-pattern cells (set in the scene)
  Ref<GameObject> patternParentVisuals;  // decoration travelling with the pattern (set in the scene)
  // Places[i][j]: column i from the left, row j from the bottom; columns x rows of the winning pattern.
  std::vector<std::vector<Ref<GridPlace>>> Places;

  // Builds the board of level centred on (0, -1, -0.25), sliding in from the left, then its pattern.
  void GenerateGrid(const LevelSO& level);
  // The target pattern above the board, dropping in from above.
  void GeneratePattern(const LevelSO& level);
  // Destroys at once every child of the grid object and of patternParent.
  void DestroyLevel();
  // The grid point nearest to position in the places' plane (halfway goes to the even offset).
  Vec3 GetNearestPointOnGrid(Vec3 position) const;

  // Wall piece and its turn for place (x, y) of the level's board (they depend on the size alone).
  TemplateRef ApropirateTile(int x, int y, const LevelSO& level) const;
  Quat ApropirateRotation(int x, int y, const LevelSO& level) const;
  // The angle about z, in degrees, that ApropirateRotation turns by (0 for none).
  static float ApropirateAngle(int x, int y, int columns, int rows);

  // Centre of the bounding rectangle of the direct children's world x and y, with z = 0.25.
  static Vec3 CalculateCentroid(const GameObject& object);

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

  static constexpr float kEntranceOffset = 8.0f;  // the board slides in from this far left
  static constexpr float kBoardDrop = 1.0f;       // the board rests this far below the origin
  static constexpr float kPatternScale = 0.7f;
  static constexpr float kPatternLift = 12.0f;  // the pattern starts this high and falls 8 units
  static constexpr float kPatternFall = 8.0f;
};

}  // namespace vt
