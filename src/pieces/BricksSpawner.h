// Builds the level's pieces into the tray slots, replaces a placed piece with a fresh copy, and clears them.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/Object.h"
#include "platform/scene/SingletonBehaviour.h"

namespace vt {

class BricksParent;
class GameObject;
class Tray;
class OneTray;
struct BrickSO;
struct LevelSO;

class BricksSpawner : public SingletonBehaviour<BricksSpawner> {
  VT_COMPONENT(BricksSpawner)
 public:
  TemplateRef CubesParent;  // the piece template
  Ref<Tray> tray;
  Vec3 pos1{}, pos2{}, pos3{};
  std::vector<Vec3> positions;

  // Shows the slot group for the level's number of shapes, sets its lock markers, builds one piece per
  // shape in its slot and raises the tray into view.
  void LevelMaker(const LevelSO& level);
  // A new, unturned piece of source's shape growing in source's slot (source is destroyed right after).
  void RespawnBrick(const BricksParent& source);
  // Destroys every piece at once.
  void DestroyLevel();

  // The live piece waiting in tray slot `slot` (the newest, when a placed one is still being removed).
  BricksParent* PieceInSlot(int slot) const;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void GenerateBrick(Vec3 position, const BrickSO& brick, int numberOnSpawnBoard);
  Vec3 Centroid(GameObject& piece) const;

  // A piece object from CubesParent at the world origin under this object, tagged and numbered.
  BricksParent* CreatePiece(const BrickSO& brick, int numberOnSpawnBoard);
  // The shape's bricks, column by column, centred on the piece; the picking collider fitted around them.
  void BuildBricks(BricksParent& piece, const BrickSO& brick);
  void FitCollider(BricksParent& piece) const;
  OneTray* ShowGroup(int count);
};

}  // namespace vt
