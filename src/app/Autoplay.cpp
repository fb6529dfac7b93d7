// The built-in player: reads the board and the pieces, plans with the solver, and moves the mouse.
#include "app/Autoplay.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "board/BoardSnapshot.h"
#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "flow/Encryptor.h"
#include "flow/GameManager.h"
#include "flow/LevelSO.h"
#include "flow/LevelsConfiguration.h"
#include "flow/PlayerProgressHelper.h"
#include "interface/WinUIController.h"
#include "model/LevelModel.h"
#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/services/Analytics.h"

namespace vt {
namespace {

constexpr double kHoldLimit = 1.0;  // a press that lifts nothing in this long is tried again
constexpr double kDragLimit = 4.0;  // a drag that cannot reach its place in this long is given up
constexpr float kAligned = 0.05f;   // how near the first brick must come to the place's centre
constexpr float kStill = 1e-4f;     // movement per frame below which a piece counts as at rest
// One budget for taps that do not turn, presses that do not lift and releases that do not place:
// the fifth failure gives up. A placement that counts, or a win, sets it back to 0.
constexpr int kMaxAttempts = 4;

// Length in the board's plane. Depth is left out, so a difference in z alone never counts as
// movement or misalignment.
float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

Autoplay::Autoplay(int levels, std::function<void(const Win&)> onWin)
    : levels_(levels), onWin_(std::move(onWin)) {}

// Without a main camera the answer is a default Vec2, not a failure.
Vec2 Autoplay::ScreenOf(Vec3 world) const {
  Camera* camera = Camera::Main();
  return camera ? camera->WorldToScreenPoint(world).xy() : Vec2{};
}

// The first reason stands and later calls change nothing, so the report names the original cause.
// The index is -1 while no level counter has been read or no level list exists.
void Autoplay::Fail(const std::string& why) {
  if (!stuck_.empty()) return;
  const LevelsConfiguration* list = LevelsConfiguration::Instance();
  int index = list && counter_ >= 0 ? list->RepeatingIndex(counter_) : -1;
  stuck_ = "stuck at level counter " + std::to_string(counter_) + " (level index " + std::to_string(index) +
           "), after " + std::to_string(moves_) + " placements: " + why;
  button_ = false;
}

// Step changes phase only through here, because Hold and Drag measure their time limits from
// phaseStart_.
void Autoplay::Give(Phase phase, double gameTime) {
  phase_ = phase;
  phaseStart_ = gameTime;
  settledFrames_ = 0;
}

// Called once a frame. NoteWin runs before Step, so a finished level is recorded before anything
// is planned on the next one, and Done is asked again because that win may end the run. The mouse
// is fed even when done or stuck, which leaves the button up.
void Autoplay::Feed(InputState& input, double gameTime) {
  if (!Done() && !Stuck()) {
    NoteWin();
    if (!Done()) Step(gameTime);
  }
  if (Done() || Stuck()) button_ = false;
  input.SetMousePosition(pointer_);
  input.SetMouseButton(button_);
}

// A win is complete once the level counter has moved on: the win routine advances it and saves in the
// same step, right before the next level starts.
void Autoplay::NoteWin() {
  GameManager* manager = GameManager::CachedInstance();
  if (!manager) return;
  const int counter = manager->Progress.Level;
  // The first counter seen is only the starting point: a save that begins at counter 7 is not a
  // win.
  if (counter_ < 0) {
    counter_ = counter;
    return;
  }
  // While the counter stands, the move count is copied every frame. At a win, moves_ therefore
  // still holds the finished level's count, whatever the manager's own count says by then.
  if (counter == counter_) {
    moves_ = manager->MovesCount;
    return;
  }
  Win win;
  win.number = ++wins_;
  win.counter = counter_;
  const LevelsConfiguration* list = LevelsConfiguration::Instance();
  // Taken from the old counter, as counter_ is moved on only after the win is reported.
  win.index = list ? list->RepeatingIndex(counter_) : -1;
  win.moves = moves_;
  const LevelSO* level = list && win.index >= 0 ? list->AllLevels[win.index] : nullptr;
  // Worked out from the level's thresholds first; a matching analytics report below replaces it.
  win.stars = level ? WinUIController::StarsFor(moves_, level->ThreeStars, level->TwoStars) : 0;
  if (auto* recorded = dynamic_cast<RecordingAnalytics*>(&Analytics::Current()))  // what the panel gave
    for (auto it = recorded->Reports().rbegin(); it != recorded->Reports().rend(); ++it)
      if (it->kind == RecordingAnalytics::Report::Kind::LevelFinished) {
        // The search runs from the newest report and stops at the first finished level either way,
        // so a report for another counter leaves the computed stars in place.
        if (it->level == std::to_string(counter_)) win.stars = static_cast<int>(it->score);
        break;
      }
  if (onWin_) onWin_(win);
  counter_ = counter;
  moves_ = 0;
  attempts_ = 0;
  // Clearing plan_ is enough to drop planBoards_ too, since NextPlacement reads it only at indices
  // below the plan's size.
  plan_.clear();
  step_ = 0;
  button_ = false;
  phase_ = Phase::WaitBoard;
  settledFrames_ = 0;
  // Restarts the time limit that Step checks for the whole level.
  levelStart_ = Runtime::Current().Time().Time();
}

// The level is in play and its board and tray have come to rest.
bool Autoplay::BoardSettled() {
  GameManager* manager = GameManager::CachedInstance();
  GridController* grid = GridController::CachedInstance();
  BricksSpawner* spawner = BricksSpawner::CachedInstance();
  if (!manager || !grid || !spawner || manager->GameState() != GameState::Gameplay || grid->Places.empty())
    return false;
  BricksParent* first = spawner->PieceInSlot(0);
  if (!first) return false;
  // The first piece stands for the whole tray. Both it and the board must stay still for two
  // frames in a row; one moving frame starts the count again.
  Vec3 board = grid->GetTransform().Position(), piece = first->GetTransform().Position();
  bool still = Flat(board - lastBoard_) < kStill && Flat(piece - lastPiece_) < kStill;
  lastBoard_ = board;
  lastPiece_ = piece;
  settledFrames_ = still ? settledFrames_ + 1 : 0;
  return settledFrames_ >= 2;
}

// The first placement of a shortest solution from the board as it lies; none when it already matches.
std::optional<model::Placement> Autoplay::NextPlacement() {
  const LevelsConfiguration* list = LevelsConfiguration::Instance();
  const LevelSO* level = list ? list->GetReapitingLevel() : nullptr;
  GridController* grid = GridController::CachedInstance();
  if (!level || !grid) {
    Fail("no level or board to read");
    return std::nullopt;
  }
  model::Level plan = model::FromLevel(*level);
  // Places is indexed by column, then row, so the outer size is the width. It is compared first,
  // before Places[0] is read.
  if (static_cast<int>(grid->Places.size()) != plan.start.width ||
      static_cast<int>(grid->Places[0].size()) != plan.start.height) {
    Fail("the board's size differs from the level's pattern");
    return std::nullopt;
  }
  // The level supplies the target and the pieces; the start is replaced by what lies on the board
  // now, so a plan can be made halfway through a level.
  plan.start = BoardSnapshot(*grid);
  // The plan made earlier holds as long as the board is the one it expects next.
  if (step_ < plan_.size() && planBoards_[step_] == plan.start) return plan_[step_++];
  auto solution = model::Solve(plan);
  if (!solution) {
    Fail("the solver finds no way from the board as it lies");
    return std::nullopt;
  }
  plan_ = *solution;
  // planBoards_[k] is the board just before plan_[k]. With three placements, step_ is 1 after the
  // first is handed out; if it landed, the board equals planBoards_[1] and plan_[1] follows
  // without solving. If it did not land, the boards differ and the solver runs again.
  planBoards_.clear();
  model::Board board = plan.start;
  for (const model::Placement& p : plan_) {
    planBoards_.push_back(board);
    board = model::Apply(board, plan.pieces[p.piece], p);
  }
  step_ = 0;
  // An empty plan means the board already matches. No failure is recorded, which is how Step tells
  // this from an error.
  if (plan_.empty()) return std::nullopt;
  return plan_[step_++];
}

// Looked up afresh by slot on each use rather than kept, so the phases notice when the slot has
// become empty.
BricksParent* Autoplay::Piece() const {
  BricksSpawner* spawner = BricksSpawner::CachedInstance();
  return spawner ? spawner->PieceInSlot(move_.piece) : nullptr;
}

// A piece waiting in its slot: grown to its size and not moving.
bool Autoplay::PieceReady(BricksParent& piece) {
  // A piece that has not begun to grow is motionless too, hence the least scale of 0.25. Each call
  // compares with the values stored by the one before, so it takes at least two frames to say yes.
  Transform& t = piece.GetTransform();
  Vec3 at = t.Position();
  float scale = t.LocalScale().x;
  bool still = Flat(at - lastPiece_) < kStill && std::abs(scale - lastScale_) < kStill && scale > 0.25f;
  lastPiece_ = at;
  lastScale_ = scale;
  return still;
}

void Autoplay::Step(double now) {
  // Checked in every phase, so it also ends a wait for a win that does not come.
  if (now - levelStart_ > kLevelLimit)
    return Fail("the level took longer than " + std::to_string(static_cast<int>(kLevelLimit)) + " s");
  switch (phase_) {
    case Phase::WaitBoard:
      button_ = false;
      if (BoardSettled()) {
        // Found again for each level; Hold and Drag test the reference before using it.
        controller_ = Ref<BricksInputController>(
            Runtime::Current().GetScene().FindObjectOfType<BricksInputController>());
        if (!controller_) return Fail("the scene has no input controller");
        Give(Phase::Plan, now);
      }
      return;

    case Phase::Plan: {
      std::optional<model::Placement> next = NextPlacement();
      // NextPlacement returns nothing both on failure and on a finished board, so failure has to
      // be ruled out first.
      if (Stuck()) return;
      if (!next) return Give(Phase::WaitWin, now);
      move_ = *next;
      // No ready piece has a scale near -1, so the first PieceReady call is bound to fail and a
      // stale position cannot pass for rest.
      lastScale_ = -1;
      return Give(Phase::Turn, now);
    }

    case Phase::Turn: {
      BricksParent* piece = Piece();
      if (!piece) return Fail("tray slot " + std::to_string(move_.piece) + " holds no piece");
      if (!PieceReady(*piece)) return;
      int turned = static_cast<int>(std::lround(piece->RotationEuler.z / 90)) % 4;
      // Quarter turns still needed, brought into 0 to 3. With z at 270 and a plan of 1, turned is
      // 3 and (1 - 3) % 4 is -2, which becomes 2. Only one tap is made per pass; the number is
      // worked out again when Turn comes round.
      int taps = ((move_.turns - turned) % 4 + 4) % 4;
      pointer_ = ScreenOf(piece->GetTransform().Position());
      if (taps == 0) return Give(Phase::Press, now);
      if (!piece->Rotary) return Fail("the plan turns a piece that does not turn");
      turnBefore_ = piece->RotationEuler.z;
      button_ = true;  // a tap: pressed now, released on the next frame
      return Give(Phase::TapUp, now);
    }

    // The release goes out on this frame, and TapGap reads the rotation a frame later, so the game
    // has had a step to react to it.
    case Phase::TapUp:
      button_ = false;
      return Give(Phase::TapGap, now);

    case Phase::TapGap: {
      BricksParent* piece = Piece();
      if (!piece) return Fail("the piece went away while it was being turned");
      // Any change in the angle counts as a turn; only a tap without effect uses up an attempt.
      if (piece->RotationEuler.z == turnBefore_ && ++attempts_ > kMaxAttempts)
        return Fail("taps on the piece in slot " + std::to_string(move_.piece) + " do not turn it");
      return Give(Phase::Turn, now);
    }

    case Phase::Press: {
      BricksParent* piece = Piece();
      if (!piece) return Fail("tray slot " + std::to_string(move_.piece) + " holds no piece");
      pointer_ = ScreenOf(piece->GetTransform().Position());
      button_ = true;
      return Give(Phase::Hold, now);
    }

    case Phase::Hold: {
      BricksParent* piece = Piece();
      if (controller_ && piece && controller_->SelectedObject() == piece) {
        // Gives Drag a position of this same piece to compare its first frame with.
        lastPiece_ = piece->GetTransform().Position();
        return Give(Phase::Drag, now);
      }
      // Too long without a lift: let go and start again from Turn, which waits for the piece to
      // rest and checks its rotation anew.
      if (now - phaseStart_ > kHoldLimit) {
        button_ = false;
        if (++attempts_ > kMaxAttempts)
          return Fail("pressing on the piece in slot " + std::to_string(move_.piece) + " does not lift it");
        lastScale_ = -1;
        return Give(Phase::Turn, now);
      }
      return;
    }

    case Phase::Drag: {
      BricksParent* piece = controller_ ? controller_->SelectedObject() : nullptr;
      GridController* grid = GridController::CachedInstance();
      if (!piece || piece->Bricks.empty() || !piece->Bricks[0] || !grid)
        return Fail("the lifted piece went away");
      GridPlace* place = grid->Places[move_.i][move_.j].get();
      if (!place) return Fail("the target place went away");
      Transform& t = piece->GetTransform();
      Vec3 at = t.Position();
      // The planned place is that of the piece's first brick, so the gap is measured from that
      // brick and not from the piece's own position.
      Vec3 error = place->GetTransform().Position() - piece->Bricks[0]->GetTransform().Position();
      error.z = 0;
      bool still = Flat(at - lastPiece_) < kStill * 10;
      lastPiece_ = at;
      if (now - phaseStart_ > kDragLimit)
        return Fail("the drag does not bring the piece over place [" + std::to_string(move_.i) + ", " +
                    std::to_string(move_.j) + "]");
      // Corrections wait until the piece has caught up with the pointer. Adding the gap again
      // while it still moves would count the same distance twice and overshoot.
      if (!still) return;
      if (Flat(error) >= kAligned) {
        // Move the pointer by the screen distance between where the brick is and where it should be.
        pointer_ = pointer_ + (ScreenOf(at + error) - ScreenOf(at));
        return;
      }
      if (t.LocalScale().x < 1.0f - 1e-5f)
        return;  // the lift has not ended: its bricks are not yet a unit apart
      // Noted before the button goes up, because a count exactly one higher is the sign that the
      // piece was placed.
      movesBefore_ = GameManager::Instance()->MovesCount;
      button_ = false;
      return Give(Phase::Released, now);
    }

    case Phase::Released:
      if (GameManager::Instance()->MovesCount == movesBefore_ + 1) {
        attempts_ = 0;
        return Give(Phase::Plan, now);
      }
      // Checked once, on the frame after the release. A miss goes back to Plan, which solves again
      // from the board as it lies.
      if (++attempts_ > kMaxAttempts) return Fail("releasing over the board does not place the piece");
      lastScale_ = -1;
      return Give(Phase::Plan, now);  // it flies home; Turn waits until it is at rest

    case Phase::WaitWin:
      button_ = false;
      return;  // NoteWin moves on when the counter advances
  }
}

// One line per win, such as: win 1: counter 0, level 0, moves 3, stars 3. The level is -1 when no
// level list was there.
std::string Describe(const Autoplay::Win& win) {
  return "win " + std::to_string(win.number) + ": counter " + std::to_string(win.counter) + ", level " +
         std::to_string(win.index) + ", moves " + std::to_string(win.moves) + ", stars " +
         std::to_string(win.stars);
}

// Returns the exit status: 0 only when the run is done and the save can be read. The save is
// printed even after a stuck run, to show how far it got.
int FinishAutoplay(const Autoplay& autoplay, std::ostream& out, std::ostream& err) {
  if (autoplay.Stuck())
    err << "vantrel: autoplay " << autoplay.StuckReason() << '\n';
  else if (!autoplay.Done())
    err << "vantrel: autoplay ran out of frames after " << autoplay.Wins() << " wins\n";
  std::ifstream in(PlayerProgressHelper::SaveFilePath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that did not open and one that decodes to nothing both end as empty text, and so share
  // one message.
  std::string json = in ? Encryptor::DecryptBase64(text.str()) : std::string();
  if (json.empty())
    err << "vantrel: no readable save at " << PlayerProgressHelper::SaveFilePath() << '\n';
  else
    out << "save: " << json << '\n';
  return autoplay.Done() && !json.empty() ? 0 : 1;
}

}  // namespace vt
