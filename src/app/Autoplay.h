// The built-in player of `--autoplay N`: wins levels through the ordinary input path only. Each frame
// (in the runtime's onBeforeInput hook) it reads the scene, plans with the solver from the board as it
// lies, and feeds the mouse: taps to turn a piece, a press held past the tap limit to lift it, a drag
// corrected by feedback until the piece's first brick lies over the target place, and the release.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/BoardModel.h"
#include "platform/math/Vector.h"
#include "platform/scene/Object.h"

namespace vt {

class BricksInputController;
class BricksParent;
class InputState;

class Autoplay {
 public:
  static constexpr double kLevelLimit = 120.0;  // game seconds one level may take before giving up

  // One won level: the level counter it was played at, its index in the level list, the placements
  // it took and the stars the win panel gave.
  struct Win {
    int number = 0;  // 1 for the first win of this run
    int counter = 0;
    int index = 0;
    int moves = 0;
    int stars = 0;
  };

  // levels: how many wins to play for; onWin is told each one as soon as its save is written.
  Autoplay(int levels, std::function<void(const Win&)> onWin);

  // Reads the scene and sets this frame's mouse position and button.
  void Feed(InputState& input, double gameTime);

  bool Done() const { return wins_ >= levels_; }
  bool Finished() const { return Done() || Stuck(); }
  bool Stuck() const { return !stuck_.empty(); }
  // Where and why the player gave up.
  const std::string& StuckReason() const { return stuck_; }
  int Wins() const { return wins_; }

 private:
  enum class Phase { WaitBoard, Plan, Turn, TapUp, TapGap, Press, Hold, Drag, Released, WaitWin };

  void NoteWin();
  void Step(double gameTime);
  bool BoardSettled();
  std::optional<model::Placement> NextPlacement();
  BricksParent* Piece() const;
  bool PieceReady(BricksParent& piece);
  void Give(Phase phase, double gameTime);
  void Fail(const std::string& why);
  Vec2 ScreenOf(Vec3 world) const;

  int levels_;
  std::function<void(const Win&)> onWin_;
  int wins_ = 0;
  std::string stuck_;

  Phase phase_ = Phase::WaitBoard;
  double phaseStart_ = 0;
  double levelStart_ = 0;
  int counter_ = -1;  // the level counter being played
  int moves_ = 0;     // MovesCount as last seen in this level
  int attempts_ = 0;  // presses or taps of the current step that did not take
  int settledFrames_ = 0;
  model::Placement move_;
  std::vector<model::Placement> plan_;    // the rest of a shortest solution of this level
  std::vector<model::Board> planBoards_;  // the board each of its placements starts from
  size_t step_ = 0;
  int movesBefore_ = 0;
  float turnBefore_ = 0;
  Vec3 lastPiece_{}, lastBoard_{};
  float lastScale_ = -1;
  Ref<BricksInputController> controller_;

  Vec2 pointer_{};
  bool button_ = false;
};

// "win 3: counter 2, level 2, moves 1, stars 3".
std::string Describe(const Autoplay::Win& win);

// After the run (the game has quit): the line saying where the player got stuck, if it did, and the
// saved record as JSON. Returns the exit status: 0 when every level asked for was won.
int FinishAutoplay(const Autoplay& autoplay, std::ostream& out, std::ostream& err);

}  // namespace vt
