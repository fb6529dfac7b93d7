// Reading and checking level, piece and theme documents, and the grids and brick templates they name.
#include "flow/Definitions.h"

#include "flow/ConfigurationStore.h"
#include "platform/core/DataError.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace vt {
namespace {

// Builds pieces, themes and levels from their documents on first request and gives out references
// to the stored objects after that. Piece, Theme and Level share one path: look in the
// ConfigurationStore, find the document, read and check its fields, refuse unknown ones, then
// store the result. Level calls Piece for its shapes, and both read their grids with ReadGrid,
// which asks ModelOfTemplate for the model of each brick. The requester's file and place are
// passed along so that a wrong name is reported where it was written, while faults inside a
// document are reported at that document.
Resources& CurrentResources(const std::string& file, const std::string& place) {
  if (!Resources::Exists()) throw DataError(file, place, "a data folder to read the game's documents from");
  return Resources::Current();
}

// The document of a definition; an unknown name is the requester's fault, told at its place.
const nlohmann::json& Document(Resources& resources, const std::string& name, const std::string& folder,
                               const std::string& what, const std::string& requesterFile,
                               const std::string& requesterPlace) {
  std::string relative = name + ".json";
  // The name must start with the folder and have something after the slash: for "pieces",
  // "pieces/Bar2" passes, while "pieces/" and "themes/Bar2" do not.
  bool inFolder = name.rfind(folder + "/", 0) == 0 && name.size() > folder.size() + 1;
  if (!inFolder || !resources.HasDocument(relative)) {
    // With no requester to point at, the error names the path where the document was expected.
    std::string file = requesterFile.empty() ? resources.Path(relative) : requesterFile;
    throw DataError(file, requesterPlace,
                    "the name of " + what + " document (" + folder + "/<name>, a file data/" + folder +
                        "/<name>.json); \"" + name + "\" refers to nothing");
  }
  const nlohmann::json& doc = resources.LoadJson(relative);
  if (!doc.is_object()) throw DataError(resources.Path(relative), "", what + " object");
  return doc;
}

// Call this only after each permitted field has been asked for with Has, Require or a Read call,
// since any field not yet asked for counts as unknown.
void RefuseUnknown(const FieldReader& fields, const std::string& what) {
  for (const std::string& unknown : fields.UnreadFields())
    fields.Fail(unknown, "a field of " + what + " (this one is unknown)");
}

}  // namespace

// Looks for the model on the root of the template, then on the template it is based on, and so on.
// The nearest one wins, so a derived brick can replace the model of its base.
BrickModel Definitions::ModelOfTemplate(const Template& brick, const std::string& file,
                                        const std::string& place) {
  // Kept only for the templates of the store's own data folder, which live as long as its contents.
  std::map<const Template*, BrickModel>* known = nullptr;
  // A template from another Resources is still resolved, but not remembered: the store is emptied
  // by the generation of the current Resources, so such a key could outlive its template.
  if (Resources::Exists() && &Resources::Current() == &brick.GetResources()) {
    known = &ConfigurationStore::Get().brickModels;
    if (auto it = known->find(&brick); it != known->end()) return it->second;
  }
  const Template* tmpl = &brick;
  // At most 16 templates are looked at, the brick itself and 15 bases, so templates based on each
  // other end in the error below instead of an endless loop.
  for (int depth = 0; tmpl && depth < 16; ++depth) {
    for (const ComponentEntry& c : tmpl->Root().components) {
      if (c.type != "Brick" || !c.fields) continue;
      auto model = c.fields->find("BrickModel");
      // A Brick component without a model is no error here; the search goes on to the base.
      if (model == c.fields->end()) continue;
      if (model->is_string()) {
        BrickModel parsed = model->get<BrickModel>();
        // An unknown name is converted to Red, the first entry of the table. Converting back
        // exposes it: "Teal" becomes Red, which gives "Red", and that differs from "Teal".
        if (nlohmann::json(parsed) == *model) {
          // Stored under the brick asked for, not the base that held the model, so the next lookup
          // skips the whole walk.
          if (known) known->emplace(&brick, parsed);
          return parsed;
        }
      }
      // The fault lies in the template that holds the value, so its file is named and not the
      // grid's.
      throw DataError(tmpl->File(), c.place + "/BrickModel",
                      "the name of a brick model (Red, Green, ..., Brick30)");
    }
    const std::string& base = tmpl->Root().templateName;
    tmpl = base.empty() ? nullptr : &tmpl->GetResources().GetTemplate(base, tmpl->File(), "/template");
  }
  throw DataError(file, place,
                  "a brick template whose root has a Brick component with a BrickModel; \"" + brick.Name() +
                      "\" has none");
}

// Checks the sides first, then the shape of the rows, then each cell, so the indexing below stays
// within the JSON arrays. With filledCells set, null cells are refused.
CellGrid Definitions::ReadGrid(const nlohmann::json& grid, const std::string& file, const std::string& place,
                               Resources& resources, bool filledCells) {
  if (!grid.is_object())
    throw DataError(file, place, "a grid {\"width\": W, \"height\": H, \"rows\": [[...], ...]}");
  FieldReader fields(grid, file, place, resources, nullptr);
  int width = 0, height = 0;
  fields.Require("width", width);
  fields.Require("height", height);
  if (width < 1 || width > CellGrid::kMaxSide) fields.Fail("width", "a side of 1 to 3 places");
  if (height < 1 || height > CellGrid::kMaxSide) fields.Fail("height", "a side of 1 to 3 places");
  // Asking here also marks "rows" as read. The rows are taken straight from the JSON further down,
  // and RefuseUnknown would otherwise reject the field.
  if (!fields.Has("rows")) fields.Fail("rows", "the rows of the grid, top row first");
  RefuseUnknown(fields, "a grid (width, height, rows)");

  const nlohmann::json& rows = grid["rows"];
  std::string rowsPlace = place + "/rows";
  // The count must match exactly; neither missing nor extra rows are tolerated, and the same holds
  // for the cells of a row.
  if (!rows.is_array() || static_cast<int>(rows.size()) != height)
    throw DataError(file, rowsPlace, "a list of " + std::to_string(height) + " rows (the height)");
  CellGrid out(width, height);
  for (int y = 0; y < height; ++y) {
    const nlohmann::json& row = rows[y];
    std::string rowPlace = rowsPlace + "/" + std::to_string(y);
    if (!row.is_array() || static_cast<int>(row.size()) != width)
      throw DataError(file, rowPlace, "a row of " + std::to_string(width) + " cells (the width)");
    for (int x = 0; x < width; ++x) {
      const nlohmann::json& cell = row[x];
      std::string cellPlace = rowPlace + "/" + std::to_string(x);
      if (cell.is_null()) {
        if (filledCells)
          throw DataError(file, cellPlace,
                          "a brick template (every cell of a winning pattern must be filled)");
        // The new grid starts with empty cells, so a null needs no write.
        continue;
      }
      if (!cell.is_string())
        throw DataError(file, cellPlace, "a brick template name such as \"bricks/Red\", or null");
      const Template& brick = resources.GetTemplate(cell.get<std::string>(), file, cellPlace);
      // The model is stored next to the template, so later comparisons need no search through the
      // template's components.
      out.SetCell(x, y, TemplateRef{&brick}, ModelOfTemplate(brick, file, cellPlace));
    }
  }
  return out;
}

const BrickSO& Definitions::Piece(const std::string& name, const std::string& requesterFile,
                                  const std::string& requesterPlace) {
  ConfigurationStore& store = ConfigurationStore::Get();
  // The map holds unique_ptrs, so the address of a piece stays the same while others are added.
  // Levels rely on this when they keep pointers to pieces.
  if (auto it = store.pieces.find(name); it != store.pieces.end()) return *it->second;
  Resources& resources = CurrentResources(requesterFile, requesterPlace);
  const nlohmann::json& doc = Document(resources, name, "pieces", "a piece", requesterFile, requesterPlace);
  std::string file = resources.Path(name + ".json");

  auto piece = std::make_unique<BrickSO>();
  piece->name = name;
  FieldReader fields(doc, file, "", resources, nullptr);
  fields.Read("Rotary", piece->Rotary);
  if (!fields.Has("Shape")) fields.Fail("Shape", "the piece's bricks as a grid");
  RefuseUnknown(fields, "a piece (Rotary, Shape)");
  // Holes are allowed in a piece, but the check after this refuses a grid with nothing but holes.
  piece->Shape = ReadGrid(doc["Shape"], file, "/Shape", resources, false);
  if (piece->Shape.FilledCount() == 0) fields.Fail("Shape", "a piece with at least one brick");
  // Has to follow the last use of doc and fields, which both refer to this document.
  resources.ReleaseDocument(name + ".json");  // all it says lives on in the piece
  return *store.pieces.emplace(name, std::move(piece)).first->second;
}

const MaterialsPairSO& Definitions::Theme(const std::string& name, const std::string& requesterFile,
                                          const std::string& requesterPlace) {
  ConfigurationStore& store = ConfigurationStore::Get();
  if (auto it = store.themes.find(name); it != store.themes.end()) return *it->second;
  Resources& resources = CurrentResources(requesterFile, requesterPlace);
  const nlohmann::json& doc = Document(resources, name, "themes", "a theme", requesterFile, requesterPlace);
  std::string file = resources.Path(name + ".json");

  auto theme = std::make_unique<MaterialsPairSO>();
  theme->name = name;
  FieldReader fields(doc, file, "", resources, nullptr);
  fields.Require("Material1", theme->Material1);
  fields.Require("Material2", theme->Material2);
  // Require covers a missing field; this covers one that is present but yields no material.
  if (!theme->Material1) fields.Fail("Material1", "the name of a material");
  if (!theme->Material2) fields.Fail("Material2", "the name of a material");
  fields.Read("Tray", theme->Tray);
  fields.Read("TraySlot", theme->TraySlot);
  fields.Read("Card", theme->Card);
  fields.Read("Highlight", theme->Highlight);
  fields.ReadColor("Accent", theme->Accent);
  fields.ReadColor("Text", theme->Text);
  fields.ReadColor("Background", theme->Background);
  RefuseUnknown(
      fields,
      "a theme (Material1, Material2; optional Tray, TraySlot, Card, Highlight, Accent, Text, Background)");
  // Reached only when all checks have passed, so a theme that throws is not stored and is read
  // again at the next request.
  return *store.themes.emplace(name, std::move(theme)).first->second;
}

const LevelSO& Definitions::Level(const std::string& name, const std::string& requesterFile,
                                  const std::string& requesterPlace) {
  ConfigurationStore& store = ConfigurationStore::Get();
  if (auto it = store.levels.find(name); it != store.levels.end()) return *it->second;
  Resources& resources = CurrentResources(requesterFile, requesterPlace);
  const nlohmann::json& doc = Document(resources, name, "levels", "a level", requesterFile, requesterPlace);
  std::string file = resources.Path(name + ".json");

  auto level = std::make_unique<LevelSO>();
  level->name = name;
  FieldReader fields(doc, file, "", resources, nullptr);
  fields.Require("ThreeStars", level->ThreeStars);
  fields.Require("TwoStars", level->TwoStars);
  if (level->ThreeStars < 0) fields.Fail("ThreeStars", "a move count of 0 or more");
  // Equal counts are allowed: ThreeStars 5 with TwoStars 5 passes, TwoStars 4 fails.
  if (level->TwoStars < level->ThreeStars) fields.Fail("TwoStars", "a move count of at least ThreeStars");

  std::vector<std::string> shapes;
  fields.Require("Shapes", shapes);
  if (shapes.empty() || static_cast<int>(shapes.size()) > LevelSO::SIZE)
    fields.Fail("Shapes", "1 to " + std::to_string(LevelSO::SIZE) + " pieces (found " +
                              std::to_string(shapes.size()) + ")");
  // Pieces are shared, so a name listed twice gives the same pointer twice. Pieces loaded here
  // stay in the store even if the level fails a later check.
  for (size_t i = 0; i < shapes.size(); ++i)
    level->Shapes.push_back(&Piece(shapes[i], file, "/Shapes/" + std::to_string(i)));

  if (!fields.Has("WinningPattern")) fields.Fail("WinningPattern", "the target pattern as a grid");
  // Passing true makes an empty cell in the target pattern an error; the placed bricks below may
  // have gaps.
  level->WinningPattern = ReadGrid(doc["WinningPattern"], file, "/WinningPattern", resources, true);
  const int w = level->WinningPattern.width(), h = level->WinningPattern.height();
  if (fields.Has("PlacedBricks")) {
    level->PlacedBricks = ReadGrid(doc["PlacedBricks"], file, "/PlacedBricks", resources, false);
    if (level->PlacedBricks.width() != w || level->PlacedBricks.height() != h)
      fields.Fail("PlacedBricks", "a grid of the winning pattern's size, " + std::to_string(w) + " x " +
                                      std::to_string(h) + " (found " +
                                      std::to_string(level->PlacedBricks.width()) + " x " +
                                      std::to_string(level->PlacedBricks.height()) + ")");
  } else {
    // A default CellGrid is 3 x 3, so a level with a 2 x 1 pattern needs this empty grid of its
    // own size for the two to line up cell by cell.
    level->PlacedBricks = CellGrid(w, h);
  }
  RefuseUnknown(fields, "a level (ThreeStars, TwoStars, Shapes, WinningPattern, PlacedBricks)");
  resources.ReleaseDocument(name + ".json");  // all it says lives on in the level
  return *store.levels.emplace(name, std::move(level)).first->second;
}

}  // namespace vt
