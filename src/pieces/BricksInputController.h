// Turns the player's input into play: lifts, drags, snaps, places and turns pieces, and scores the board.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class BricksParent;
class GameObject;
class GridPlace;
class InputActions;
class InputCallbackContext;
class InputCallbackList;

class BricksInputController : public Component {
  VT_COMPONENT(BricksInputController)
 public:
  BricksInputController();
  ~BricksInputController() override;

  // The piece currently held (Holding or Refused), or none.
  BricksParent* SelectedObject() const { return selectedObject.get(); }
  // The action map made at the last enabling; none while disabled.
  InputActions* Actions() const { return inputActions.get(); }

  // "LockInput": true switches every action off, false on.
  void InputSystemOnOff(bool off);

  // Whether every brick of piece lies over a board place, and the place under each brick in Bricks order
  // (a place appears twice when two bricks meet the same grid point). Empty when false.
  std::pair<bool, std::vector<GridPlace*>> CanSnap(BricksParent& piece);
  // Lights the place under each brick and darkens those the bricks left.
  void HighlightWordSpace(BricksParent& piece);
  // Share of board places whose brick matches the winning pattern, over the whole board.
  float WinPercent();

  // Board row counted from the bottom -> authored row counted from the top.
  static int Reverse(int y, int count) { return count - 1 - y; }

  void OnEnable() override;
  void OnDisable() override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  // Action handlers.
  void TouchHold(const InputCallbackContext& context);           // the pick (tap cancelled at 0.1 s)
  void TouchHold_canceled(const InputCallbackContext& context);  // the release
  void TouchTap(const InputCallbackContext& context);            // the turn
  void DEBUG_performed(const InputCallbackContext& context);     // the debug win

  Routine DragUpdate(Ref<GameObject> clickedObject, Vec3 offset);
  void CheckPattern();
  // The piece under the pointer by the camera ray, or none; hitPoint receives the ray's hit.
  BricksParent* PieceUnderPointer(Vec3* hitPoint) const;
  bool PointerHeld() const;
  void DetachActions();

  std::unique_ptr<InputActions> inputActions;
  Ref<BricksParent> selectedObject;
  Vec3 velocity{};
  const float mouseDragSpeed = 0.05f;

  std::vector<std::pair<InputCallbackList*, int>> subscriptions_;  // (callback list, id) attached at enabling
  bool listening_ = false;
};

}  // namespace vt
