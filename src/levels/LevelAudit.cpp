// The data folder check: the game's loader over every document, the levels' edit-time rule, solutions.
#include "levels/LevelAudit.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "flow/Configuration.h"
#include "flow/Definitions.h"
#include "flow/LevelSO.h"
#include "flow/LevelsConfiguration.h"
#include "levels/BrickLooks.h"
#include "levels/DocumentLayout.h"
#include "model/LevelModel.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace vt::model {

// Runs a data folder's documents through the loader and gathers findings and one result per level.
// CheckAll handles oversized levels first, reopens the folder if it rewrote one, then loads
// configuration, pieces and themes, and last loads and solves the levels. CheckLevel takes one
// level along the same path without writing. Both start by clearing the earlier findings and
// results, and a refused document becomes a finding so that the run can go on. Measure replays a
// found solution from the start board to count its turns and its covering placements.
void Measure(const Level& level, const std::vector<Placement>& solution, int& turns, int& overwrites) {
  turns = overwrites = 0;
  Board board = level.start;
  for (const Placement& p : solution) {
    const PieceShape& shape = level.pieces.at(p.piece);
    turns += p.turns;
    Board next = Apply(board, shape, p);
    std::vector<PieceBrick> turned = shape.Turned(p.turns);
    // The test reads the board as it was before this placement, and a placement over two bricks
    // still counts once. The first turned brick is the anchor on [p.i, p.j]: bricks (0,0) and
    // (1,0) turned once become (0,0) and (0,1), so the second lies on [p.i, p.j + 1].
    bool covers = false;
    for (const PieceBrick& b : turned)
      covers |= board.At(p.i + b.x - turned.front().x, p.j + b.y - turned.front().y) != kEmpty;
    overwrites += covers;
    board = next;
  }
}

LevelAudit::LevelAudit(std::string dataFolder) : folder_(std::move(dataFolder)) { Open(); }

LevelAudit::~LevelAudit() {
  Configuration::UnloadAll();
  // Members are destroyed in reverse order of declaration, which would free resources_ before
  // using_; the reset ends the use while its Resources still exists.
  using_.reset();
}

// Also serves to reopen the folder. The old use has to end before resources_ is assigned, since
// the assignment destroys the Resources it refers to. CheckAll calls this before it stores any
// definition pointer in levels_.
void LevelAudit::Open() {
  Configuration::UnloadAll();
  using_.reset();
  resources_ = std::make_unique<Resources>(folder_);
  using_.emplace(*resources_);
}

int LevelAudit::ErrorCount() const {
  return static_cast<int>(std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) {
    return f.severity == Finding::Severity::Error;
  }));
}

void LevelAudit::Add(Finding::Severity severity, std::string where, std::string text) {
  findings_.push_back({severity, std::move(where), std::move(text)});
}

// Takes a name without its extension, such as "levels/L001".
std::string LevelAudit::FileOf(const std::string& name) const { return resources_->Path(name + ".json"); }

// The edit-time rule for every level document before the loader sees it (the loader refuses more than
// three pieces): the pieces are loaded, LevelSO::OnValidate logs and cuts, and with fix the document is
// written back. Only the level named only, when given. Returns whether a document was written.
bool LevelAudit::FixOversizedLevels(bool fix, const std::string& only) {
  bool written = false;
  for (const std::string& doc : resources_->ListDocuments("levels")) {
    std::string name = "levels/" + doc, file = FileOf(name);
    if (!only.empty() && name != only) continue;
    nlohmann::json json;
    try {
      json = resources_->LoadJson(name + ".json");
    } catch (const DataError&) {
      continue;  // told when the level is loaded
    }
    // A document without a Shapes array is passed over here and left to the loader.
    if (!json.is_object() || !json.contains("Shapes") || !json["Shapes"].is_array()) continue;
    const nlohmann::json& shapes = json["Shapes"];
    if (static_cast<int>(shapes.size()) <= LevelSO::SIZE) continue;

    // A bare level with just its name and pieces, built by hand because the loader would not
    // deliver one of this size.
    LevelSO level;
    level.name = name;
    try {
      for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i].is_string())
          throw DataError(file, "/Shapes/" + std::to_string(i), "the name of a piece");
        level.Shapes.push_back(
            &Definitions::Piece(shapes[i].get<std::string>(), file, "/Shapes/" + std::to_string(i)));
      }
    } catch (const DataError& e) {
      // A level with a piece that cannot be loaded is not rewritten, even with fix, as its list of
      // pieces is incomplete.
      Add(Finding::Severity::Error, file, e.what());
      continue;
    }
    {
      // OnValidate reports through the log, so the capture has to be in place before the call.
      LogCapture log;
      level.OnValidate();
      // With fix an error is lowered to a warning, since the document is about to be cut to size;
      // without fix it stays an error and makes the audit unsound. Lesser entries are warnings
      // either way.
      for (const LogCapture::Entry& entry : log.Entries())
        Add(fix || entry.level != LogLevel::Error ? Finding::Severity::Warning : Finding::Severity::Error,
            file,
            entry.text +
                (fix ? "" : " (" + std::to_string(shapes.size()) + " pieces; --fix keeps the first three)"));
    }
    if (!fix) continue;
    // Written back with its fields in the author's order.
    nlohmann::ordered_json ordered;
    {
      // The block closes the input before the same file is opened for truncation below. Parsing
      // with exceptions off gives a discarded value on failure.
      std::ifstream in(file);
      ordered = nlohmann::ordered_json::parse(in, nullptr, false);
    }
    // Falls back on the document already loaded; its fields then come sorted by key, as
    // nlohmann::json keeps them.
    if (ordered.is_discarded()) ordered = nlohmann::ordered_json::parse(json.dump());
    // Assigning to an existing key leaves it at its place among the fields. The names come from
    // level.Shapes as OnValidate left it, not from the longer list in the document.
    ordered["Shapes"] = nlohmann::ordered_json::array();
    for (const BrickSO* piece : level.Shapes) ordered["Shapes"].push_back(piece->name);
    std::ofstream out(file, std::ios::trunc);
    out << DocumentLayout(ordered);
    if (!out) {
      Add(Finding::Severity::Error, file, "cannot write the level back");
      continue;
    }
    Add(Finding::Severity::Note, file, "written back with its first three pieces");
    written = true;
  }
  return written;
}

void LevelAudit::CheckAll(bool fix) {
  findings_.clear();
  levels_.clear();
  // Stays -1 unless the level list loads, which the check for unlisted levels below relies on.
  repeatStart_ = -1;
  if (FixOversizedLevels(fix, {})) Open();  // the folder's documents changed: read them afresh

  // The game's start-up check of the configuration (it loads the levels and themes the list names).
  std::map<std::string, int> playIndex;
  std::vector<std::string> playOrder;
  try {
    Configuration::CheckAll();
  } catch (const DataError& e) {
    Add(Finding::Severity::Error, e.File(), e.what());
  }
  try {
    if (LevelsConfiguration* list = Configuration::Load<LevelsConfiguration>()) {
      repeatStart_ = list->LevelRepeatStartIndex;
      for (size_t i = 0; i < list->AllLevels.size(); ++i) {
        const std::string& name = list->AllLevels[i]->name;
        // A level listed twice keeps its first index and is solved once: the list A, B, A gives A
        // index 0, B index 1 and the order A, B.
        if (playIndex.emplace(name, static_cast<int>(i)).second) playOrder.push_back(name);
      }
    }
  } catch (const DataError&) {
    // already told by the start-up check
  }

  // Every document, listed or not, on its own (so every broken one is told, not only the first).
  for (const std::string& doc : resources_->ListDocuments("pieces")) {
    try {
      Definitions::Piece("pieces/" + doc);
    } catch (const DataError& e) {
      Add(Finding::Severity::Error, e.File(), e.what());
    }
  }
  for (const std::string& doc : resources_->ListDocuments("themes")) {
    try {
      Definitions::Theme("themes/" + doc);
    } catch (const DataError& e) {
      Add(Finding::Severity::Error, e.File(), e.what());
    }
  }
  std::vector<std::string> unlisted;
  for (const std::string& doc : resources_->ListDocuments("levels"))
    if (!playIndex.contains("levels/" + doc)) unlisted.push_back("levels/" + doc);
  // Without a loaded list every level would count as unlisted, and each would draw this warning.
  if (repeatStart_ >= 0)
    for (const std::string& name : unlisted)
      Add(Finding::Severity::Warning, FileOf(name),
          "not in the level list (LevelsConfiguration.AllLevels): never played");
  playOrder.insert(playOrder.end(), unlisted.begin(), unlisted.end());

  for (const std::string& name : playOrder) {
    LevelResult result;
    result.name = name;
    result.file = FileOf(name);
    if (auto it = playIndex.find(name); it != playIndex.end()) result.playIndex = it->second;
    try {
      result.definition = &Definitions::Level(name);
    } catch (const DataError& e) {
      Add(Finding::Severity::Error, e.File(), e.what());
    }
    // A refused level keeps its row in levels_; without a definition Solve returns at once.
    Solve(result);
    levels_.push_back(std::move(result));
  }
}

void LevelAudit::CheckLevel(const std::string& name) {
  findings_.clear();
  levels_.clear();
  FixOversizedLevels(false, name);
  LevelResult result;
  result.name = name;
  result.file = FileOf(name);
  // findings_ was cleared above, so any finding now comes from the size check. Loading the level
  // would report the same trouble again; it is skipped, and the result keeps a null definition.
  bool oversized = !findings_.empty();
  if (!oversized) {
    try {
      result.definition = &Definitions::Level(name);
    } catch (const DataError& e) {
      Add(Finding::Severity::Error, e.File(), e.what());
    }
  }
  Solve(result);
  levels_.push_back(std::move(result));
}

namespace {

// Two names read "a and b", three read "a, b and c".
std::string VisionList(const std::vector<Vision>& visions) {
  std::string out;
  for (size_t i = 0; i < visions.size(); ++i)
    out += (i == 0 ? "" : i + 1 == visions.size() ? " and " : ", ") + std::string(VisionName(visions[i]));
  return out;
}

std::string SymbolText(const std::string& symbol) {
  return symbol.empty() ? std::string("no symbol") : "the symbol \"" + symbol + "\"";
}

}  // namespace

// The models of a level must be told apart by everyone: by colour in every vision, or by their symbols.
void LevelAudit::CheckLooks(const LevelResult& result) {
  std::vector<BrickLook> looks;
  try {
    // One look that cannot be read ends the check for this level, before any pair is compared. The
    // definition must not be null here, which Solve has made sure of.
    for (const Template* brick : BricksOf(*result.definition)) looks.push_back(LookOf(*brick, *resources_));
  } catch (const DataError& e) {
    Add(Finding::Severity::Error, e.File(), e.what());
    return;
  }
  for (const LookAlike& pair : LookAlikes(looks)) {
    std::string both = pair.a.brick + " and " + pair.b.brick;
    // A pair that is close in colour and shares a symbol is an error, a shared symbol alone a
    // warning, close colours alone a note. Two bricks without a symbol count as sharing one, since
    // SameSymbol compares the empty strings as equal.
    if (!pair.visions.empty() && pair.SameSymbol())
      Add(Finding::Severity::Error, result.file,
          both + " look alike (CIEDE2000 below " + std::to_string(static_cast<int>(kClearDifference)) +
              " in " + VisionList(pair.visions) + " vision) and both carry " + SymbolText(pair.a.symbol) +
              ": give one of them another symbol");
    else if (pair.SameSymbol())
      Add(Finding::Severity::Warning, result.file,
          both + " both carry " + SymbolText(pair.a.symbol) +
              ": a player who reads the symbols alone cannot tell them apart");
    else
      Add(Finding::Severity::Note, result.file,
          both + " look alike in " + VisionList(pair.visions) + " vision; their symbols (" + pair.a.symbol +
              ", " + pair.b.symbol + ") tell them apart");
  }
}

// The edit-time check on a copy of the loaded level, then the rules a playable level keeps.
void LevelAudit::Solve(LevelResult& result) {
  if (!result.definition) return;
  const LevelSO& level = *result.definition;
  // OnValidate may cut the level it runs on, while the model and the star limits below must come
  // from the definition as loaded.
  LevelSO edited = level;
  {
    LogCapture log;
    edited.OnValidate();
    for (const LogCapture::Entry& entry : log.Entries())
      Add(entry.level == LogLevel::Error ? Finding::Severity::Error : Finding::Severity::Warning, result.file,
          entry.text);
  }
  CheckLooks(result);
  result.model = FromLevel(level);
  // LegalPlacements asks whether a piece's cells lie on the board, not whether they are free, so
  // the start board answers for every later board too.
  for (size_t p = 0; p < result.model.pieces.size(); ++p)
    if (LegalPlacements(result.model.start, result.model.pieces[p], static_cast<int>(p)).empty())
      Add(Finding::Severity::Warning, result.file,
          "piece " + std::to_string(p) + " (" + level.Shapes[p]->name + ") fits the box nowhere");
  // The qualifier is needed because the member Solve hides the free function of the same name.
  result.solution = model::Solve(result.model);
  if (!result.solution) {
    Add(Finding::Severity::Error, result.file,
        "unsolvable: no sequence of placements makes the box match the pattern");
    // The star limits are judged against the shortest length, which an unsolvable level does not
    // have; its turns and overwrites stay 0.
    return;
  }
  Measure(result.model, *result.solution, result.turns, result.overwrites);
  const int shortest = static_cast<int>(result.solution->size());
  if (shortest == 0)
    Add(Finding::Severity::Error, result.file, "the box matches the pattern before any placement");
  // With a shortest solution of 4, ThreeStars 3 is an error, while ThreeStars 4 with TwoStars 4 is
  // a warning. The second test runs when the first has passed, so a level gets at most one of the
  // two.
  if (level.ThreeStars < shortest)
    Add(Finding::Severity::Error, result.file,
        "ThreeStars " + std::to_string(level.ThreeStars) + " is below the shortest solution (" +
            std::to_string(shortest) + " placements): three stars cannot be earned");
  else if (level.TwoStars == level.ThreeStars)
    Add(Finding::Severity::Warning, result.file, "TwoStars equals ThreeStars: one mistake costs two stars");
}

}  // namespace vt::model
