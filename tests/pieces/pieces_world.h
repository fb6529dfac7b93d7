// A small play world for the pieces tests: the real engine, the shipped data and configuration, a scene
// with camera, board, win manager, tray with its spawner and the input controller, a level built in code,
// and a pointer (mouse or touch) fed frame by frame so the real action notifications drive the game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/WinManager.h"
#include "flow/BrickSO.h"
#include "flow/Configuration.h"
#include "flow/GameManager.h"
#include "flow/GameplayConfiguration.h"
#include "flow/LevelSO.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/events/EventBus.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "support/Uses.h"

namespace vt::piecestest {

enum class Pointer { Mouse, Touch };

// A shape or grid written as rows, top row first: '.' empty, 'R' red, 'G' green, 'B' blue, 'Y' yellow.
inline CellGrid Grid(Resources& res, const std::vector<std::string>& rows) {
  CellGrid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      char c = rows[y][x];
      if (c == '.') continue;
      const char* name = c == 'R' ? "Red" : c == 'G' ? "Green" : c == 'B' ? "Blue" : "Yellow";
      BrickModel model = c == 'R'   ? BrickModel::Red
                         : c == 'G' ? BrickModel::Green
                         : c == 'B' ? BrickModel::Blue
                                    : BrickModel::Yellow;
      grid.SetCell(x, y, TemplateRef{&res.GetTemplate(std::string("bricks/") + name)}, model);
    }
  }
  return grid;
}

class PiecesWorld {
 public:
  explicit PiecesWorld(Pointer pointer = Pointer::Mouse) : pointer_(pointer) {
    Configuration::UnloadAll();
    uses.Data(&resources);
    uses.Haptics(&haptics);
    Trace::ConnectEventsAndLog(EventBus::Global());
    saveDir_ =
        std::filesystem::temp_directory_path() / ("vantrel-pieces-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(reinterpret_cast<uintptr_t>(this)));
    Storage::SetPersistentDataPath(saveDir_.string());
    GameplayConfiguration::Instance();  // settles the configuration store on this data folder
    levels_ = std::make_unique<LevelsConfiguration>();
    LevelsConfiguration::Instance(levels_.get());
    BuildScene();
  }
  ~PiecesWorld() {
    rt_.reset();
    LevelsConfiguration::Instance(nullptr);
    uses.Haptics(nullptr);
    Trace::DisconnectEventsAndLog(EventBus::Global());
    Configuration::UnloadAll();
    uses.Data(nullptr);
    std::filesystem::remove_all(saveDir_);
  }

  // ---- The level.
  BrickSO& Shape(const std::vector<std::string>& rows, bool rotary) {
    auto so = std::make_unique<BrickSO>();
    so->Rotary = rotary;
    so->Shape = Grid(resources, rows);
    shapes_.push_back(std::move(so));
    return *shapes_.back();
  }
  // Builds the board and the pieces, lets them slide in, and unlocks input as entering play does.
  void Play(const std::vector<std::string>& pattern, const std::vector<std::string>& placed,
            const std::vector<const BrickSO*>& shapes) {
    level.WinningPattern = Grid(resources, pattern);
    level.PlacedBricks = Grid(resources, placed);
    level.Shapes = shapes;
    level.ThreeStars = 3;
    level.TwoStars = 5;
    levels_->AllLevels = {&level};
    levels_->LevelRepeatStartIndex = 0;
    GridController::Instance()->GenerateGrid(level);
    BricksSpawner::Instance()->LevelMaker(level);
    EventBus::Global().Broadcast(Message::LockInput, false);
    Seconds(GameplayConfiguration::Instance()->BoxEntersAndLeavingTime + 0.2f);
  }

  // ---- Frames.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt_->Step(1.0 / 60);
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60) + 1); }

  // ---- The pointer.
  Camera& Cam() { return *Camera::Main(); }
  void PointAt(Vec3 world) {
    Vec3 s = Cam().WorldToScreenPoint(world);
    screen_ = {s.x, s.y};
    Feed();
  }
  void Down() {
    held_ = true;
    Feed();
  }
  void Up() {
    held_ = false;
    Feed();
  }
  // A press long enough to lift (the tap gives up at 0.1 s).
  void LongPressOn(Vec3 world) {
    PointAt(world);
    Down();
    Step(8);
  }
  void TapOn(Vec3 world) {
    PointAt(world);
    Down();
    Step(2);
    Up();
    Step(1);
  }
  // Moves the held piece until its centre stands over world x, y (the finger is corrected a few times,
  // as a player would), then lets the lift and the smoothing settle.
  void DragHeldTo(BricksParent& piece, Vec2 centre) {
    Vec3 aim{centre.x, centre.y - 0.5f, 0};
    for (int round = 0; round < 5; ++round) {
      PointAt(aim);
      Step(15);
      Vec3 at = piece.Owner().GetTransform().Position();
      aim.x += centre.x - at.x;
      aim.y += centre.y - at.y;
    }
    Step(30);
  }
  void Release() {
    Up();
    Step(1);
  }

  // ---- Reads.
  BricksInputController& Controller() { return *controller_; }
  BricksParent* Piece(int slot) { return BricksSpawner::Instance()->PieceInSlot(slot); }
  Vec3 PiecePosition(int slot) { return Piece(slot)->Owner().GetTransform().Position(); }
  GridPlace& Place(int i, int j) { return *GridController::Instance()->Places[i][j]; }
  // World centre of board place [i, j] (the board at rest).
  Vec2 PlaceCentre(int i, int j) {
    Vec3 p = Place(i, j).Owner().GetTransform().Position();
    return {p.x, p.y};
  }
  int Moves() { return GameManager::Instance()->MovesCount; }
  Runtime& Rt() { return *rt_; }

  Resources resources{VANTREL_DATA_DIR};
  RecordingHaptics haptics;
  Trace::Capture trace;
  vt::test::Uses uses;
  LevelSO level;

 private:
  void BuildScene() {
    rt_ = std::make_unique<Runtime>();
    Scene& scene = rt_->GetScene();
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, -0.9f, -13.5f});
    camera->AddComponent<Camera>();

    GameObject* pattern = scene.CreateObject("Pattern");
    pattern->GetTransform().SetPosition({0, 4, -0.25f});
    GameObject* visuals = scene.CreateObject("PatternVisuals");
    GameObject* grid = scene.CreateObject("Grid");
    auto* gc = grid->AddComponent<GridController>();
    gc->patternParent = Ref<GameObject>(pattern);
    gc->patternParentVisuals = Ref<GameObject>(visuals);

    GameObject* tray = Instantiate(resources.GetTemplate("pieces/Tray"));
    tray->SetName("BottomElements");
    GameObject* win = scene.CreateObject("WinManager");
    auto* wm = win->AddComponent<WinManager>();
    wm->patternParent = Ref<GameObject>(pattern);
    wm->patternParentVisuals = Ref<GameObject>(visuals);
    wm->bottomElements = Ref<GameObject>(tray);

    // The game manager keeps the move counter; it stays disabled so it does not run levels of its own.
    GameObject* manager = scene.CreateObject("GameManager", nullptr, false);
    manager->AddComponent<GameManager>()->SetEnabled(false);
    scene.Awaken(*manager);

    controller_ = Ref<BricksInputController>(
        scene.CreateObject("BricksInputController")->AddComponent<BricksInputController>());
  }

  void Feed() {
    InputState& in = rt_->Input();
    if (pointer_ == Pointer::Mouse) {
      in.SetMousePosition(screen_);
      in.SetMouseButton(held_);
    } else {
      in.SetTouch(held_, screen_);
    }
  }

  Pointer pointer_;
  std::filesystem::path saveDir_;
  std::unique_ptr<LevelsConfiguration> levels_;
  std::vector<std::unique_ptr<BrickSO>> shapes_;
  std::unique_ptr<Runtime> rt_;
  Ref<BricksInputController> controller_;
  Vec2 screen_{270, 480};
  bool held_ = false;
};

}  // namespace vt::piecestest
