// Bricks told apart without their colour: every brick model is drawn on the board, in the pattern and in
// the tray, with its symbol off and on; each picture is seen as a protanope, a deuteranope, a tritanope
// and in greyscale (Machado 2009, severity 1.0). The symbol must show in every vision, and within every
// shipped level two models must either differ clearly in the mean colour of their top faces
// (CIEDE2000 >= 10) or carry different symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "app/GameSession.h"
#include "app/Offscreen.h"
#include "app/run_program.h"
#include "flow/Encryptor.h"
#include "flow/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/math/ColorVision.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Renderer.h"

namespace vt::test {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kTutorialLevels = 3;

json ReadDoc(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

void WriteDoc(const fs::path& file, const json& doc) { std::ofstream(file) << doc.dump(2); }

// The symbol a brick template carries: its child "Symbol"'s mesh document names it; empty for none.
std::string SymbolOf(const std::string& brick) {
  const fs::path data = VANTREL_DATA_DIR;
  json doc = ReadDoc(data / "templates" / (brick + ".json"));
  for (const json& child : doc.value("children", json::array()))
    if (child.value("name", "") == "Symbol")
      for (const json& c : child.at("components"))
        if (c.value("type", "") == "MeshRenderer")
          return ReadDoc(data / "meshes" / (c.at("mesh").get<std::string>() + ".json")).value("symbol", "");
  return {};
}

// The brick templates a level document uses: pattern, bricks laid in advance, pieces.
std::set<std::string> BricksOfLevel(const std::string& level) {
  const fs::path data = VANTREL_DATA_DIR;
  std::set<std::string> out;
  auto grid = [&](const json& g) {
    for (const json& row : g.at("rows"))
      for (const json& cell : row)
        if (cell.is_string()) out.insert(cell.get<std::string>());
  };
  json doc = ReadDoc(data / (level + ".json"));
  grid(doc.at("WinningPattern"));
  if (doc.contains("PlacedBricks") && doc["PlacedBricks"].is_object()) grid(doc["PlacedBricks"]);
  for (const json& piece : doc.at("Shapes"))
    grid(ReadDoc(data / (piece.get<std::string>() + ".json")).at("Shape"));
  return out;
}

// Where a brick is drawn and what of it was measured.
enum class Where { Board, Pattern, Tray };
const char* WhereName(Where w) {
  return w == Where::Board ? "board" : w == Where::Pattern ? "pattern" : "tray";
}

struct Sample {
  std::string brick;
  Where where;
  std::vector<Vec3> off, on;  // the pixels of its top face without and with the symbol (sRGB)
};

// Pixels of a disc of the picture (top row first), centre and radius in pixels from the bottom-left.
std::vector<Vec3> Disc(const std::vector<uint8_t>& rgba, Vec2 centre, float radius) {
  std::vector<Vec3> out;
  int r = static_cast<int>(std::ceil(radius));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dy * dy > radius * radius) continue;
      int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(centre.y) + dy;
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
      out.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
    }
  return out;
}

Vec3 MeanSeen(const std::vector<Vec3>& pixels, Vision vision) {
  Vec3 sum;
  for (Vec3 p : pixels) sum += SimulateVision(p, vision);
  return pixels.empty() ? sum : sum / static_cast<float>(pixels.size());
}

// A copy of the data folder whose level list shows every brick model: each level lays nine models in
// the box, asks for the same nine in the pattern and holds them in three pieces of three in the tray.
class BrickSymbols : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(TempDir("symbols"));
    fs::copy(VANTREL_DATA_DIR, *dir_ / "data", fs::copy_options::recursive);
    std::vector<std::string> bricks;
    for (const auto& e : fs::directory_iterator(*dir_ / "data/templates/bricks"))
      bricks.push_back("bricks/" + e.path().stem().string());
    std::sort(bricks.begin(), bricks.end());
    models_ = new std::vector<std::string>(bricks);
    json list = ReadDoc(*dir_ / "data/_Configuration/LevelsConfiguration.json");
    list["AllLevels"] = json::array();
    list["LevelRepeatStartIndex"] = 0;
    for (size_t first = 0, n = 0; first < bricks.size(); first += 9, ++n) {
      json rows = json::array();
      json shapes = json::array();
      for (int r = 0; r < 3; ++r) {
        json row = json::array();
        for (int c = 0; c < 3; ++c) row.push_back(bricks[(first + r * 3 + c) % bricks.size()]);
        rows.push_back(row);
        std::string piece = "pieces/ZSymbols" + std::to_string(n) + "_" + std::to_string(r);
        WriteDoc(*dir_ / "data" / (piece + ".json"),
                 {{"Rotary", false}, {"Shape", {{"width", 3}, {"height", 1}, {"rows", {row}}}}});
        shapes.push_back(piece);
      }
      std::string level = "levels/ZSymbols" + std::to_string(n);
      json grid = {{"width", 3}, {"height", 3}, {"rows", rows}};
      WriteDoc(*dir_ / "data" / (level + ".json"), {{"ThreeStars", 3},
                                                    {"TwoStars", 4},
                                                    {"Shapes", shapes},
                                                    {"WinningPattern", grid},
                                                    {"PlacedBricks", grid}});
      list["AllLevels"].push_back(level);
    }
    // The first three levels of the list show the tutorials' hints over the board: played past them.
    const size_t shown = list["AllLevels"].size();
    for (int i = 0; i < kTutorialLevels; ++i)
      list["AllLevels"].insert(list["AllLevels"].begin(), list["AllLevels"][shown - 1]);
    WriteDoc(*dir_ / "data/_Configuration/LevelsConfiguration.json", list);
    samples_ = new std::vector<Sample>();
    for (size_t level = 0; level < shown; ++level) Draw(kTutorialLevels + static_cast<int>(level));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete models_;
    delete samples_;
  }

  // Plays showcase level `level` until the box is in, then draws it with the symbols off and on.
  static void Draw(int level) {
    fs::path save = *dir_ / ("save" + std::to_string(level));
    fs::create_directories(save);
    json record = {{"Level", level},   {"tutorialDone", true},   {"ActualTheme", 0},
                   {"musicOn", false}, {"sfxOn", false},         {"hapticOn", false},
                   {"appQuitTime", 0}, {"finishedTutorials", 3}, {"symbolsOn", true}};
    std::ofstream(save / "VantrelData") << Encryptor::EncryptBase64(record.dump());
    Options options;
    options.headless = true;
    options.saveDir = save.string();
    options.dataDir = (*dir_ / "data").string();
    std::string error;
    auto context = OffscreenContext::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(context) << error;
    GameSession session(options);
    auto renderer = Renderer::Create(Resources::Current(), &error);
    ASSERT_TRUE(renderer) << error;
    for (int i = 0; i < 150; ++i) session.Step();  // the level builds and the box comes in
    GameManager* manager = GameManager::CachedInstance();
    ASSERT_NE(manager, nullptr);
    std::vector<uint8_t> pictures[2];
    for (bool on : {false, true}) {
      manager->SetSymbolsOn(on);
      session.Step();
      context->BeginFrame();
      renderer->Draw(session.GetRuntime().GetScene(), kWidth, kHeight);
      pictures[on] = context->ReadFrame();
    }

    // VANTREL_SYMBOL_PICTURES=DIR keeps the pictures to look at.
    if (const char* keep = std::getenv("VANTREL_SYMBOL_PICTURES"))
      for (bool on : {false, true})
        WritePng(
            (fs::path(keep) / ("symbols" + std::to_string(level) + (on ? "-on" : "-off") + ".png")).string(),
            pictures[on], kWidth, kHeight);

    // Every brick: its top face's centre on screen and the radius of its flat middle, from the dump
    // (world positions; each object's local scale, multiplied down the path).
    json dump = session.Dump();
    std::map<std::string, float> scaleOf;
    for (const json& o : dump.at("objects")) {
      std::string path = o.at("path");
      size_t slash = path.rfind('/');
      float parent = slash == std::string::npos ? 1.0f : scaleOf[path.substr(0, slash)];
      scaleOf[path] = parent * o.at("scale")[0].get<float>();
    }
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const json& o : dump.at("objects")) {
      if (!o.contains("model") || !o.value("active", false)) continue;
      std::string path = o.at("path");
      Where where = path.rfind("Grid/", 0) == 0      ? Where::Board
                    : path.rfind("Pattern/", 0) == 0 ? Where::Pattern
                                                     : Where::Tray;
      float s = scaleOf[path];
      Vec3 centre{o["position"][0].get<float>(), o["position"][1].get<float>(),
                  o["position"][2].get<float>() - 0.25f * s};
      Vec3 screen = camera->WorldToScreenPoint(centre);
      float radius = (camera->WorldToScreenPoint(centre + Vec3{0.22f * s, 0, 0}) - screen).xy().Length();
      ASSERT_GT(radius, 2.5f) << path << " is drawn too small to measure";
      Sample sample{"bricks/" + o.at("model").get<std::string>(), where, {}, {}};
      sample.off = Disc(pictures[0], screen.xy(), radius);
      sample.on = Disc(pictures[1], screen.xy(), radius);
      samples_->push_back(std::move(sample));
    }
    session.Quit();
  }

  static inline fs::path* dir_ = nullptr;
  static inline std::vector<std::string>* models_ = nullptr;
  static inline std::vector<Sample>* samples_ = nullptr;
};

TEST_F(BrickSymbols, EveryModelShowsItsSymbolInEveryVision) {
  std::set<std::pair<std::string, Where>> seen;
  for (const Sample& s : *samples_) {
    seen.insert({s.brick, s.where});
    ASSERT_EQ(s.on.size(), s.off.size());
    for (Vision v : kAllVisions) {
      // Share of the face's middle whose colour the symbol changes visibly (CIEDE2000 above 4).
      size_t changed = 0;
      for (size_t i = 0; i < s.on.size(); ++i) changed += SeenDifference(s.on[i], s.off[i], v) > 4;
      EXPECT_GE(changed * 100, s.on.size() * 12)
          << s.brick << " in the " << WhereName(s.where) << ", " << VisionName(v)
          << " vision: the symbol covers " << changed << " of " << s.on.size() << " pixels visibly";
    }
  }
  for (const std::string& model : *models_)
    for (Where w : {Where::Board, Where::Pattern, Where::Tray})
      EXPECT_TRUE(seen.contains({model, w})) << model << " was not found in the " << WhereName(w);
}

TEST_F(BrickSymbols, ModelsOfEachShippedLevelDifferInColourOrSymbolInEveryVision) {
  // Mean colour of each model's top faces (symbols off), per place and vision.
  std::map<std::tuple<std::string, Where, Vision>, Vec3> mean;
  for (Where w : {Where::Board, Where::Pattern})
    for (Vision v : kAllVisions)
      for (const std::string& model : *models_) {
        std::vector<Vec3> pixels;
        for (const Sample& s : *samples_)
          if (s.brick == model && s.where == w) pixels.insert(pixels.end(), s.off.begin(), s.off.end());
        ASSERT_FALSE(pixels.empty()) << model << " not drawn in the " << WhereName(w);
        mean[{model, w, v}] = MeanSeen(pixels, v);
      }
  json list = ReadDoc(fs::path(VANTREL_DATA_DIR) / "_Configuration/LevelsConfiguration.json");
  ASSERT_GE(list.at("AllLevels").size(), 60u);
  std::set<std::string> levels;
  for (const json& l : list.at("AllLevels")) levels.insert(l.get<std::string>());
  int byColour = 0, bySymbol = 0;
  std::set<std::string> needed;
  for (const std::string& level : levels) {
    std::set<std::string> bricks = BricksOfLevel(level);
    for (auto a = bricks.begin(); a != bricks.end(); ++a)
      for (auto b = std::next(a); b != bricks.end(); ++b) {
        std::string close;
        for (Where w : {Where::Board, Where::Pattern})
          for (Vision v : kAllVisions) {
            float d = DeltaE2000(SrgbToLab(mean[{*a, w, v}]), SrgbToLab(mean[{*b, w, v}]));
            if (d < 10)
              close += std::string(close.empty() ? "" : ", ") + WhereName(w) + " " +
                       std::string(VisionName(v)) + " " + std::to_string(d).substr(0, 4);
          }
        if (close.empty()) {
          ++byColour;
          continue;
        }
        ++bySymbol;
        needed.insert(*a + " / " + *b + " (" + close + ")");
        std::string sa = SymbolOf(*a), sb = SymbolOf(*b);
        EXPECT_FALSE(sa.empty()) << *a << " carries no symbol";
        EXPECT_NE(sa, sb) << level << ": " << *a << " and " << *b << " look alike (" << close
                          << ") and share the symbol " << sa;
      }
  }
  std::cout << "pairs of a level apart by colour in every vision: " << byColour << "; told apart by their "
            << "symbols: " << bySymbol << " (" << needed.size() << " different pairs)\n";
  for (const std::string& pair : needed) std::cout << "  " << pair << '\n';
}

}  // namespace
}  // namespace vt::test
