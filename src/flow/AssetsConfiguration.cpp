// Themes, wall pieces, lids and the placement effect, and the current theme.
#include "flow/AssetsConfiguration.h"

#include "flow/Definitions.h"
#include "flow/GameManager.h"
#include "platform/resources/FieldReaderTemplates.h"

namespace vt {

// Picks the current theme and fills the configuration from its document. ReadFields comes first:
// it leaves at least one theme and a set template in each listed field, or throws at the first bad
// one. GetRepeatingTheme then only looks up Themes. Without a game manager it takes index 0, and
// the index is not wrapped, so with three themes an ActualTheme of 3 gives null.
const MaterialsPairSO* AssetsConfiguration::GetRepeatingTheme() const {
  GameManager* manager = GameManager::Instance();
  int index = manager ? manager->Progress.ActualTheme : 0;
  if (index < 0 || index >= static_cast<int>(Themes.size())) return nullptr;
  return Themes[index];
}

void AssetsConfiguration::ReadFields(FieldReader& fields) {
  fields.Require("LevelChange", LevelChange);
  if (LevelChange < 1) fields.Fail("LevelChange", "a number of levels per theme of at least 1");
  std::vector<std::string> names;
  fields.Require("Themes", names);
  if (names.empty()) fields.Fail("Themes", "a list of at least one theme (themes/<name>)");
  // Emptied so that a second read replaces the list instead of adding to it.
  Themes.clear();
  // The place passed on is that of the list entry, so an unknown third name is reported at
  // /Themes/2.
  for (size_t i = 0; i < names.size(); ++i)
    Themes.push_back(&Definitions::Theme(names[i], fields.File(), "/Themes/" + std::to_string(i)));

  // Each is required: the board, the win sequence and the placement rely on every one.
  const std::pair<const char*, TemplateRef*> templates[] = {{"ParticleOnPlace", &ParticleOnPlace},
                                                            {"Edge", &Edge},
                                                            {"Tile", &Tile},
                                                            {"Corner", &Corner},
                                                            {"Single", &Single},
                                                            {"EdgeX2", &EdgeX2},
                                                            {"Corner180", &Corner180},
                                                            {"Lid1X1", &Lid1X1},
                                                            {"Lid1X2", &Lid1X2},
                                                            {"Lid1X3", &Lid1X3},
                                                            {"Lid2X2", &Lid2X2},
                                                            {"Lid2X3", &Lid2X3},
                                                            {"Lid3X3", &Lid3X3}};
  // Each ref points at a member of this object, so Require fills the field itself, and the check
  // after it catches a field that is present but leaves the reference empty.
  for (auto [name, ref] : templates) {
    fields.Require(name, *ref);
    if (!*ref) fields.Fail(name, "a template reference {\"template\": \"name\"}");
  }
}

}  // namespace vt
