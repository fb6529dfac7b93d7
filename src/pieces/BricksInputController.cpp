// The input controller: pick, drag with smoothing and highlighting, release (place or send home), turn,
// scoring against the winning pattern, and the debug win.
#include "pieces/BricksInputController.h"

#include <nlohmann/json.hpp>

#include "board/BoardSnapshot.h"
#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/WinManager.h"
#include "flow/AssetsConfiguration.h"
#include "flow/EditorConfiguration.h"
#include "flow/GameFeedback.h"
#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "flow/Tags.h"
#include "interface/GUIManager.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "pieces/InputActions.h"
#include "platform/camera/Camera.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/math/SmoothDamp.h"
#include "platform/physics/Physics.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"
#include "platform/tween/Tween.h"

namespace vt {

namespace {

// Tween ids of the piece motions the pick stops (a respawned piece's grow tween has another id).
constexpr std::string_view kMoveTween = "move";
constexpr std::string_view kScaleTween = "scale";
constexpr std::string_view kTurnTween = "turn";

constexpr float kDragDepth = -1.5f;
constexpr float kLiftScale = 1.0f;
constexpr float kLiftTime = 0.5f;
constexpr float kHomeScale = 0.5f;
constexpr float kHomeTime = 1.0f;
constexpr float kTurnTime = 0.2f;
constexpr float kOffsetAboveFinger = 0.5f;

// One living brick whose CanGetBrick is false is enough. Pick, turn and release all ask this
// before they act on a piece. Missing bricks are skipped, so a piece with none left counts as not
// on the board.
bool AnyBrickOnBoard(const BricksParent& piece) {
  for (const Ref<Brick>& b : piece.Bricks)
    if (b && !b->CanGetBrick()) return true;
  return false;
}

// Visits every place that still exists, first index outer, second inner.
template <class Fn>
void ForEachPlace(GridController& grid, Fn&& fn) {
  for (const auto& column : grid.Places)
    for (const Ref<GridPlace>& place : column)
      if (place) fn(*place);
}

// The place under a brick, or none when the brick is off the board or the place is gone.
GridPlace* PlaceUnder(const GridController& grid, const model::Board& board, const Brick& brick) {
  const model::Cell cell = CellUnder(grid, brick.Owner().GetTransform().Position());
  return board.Contains(cell.i, cell.j) ? grid.Places[cell.i][cell.j].get() : nullptr;
}

}  // namespace

BricksInputController::BricksInputController() = default;
BricksInputController::~BricksInputController() = default;

// ---------------------------------------------------------------------------------------------------------
// Enabling and the input lock

void BricksInputController::OnEnable() {
  // A DataError leaves inputActions null: no handler is attached, and the other methods test for
  // null. The lock listener is still added, but InputSystemOnOff then does nothing. This method
  // does not itself switch the actions on; a LockInput message with false does.
  try {
    inputActions = std::make_unique<InputActions>();
  } catch (const DataError& e) {
    Log::Error(std::string("Input is off: ") + e.what());
    inputActions.reset();
  }
  if (inputActions) {
    ActionsActions actions = inputActions->Actions();
    auto attach = [this](InputCallbackList& list,
                         void (BricksInputController::*handler)(const InputCallbackContext&)) {
      int id = list.Add([this, handler](const InputCallbackContext& c) { (this->*handler)(c); });
      subscriptions_.emplace_back(&list, id);
    };
    // One press splits here: a tap that performs turns the piece, a tap that is cancelled becomes
    // a pick, and the end of the hold drops it. The handler named TouchHold therefore listens to
    // the tap action.
    attach(actions.TouchTap().performed, &BricksInputController::TouchTap);
    attach(actions.TouchTap().cancelled, &BricksInputController::TouchHold);
    attach(actions.TouchHold().cancelled, &BricksInputController::TouchHold_canceled);
    attach(actions.DEBUG().performed, &BricksInputController::DEBUG_performed);
  }
  EventBus::Global().AddListener(Message::LockInput, this, &BricksInputController::InputSystemOnOff);
  listening_ = true;
}

// The subscriptions hold raw pointers to callback lists reached through inputActions, so they are
// removed before the reset. Detaching before Disable also keeps any callback that disabling raises
// from reaching this component.
void BricksInputController::OnDisable() {
  DetachActions();
  if (inputActions) inputActions->Disable();
  if (listening_)
    EventBus::Global().RemoveListener(Message::LockInput, this, &BricksInputController::InputSystemOnOff);
  listening_ = false;
  inputActions.reset();  // unregisters from the engine; the next enabling makes a new one
}

void BricksInputController::DetachActions() {
  for (auto& [list, id] : subscriptions_) list->Remove(id);
  subscriptions_.clear();
}

void BricksInputController::InputSystemOnOff(bool off) {
  if (!inputActions) return;
  if (off)
    inputActions->Disable();
  else
    inputActions->Enable();
}

// ---------------------------------------------------------------------------------------------------------
// Pointer reads and picking

bool BricksInputController::PointerHeld() const {
  // False without an action map, so disabling the component also ends a running drag loop.
  return inputActions && inputActions->Actions().TouchHold().ReadValue<float>() != 0.0f;
}

// Casts one ray and tests only the object it reports, which must carry the tag CreatePiece sets.
// hitPoint may be null; it is written only once the tag matches, so read it only when a piece is
// returned.
BricksParent* BricksInputController::PieceUnderPointer(Vec3* hitPoint) const {
  Camera* camera = Camera::Main();
  if (!camera || !inputActions) return nullptr;
  Vec2 touch = inputActions->Actions().TouchPosition().ReadValue<Vec2>();
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Vec3(touch, 0)), hit)) return nullptr;
  GameObject& hitObject = *hit.object;
  if (!hitObject.CompareTag(Tags::BRICK_PARENT)) return nullptr;
  if (hitPoint) *hitPoint = hit.point;
  return hitObject.GetComponent<BricksParent>();
}

void BricksInputController::TouchHold(const InputCallbackContext&) {
  if (selectedObject) return;
  Vec3 hitPoint;
  BricksParent* piece = PieceUnderPointer(&hitPoint);
  if (!piece) return;
  // A cancelled tap does not prove that the pointer is still down. Selecting after it was lifted
  // would start a drag that ends at once.
  if (!PointerHeld()) return;
  // Set before the refusal test below, so that a refused piece also blocks further picks and turns
  // until TouchHold_canceled clears it.
  selectedObject = Ref<BricksParent>(piece);
  if (AnyBrickOnBoard(*piece)) return;  // refused: held until the release, never lifted

  GameObject& go = piece->Owner();
  Transform& t = go.GetTransform();
  // Killing the turn may stop it part-way, say at 60 of 90 degrees, so the angle then jumps to the
  // full target. A piece left tilted could snap to the wrong places, because snapping reads the
  // bricks' world positions.
  for (std::string_view id : {kMoveTween, kScaleTween, kTurnTween}) tween::Kill(go, id);
  t.SetEulerAngles(piece->RotationEuler);
  tween::Scale(t, kLiftScale, kLiftTime).SetEase(Ease::OutExpo).SetId(std::string(kScaleTween));
  // Keeps the piece at its distance from the grabbed point, then raises it half a unit. With the
  // piece at (1.2, -3.1) and the hit at (1.0, -3.0), the offset is (0.2, 0.4).
  Vec3 offset = t.Position() - hitPoint;
  offset.y += kOffsetAboveFinger;
  GameFeedback::Pulse(HapticPulse::Light);
  GameFeedback::Play(GameSound::Pick);
  StartRoutine(DragUpdate(Ref<GameObject>(&go), offset));
}

// Takes one step per frame until the hold ends, the piece is gone or there is no main camera. It
// only moves and highlights; TouchHold_canceled decides where the piece goes. The Ref is tested
// again after each wait because the piece may have been destroyed meanwhile.
Routine BricksInputController::DragUpdate(Ref<GameObject> clickedObject, Vec3 offset) {
  Camera* camera = Camera::Main();
  if (!camera || !clickedObject) co_return;
  const float initialDistance =
      Distance(clickedObject->GetTransform().Position(), camera->Owner().GetTransform().Position());
  while (clickedObject && PointerHeld()) {
    camera = Camera::Main();
    if (!camera) co_return;
    Vec2 touch = inputActions->Actions().TouchPosition().ReadValue<Vec2>();
    Ray ray = camera->ScreenPointToRay(Vec3(touch, 0));
    // The point on the ray is taken at the distance the piece had from the camera when the drag
    // began, so the target does not depend on the smoothed position of the last frame.
    Vec3 target = ray.GetPoint(initialDistance) + offset;
    Transform& t = clickedObject->GetTransform();
    Vec3 next = SmoothDamp(t.Position(), target, velocity, mouseDragSpeed, kUnlimitedSpeed,
                           Runtime::Current().Time().DeltaTime());
    t.SetPosition({next.x, next.y, kDragDepth});
    if (BricksParent* piece = clickedObject->GetComponent<BricksParent>()) HighlightWordSpace(*piece);
    co_await NextFrame();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Snapping

void BricksInputController::HighlightWordSpace(BricksParent& piece) {
  GridController* grid = GridController::Instance();
  const model::Board board = BoardSnapshot(*grid);
  // A brick off the board gets a null place. The loop walks a copy of Bricks, so a change to the
  // list during a call cannot invalidate the iteration.
  for (const Ref<Brick>& b : std::vector<Ref<Brick>>(piece.Bricks))
    if (b) b->TileToHighlight(PlaceUnder(*grid, board, *b));
}

std::pair<bool, std::vector<GridPlace*>> BricksInputController::CanSnap(BricksParent& piece) {
  GridController* grid = GridController::Instance();
  const model::Board board = BoardSnapshot(*grid);
  std::vector<model::Cell> footprint;
  for (const Ref<Brick>& b : piece.Bricks)
    if (b) footprint.push_back(CellUnder(*grid, b->Owner().GetTransform().Position()));
  // All or nothing: one brick off the board refuses the whole piece. Only after this test are the
  // cells valid as indices into Places.
  if (!model::Fits(board, footprint)) return {false, {}};
  std::vector<GridPlace*> list;
  for (const model::Cell& cell : footprint) {
    GridPlace* place = grid->Places[cell.i][cell.j].get();
    if (!place) return {false, {}};  // a place torn down under the piece
    list.push_back(place);
  }
  return {true, std::move(list)};
}

// ---------------------------------------------------------------------------------------------------------
// Release, turn, scoring and the debug win

void BricksInputController::TouchHold_canceled(const InputCallbackContext&) {
  BricksParent* piece = selectedObject.get();
  if (!piece) {
    selectedObject = nullptr;
    return;
  }
  if (AnyBrickOnBoard(*piece)) {
    selectedObject = nullptr;
    return;
  }
  GridController* grid = GridController::Instance();
  auto [snap, places] = CanSnap(*piece);
  if (snap) {
    if (const AssetsConfiguration* assets = AssetsConfiguration::Instance();
        assets && assets->ParticleOnPlace) {
      Instantiate(*assets->ParticleOnPlace.tmpl, nullptr, Vec3{0, 0, 0}, Quat{});
    }
    std::vector<Ref<Brick>> bricks = piece->Bricks;
    for (size_t i = 0; i < places.size() && i < bricks.size(); ++i) {
      if (!bricks[i]) continue;
      places[i]->Brick(bricks[i].get());
      bricks[i]->PlaceBrickOnBoard();
    }
    GameFeedback::Pulse(HapticPulse::Light);
    GameFeedback::Play(GameSound::Settle);
    GameManager* manager = GameManager::Instance();
    manager->MovesCount += 1;
    // The bricks are already on their places here, so the fresh snapshot inside WinPercent
    // includes this move.
    const float progress = WinPercent();
    EventBus::Global().Broadcast<float>(Message::ProgressChange, progress);
    Trace::Emit(
        "place",
        {{"slot", piece->NumberOnSpawnBoard}, {"moves", manager->MovesCount}, {"progress", progress}});
    // Respawning comes before Destroy because it copies the shape, slot, rotary flag and home
    // position from the old piece.
    BricksSpawner::Instance()->RespawnBrick(*piece);
    Runtime::Current().GetScene().Destroy(&piece->Owner());
    CheckPattern();
  } else {
    Transform& t = piece->Owner().GetTransform();
    tween::Scale(t, kHomeScale, kHomeTime).SetEase(Ease::OutExpo).SetId(std::string(kScaleTween));
    tween::Move(t, piece->StartPosition, kHomeTime).SetEase(Ease::OutExpo).SetId(std::string(kMoveTween));
    GameFeedback::Pulse(HapticPulse::Warning);
    Trace::Emit("drop_failed", {{"slot", piece->NumberOnSpawnBoard}});
    GameFeedback::Play(GameSound::DropFailed);
  }
  // Runs after both outcomes, since the last drag frame may have left places lit.
  ForEachPlace(*grid, [](GridPlace& place) { place.HighLightOn(false); });
  selectedObject = nullptr;
}

void BricksInputController::TouchTap(const InputCallbackContext&) {
  if (selectedObject) return;
  BricksParent* piece = PieceUnderPointer(nullptr);
  if (!piece || !piece->Rotary || AnyBrickOnBoard(*piece)) return;

  // The target adds up apart from the visible angle: two quick taps aim at 90 and then 180 even if
  // the first tween is cut short.
  piece->RotationEuler = {0, 0, piece->RotationEuler.z + 90};
  Transform& t = piece->Owner().GetTransform();
  tween::Kill(piece->Owner(), kTurnTween);
  tween::Rotate(t, piece->RotationEuler, kTurnTime).SetEase(Ease::OutExpo).SetId(std::string(kTurnTween));
  // Each brick is turned back a quarter at once, so when the parent's tween has added its 90
  // degrees the brick faces the way it did before the tap.
  for (const Ref<Brick>& b : piece->Bricks) {
    if (!b) continue;
    Transform& bt = b->Owner().GetTransform();
    bt.SetEulerAngles({0, 0, bt.EulerAngles().z - 90});
  }
  // Wrapped only after the tween was handed 360, so the fourth turn runs on from 270 to 360
  // instead of back to 0.
  if (piece->RotationEuler.z == 360) piece->RotationEuler.z = 0;
  GameFeedback::Play(GameSound::Turn);
  Trace::Emit("turn", {{"slot", piece->NumberOnSpawnBoard}, {"z", piece->RotationEuler.z}});
}

// A share from 0 to 1 despite the name: 6 matching places of 9 give about 0.67. Without a level it
// is 0.
float BricksInputController::WinPercent() {
  const LevelSO* level = LevelsConfiguration::Instance()->GetReapitingLevel();
  if (!level) return 0;
  const model::Board board = BoardSnapshot(*GridController::Instance());
  return model::MatchShare(board, PatternSnapshot(*level, board));
}

void BricksInputController::CheckPattern() {
  const LevelSO* level = LevelsConfiguration::Instance()->GetReapitingLevel();
  if (!level) return;
  const model::Board board = BoardSnapshot(*GridController::Instance());
  // A board without places is turned away first, because "every place matches" would hold
  // trivially for it.
  if (board.Size() > 0 && model::Solved(board, PatternSnapshot(*level, board)))
    WinManager::Instance()->StartWinSequence();
}

// Wins without looking at the board, and only when an EditorConfiguration exists with DebugMode
// on. It starts the win routine directly on GameManager, not through WinManager as CheckPattern
// does.
void BricksInputController::DEBUG_performed(const InputCallbackContext&) {
  const EditorConfiguration* editor = EditorConfiguration::Instance();
  if (!editor || !editor->DebugMode) return;
  Log::Warning("DEBUG WIN");
  GUIManager* gui = GUIManager::Instance();
  gui->RemoveGUIScreen(GUIScreenType::TutorialLevel1);
  gui->RemoveGUIScreen(GUIScreenType::TutorialLevel2);
  gui->RemoveGUIScreen(GUIScreenType::TutorialLevel3);
  GameManager* manager = GameManager::Instance();
  StartRoutine(manager->OnLevelWin());
  manager->Progress.AdvanceLevel();
}

void BricksInputController::DumpFields(nlohmann::json& out) const {
  out["selected"] =
      selectedObject ? nlohmann::json(selectedObject->NumberOnSpawnBoard) : nlohmann::json(nullptr);
  out["enabled"] = inputActions && inputActions->Asset() && inputActions->Asset()->Enabled();
}

}  // namespace vt
