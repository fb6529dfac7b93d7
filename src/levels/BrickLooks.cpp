// Reading a brick's look from its template and comparing the looks of a level pairwise.
#include "levels/BrickLooks.h"

#include <map>
#include <nlohmann/json.hpp>

#include "flow/LevelSO.h"
#include "platform/resources/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace vt::model {
namespace {

// Gathers what tells bricks apart and finds pairs that are hard to tell apart. BricksOf lists the
// distinct brick templates a level uses, LookOf reads the colour and symbol of one template, and
// LookAlikes compares a list of such looks two by two. The work is done on template data, without
// creating any scene objects.
const ComponentEntry* Renderer(const ObjectEntry& object) {
  for (const ComponentEntry& c : object.components)
    if (c.type == "MeshRenderer") return &c;
  return nullptr;
}

void AddGrid(const CellGrid& grid, std::map<std::string, const Template*>& out) {
  // Empty cells are skipped, and emplace keeps the first template found under a name, so a brick
  // used many times is listed once.
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x)
      if (TemplateRef t = grid.cell(x, y)) out.emplace(t->Name(), t.tmpl);
}

}  // namespace

BrickLook LookOf(const Template& brick, Resources& resources) {
  BrickLook look;
  look.brick = brick.Name();
  if (const ComponentEntry* r = Renderer(brick.Root()); r && r->fields) {
    // A missing list becomes an empty array, which leaves the look's colour at its default. Of a
    // longer list, just the first material counts.
    const nlohmann::json& materials = r->fields->value("materials", nlohmann::json::array());
    if (materials.is_array() && !materials.empty() && materials[0].is_string())
      look.color = resources.GetMaterial(materials[0].get<std::string>(), brick.File(), r->place).color.xyz();
  }
  for (const ObjectEntry& child : brick.Root().children) {
    // A child without a name compares as an empty string and is passed over.
    if (child.name.value_or("") != "Symbol") continue;
    const ComponentEntry* r = Renderer(child);
    if (!r || !r->fields || !(*r->fields).contains("mesh") || !(*r->fields)["mesh"].is_string()) continue;
    const std::string mesh = (*r->fields)["mesh"].get<std::string>();
    const nlohmann::json& doc = resources.LoadJson("meshes/" + mesh + ".json");
    // The mesh file may name the symbol it draws, so two meshes can count as the same symbol;
    // without that entry the mesh name stands in. If several children qualify, the last one wins.
    look.symbol = doc.is_object() && doc.contains("symbol") && doc["symbol"].is_string()
                      ? doc["symbol"].get<std::string>()
                      : mesh;
  }
  return look;
}

// The map both removes duplicates and sorts by name, so the result does not depend on where in the
// level a brick appears. The pointers refer to the level's templates and are not owned by the
// caller.
std::vector<const Template*> BricksOf(const LevelSO& level) {
  std::map<std::string, const Template*> byName;
  AddGrid(level.WinningPattern, byName);
  AddGrid(level.PlacedBricks, byName);
  for (const BrickSO* piece : level.Shapes)
    if (piece) AddGrid(piece->Shape, byName);
  std::vector<const Template*> out;
  for (const auto& [name, t] : byName) out.push_back(t);
  return out;
}

std::vector<LookAlike> LookAlikes(const std::vector<BrickLook>& looks) {
  std::vector<LookAlike> out;
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      LookAlike pair{looks[i], looks[j], {}};
      // Each kind of vision is judged separately, so a pair can be clear in one and listed for
      // another.
      for (Vision v : kAllVisions)
        if (SeenDifference(pair.a.color, pair.b.color, v) < kClearDifference) pair.visions.push_back(v);
      // A shared symbol is enough to report a pair, even when its colours differ clearly in every
      // vision and the list is empty.
      if (!pair.visions.empty() || pair.SameSymbol()) out.push_back(std::move(pair));
    }
  return out;
}

}  // namespace vt::model
