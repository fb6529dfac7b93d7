// Buttons wired in documents: calls on objects of the same template and on scene-wide components.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "resources_fixture.h"
#include "ui_fixture.h"

namespace vt::uitest {

// Notes each call in a shared journal as "<label>.<method>".
class CallProbe : public Component {
  VT_COMPONENT(CallProbe)
 public:
  // One journal serves all probes, whatever their type, so the order of calls across objects can
  // be compared. It outlives a single test, which is why SetUp clears it.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  std::string label = "probe";
  void ReadFields(FieldReader& f) override { f.Read("label", label); }
  void Ping() { Journal().push_back(label + ".Ping"); }
  void Pong() { Journal().push_back(label + ".Pong"); }
};

// The same notes from a component of another type, so a scene-wide lookup of CallProbe passes it by.
class SideProbe : public CallProbe {
  // Inherits the label field and both methods, but a wired call is registered per type, and only
  // Pong is registered for this one.
  VT_COMPONENT(SideProbe)
};

// The test's own components, registered as the program starts.
[[maybe_unused]] const bool registered = [] {
  ComponentRegistry::Instance().Register<CallProbe>();
  AuthoredCalls::Register<CallProbe, &CallProbe::Ping>("Ping");
  AuthoredCalls::Register<CallProbe, &CallProbe::Pong>("Pong");
  ComponentRegistry::Instance().Register<SideProbe>();
  AuthoredCalls::Register<SideProbe, &SideProbe::Pong>("Pong");
  return true;
}();

namespace {

struct ButtonCallsTest : UiTest {
  // The folder must be declared before res, which takes its path on construction.
  restest::TempFolder data;
  Resources res{data.Path()};
  std::vector<std::string> warnings;
  // The sink writes into warnings through this, so warnings is declared first and the destructor
  // removes the sink before the members go away.
  int sink = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  ~ButtonCallsTest() override { Log::RemoveSink(sink); }

  void SetUp() override {
    CallProbe::Journal().clear();
    data.Write("templates/panel.json", R"({"name": "Panel",
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Close", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
           {"type": "Image", "raycastTarget": true},
           {"type": "Button", "onClick": [{"scene": "CallProbe", "call": "Ping"},
                                          {"object": "Helper", "call": "Pong"}]}]},
        {"name": "Helper", "components": [{"type": "SideProbe", "label": "helper"}]}]})");
  }
  // The panel must still have its Close child, since the result of Find is dereferenced at once.
  Button* Close(GameObject* panel) {
    return panel->GetTransform().Find("Close")->Owner().GetComponent<Button>();
  }
};

TEST_F(ButtonCallsTest, AClickRunsTheWiredCallsInOrderBeforeTheListenersOfCode) {
  SetScreen(540, 960);
  scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
  GameObject* panel = Instantiate(res.GetTemplate("panel"));
  // The scene-wide receiver is looked up when the click comes, so it may appear after the panel.
  scene.CreateObject("Manager")->AddComponent<CallProbe>()->label = "manager";
  // Added after the panel was built, so the wired calls already stand ahead of it in the listener
  // order.
  Close(panel)->onClick.AddListener(static_cast<const void*>(this), "code",
                                    [] { CallProbe::Journal().push_back("code"); });
  // Close is stretched over the whole canvas, so the screen centre hits it.
  Tap({270, 480});
  EXPECT_EQ(CallProbe::Journal(), (std::vector<std::string>{"manager.Ping", "helper.Pong", "code"}));
}

TEST_F(ButtonCallsTest, MissingReceiversAreSkippedAndAMissingSceneReceiverIsReported) {
  GameObject* panel = Instantiate(res.GetTemplate("panel"));
  // Leaves the second wired call without its object, while the first never had a CallProbe in the
  // scene.
  scene.DestroyImmediate(&panel->GetTransform().Find("Helper")->Owner());
  // A click counts as taken even when none of its wired calls finds a receiver.
  EXPECT_TRUE(Close(panel)->Click());
  EXPECT_TRUE(CallProbe::Journal().empty());
  // Two calls were skipped but only one warning came: the lost Helper is passed over silently.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "No CallProbe in the scene to call Ping on");

  // An inactive component is no receiver either.
  GameObject* manager = scene.CreateObject("Manager");
  manager->AddComponent<CallProbe>()->label = "manager";
  manager->SetActive(false);
  Close(panel)->Click();
  EXPECT_TRUE(CallProbe::Journal().empty());
  manager->SetActive(true);
  Close(panel)->Click();
  // The same button finds the manager once it is active again, so a failed lookup is not
  // remembered. Helper is still gone and adds nothing.
  EXPECT_EQ(CallProbe::Journal(), (std::vector<std::string>{"manager.Ping"}));
}

TEST_F(ButtonCallsTest, AnInstanceOverrideReplacesTheWiredCalls) {
  data.Write("templates/button.json", R"({"name": "Button", "components": [
      {"type": "CallProbe", "label": "self"},
      {"type": "Button", "onClick": [{"object": ".", "call": "Ping"}]}]})");
  // The nested button is addressed by its name in the holder, whereas the inner template used "."
  // for its own object. Only the Button entry is overridden, so the probe keeps the label "self".
  data.Write("templates/holder.json", R"({"name": "Holder", "children": [
      {"template": "button", "name": "B",
       "components": [{"type": "Button", "onClick": [{"object": "B", "call": "Pong"}]}]}]})");
  GameObject* holder = Instantiate(res.GetTemplate("holder"));
  Button* button = holder->GetTransform().Find("B")->Owner().GetComponent<Button>();
  // The override's list takes the place of the inherited one. Were the two joined, there would be
  // two listeners and the click would also note self.Ping.
  EXPECT_EQ(button->onClick.ListenerCount(), 1);
  button->Click();
  EXPECT_EQ(CallProbe::Journal(), (std::vector<std::string>{"self.Pong"}));
}

}  // namespace
}  // namespace vt::uitest
