// The interface configuration: reading and checking the catalogue, the cached accessor, template lookup.
#include "interface/GUIConfiguration.h"

#include "platform/resources/FieldReaderTemplates.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace vt {

GUIConfiguration* GUIConfiguration::instance() { return Cached(CacheOf<GUIConfiguration>()); }

void GUIConfiguration::instance(GUIConfiguration* configuration) {
  CacheOf<GUIConfiguration>() = Ref<GUIConfiguration>(configuration);
}

// kinds_ runs parallel to AllGUIScreens and is filled by ReadFields. AllGUIScreens is public and
// may be changed after the load, so the loop stops at the shorter of the two.
const Template* GUIConfiguration::GetGUIScreen(GUIScreenType guiScreenType) const {
  for (size_t i = 0; i < AllGUIScreens.size() && i < kinds_.size(); ++i)
    if (kinds_[i] == guiScreenType) return AllGUIScreens[i].tmpl;
  return nullptr;
}

// Looks at the root's own components first and recurses into the base template only if they do not
// settle the kind. A value authored on an instance therefore wins over the one in its base.
std::optional<GUIScreenType> GUIConfiguration::ScreenTypeOf(const Template& screen) {
  const ObjectEntry& root = screen.Root();
  bool hasScreen = false;
  for (const ComponentEntry& c : root.components) {
    if (c.type != "GUIScreen") continue;
    hasScreen = true;
    if (c.fields && c.fields->contains("GUIScreenType")) {
      const nlohmann::json& value = c.fields->at("GUIScreenType");
      if (value.is_number_integer()) return static_cast<GUIScreenType>(value.get<int32_t>());
      // A value of the wrong type ends the search; the base template is not consulted as a
      // substitute.
      if (!value.is_string()) return std::nullopt;
      GUIScreenType parsed = value.get<GUIScreenType>();
      // Unknown names map to the first member; refuse them.
      if (nlohmann::json(parsed) != value) return std::nullopt;
      return parsed;
    }
    // Only the first GUIScreen component counts. If it leaves the field out, the search goes on
    // below.
    break;
  }
  // An instance whose GUIScreen omits the field takes its base's answer: if the base says Example,
  // the result is Example, not the default used for roots that are no instance.
  if (root.IsInstance())  // the kind may come from the template the root is an instance of
    return ScreenTypeOf(screen.GetResources().GetTemplate(root.templateName, screen.File(), root.place));
  if (hasScreen) return GUIScreenType::Gameplay;  // the field's default, member 0
  return std::nullopt;
}

void GUIConfiguration::ReadFields(FieldReader& fields) {
  fields.Require("AllGUIScreens", AllGUIScreens);
  // Starting empty lets a repeated read rebuild the list, so that index i means the same screen in
  // both vectors.
  kinds_.clear();
  for (size_t i = 0; i < AllGUIScreens.size(); ++i) {
    std::string place = "AllGUIScreens/" + std::to_string(i);
    // This check has to come before the entry's template is dereferenced below.
    if (!AllGUIScreens[i]) fields.Fail(place, "a screen template {\"template\": \"screens/Name\"}");
    std::optional<GUIScreenType> kind = ScreenTypeOf(*AllGUIScreens[i].tmpl);
    if (!kind)
      fields.Fail(place, "a template whose root carries a GUIScreen with a known GUIScreenType (\"" +
                             AllGUIScreens[i]->Name() + "\" has none)");
    kinds_.push_back(*kind);
  }
  fields.Read("ForceSafeAreaForIphone", ForceSafeAreaForIphone);
  if (fields.Has("SafeAreaPadding")) {
    // The list is read into a temporary so its length is known before it is indexed: [10, 20, 30,
    // 40] gives left 10, right 20, top 30 and bottom 40. Without the key the padding stays as it
    // was.
    std::vector<int> padding;
    fields.Read("SafeAreaPadding", padding);
    if (padding.size() != 4) fields.Fail("SafeAreaPadding", "four integers [left, right, top, bottom]");
    SafeAreaPadding = {padding[0], padding[1], padding[2], padding[3]};
  }
  fields.Read("AdsEnabled", AdsEnabled);
  fields.Read("winPanelDelay", winPanelDelay);
  fields.Read("winPanelWithExplosivesDelay", winPanelWithExplosivesDelay);
  fields.Read("privacyPolicyURL", privacyPolicyURL);
  fields.Read("showScreenTime", showScreenTime);
  fields.Read("hideScreenTime", hideScreenTime);
  fields.Read("showPopupTime", showPopupTime);
  fields.Read("hidePopusTime", hidePopusTime);
}

}  // namespace vt
