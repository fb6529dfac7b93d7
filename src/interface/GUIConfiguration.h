// The interface configuration: the catalogue of screen templates and the interface's stored settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flow/Configuration.h"
#include "interface/GUIScreenType.h"
#include "platform/resources/FieldReader.h"

namespace vt {

class Template;

// Offsets of a rectangle's four sides, in pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

class GUIConfiguration : public Configuration {
  VT_CONFIGURATION(GUIConfiguration)
 public:
  // Screen templates searched by GetGUIScreen in list order; each root carries a GUIScreen.
  std::vector<TemplateRef> AllGUIScreens;
  // Stored settings; the game does not read them.
  bool ForceSafeAreaForIphone = false;
  RectOffset SafeAreaPadding;  // [left, right, top, bottom] in the document
  bool AdsEnabled = false;
  float winPanelDelay = 1.5f;
  float winPanelWithExplosivesDelay = 1.5f;
  std::string privacyPolicyURL = "https://vantrel.example/privacy";
  float showScreenTime = 0.7f;
  float hideScreenTime = 0.7f;
  float showPopupTime = 0.7f;
  float hidePopusTime = 0.7f;

  // The cached asset, loaded from "_Configuration" when none is cached; none when it is missing.
  static GUIConfiguration* instance();
  // Replaces the cache.
  static void instance(GUIConfiguration* configuration);

  // The first template of AllGUIScreens whose screen kind is guiScreenType, or none.
  const Template* GetGUIScreen(GUIScreenType guiScreenType) const;

  // The GUIScreenType authored on a template's root GUIScreen (following instance roots to their
  // template); none when the root has no GUIScreen.
  static std::optional<GUIScreenType> ScreenTypeOf(const Template& screen);

  void ReadFields(FieldReader& fields) override;

 private:
  std::vector<GUIScreenType> kinds_;  // the kind of each entry of AllGUIScreens, read at load
};

}  // namespace vt
