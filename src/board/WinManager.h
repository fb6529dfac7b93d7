// The win show: bricks pop up and drop back, the lid slides onto the box, the box leaves; then the game
// manager's win handling runs.
#pragma once

#include <string_view>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/resources/FieldReader.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"
#include "platform/scene/SingletonBehaviour.h"

namespace vt {

class GameObject;

class WinManager : public SingletonBehaviour<WinManager> {
  VT_COMPONENT(WinManager)
 public:
  Ref<GameObject> patternParent;         // the target pattern holder (the grid controller's)
  Ref<GameObject> patternParentVisuals;  // the pattern's decoration
  Ref<GameObject> bottomElements;        // the tray area, which drops away at the end

  // Starts the sequence and returns at once.
  void StartWinSequence();

  // Which lid covers a board of columns x rows, and whether it is turned for a tall board. An empty
  // name: no lid exists for that size.
  struct LidChoice {
    std::string_view name;  // "Lid1X1" ... "Lid3X3", the template's field in the assets configuration
    bool tall = false;      // fewer columns than rows
  };
  static LidChoice ChooseLid(int columns, int rows);
  // The lid's rotation: -90 about x, or the tall rotation (Euler (0, 90, 270)).
  static Quat LidRotation(bool tall);
  // Where the lid appears: above the top edge of the screen, seen by the main camera, at z = -1.4.
  static Vec3 LidStartPoint();

  void ReadFields(FieldReader& fields) override;

  static constexpr float kBrickLift = 2.0f;  // the bricks rise this far towards the viewer
  static constexpr float kLidDepth = -1.4f;
  static constexpr Vec3 kLidRest{0, -1.48f, -1.4f};
  static constexpr float kLidSettle = 0.3f;  // extra wait after the lid's slide
  static constexpr float kLeaveDistance = 8.0f;
  static constexpr Vec3 kLidViewport{0.5f, 1.6f, 0};  // depth filled in from the camera

 private:
  Routine UpSequence();
  Routine DownSequence();
  Routine LidSequence();
};

}  // namespace vt
