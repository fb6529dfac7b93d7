// The shipped action map and its wrapper: the document as the game relies on it, lookups, callbacks, and
// mouse and touch reaching the same actions through the engine's frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "pieces/IActionsActions.h"
#include "pieces/InputActions.h"
#include "platform/core/DataError.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "support/Uses.h"

namespace vt {
namespace {

// Parses the file afresh on each call, so a test can edit its copy, as the renaming test does,
// without changing what another test reads. If the file can't be opened, parse throws on the empty
// stream and the test fails there.
nlohmann::json ShippedDocument() {
  std::ifstream in(std::string(VANTREL_DATA_DIR) + "/input/InputActions.json");
  return nlohmann::json::parse(in);
}

TEST(InputActionsDocument, HoldsTheFourActionsSevenBindingsAndTheScheme) {
  // ordered_json keeps keys in file order. Plain json sorts them, which would give
  // "controlSchemes", "maps", "name" here and make the key order checks below meaningless.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(
      std::ifstream(std::string(VANTREL_DATA_DIR) + "/input/InputActions.json"));
  std::vector<std::string> top;
  for (auto& [k, v] : doc.items()) top.push_back(k);
  EXPECT_EQ(top, (std::vector<std::string>{"name", "maps", "controlSchemes"}));
  EXPECT_EQ(doc["name"], "InputActions");
  // ASSERT and not EXPECT, because the following lines index element 0 and must not run on an
  // empty array. The other size checks before an indexed loop do the same job.
  ASSERT_EQ(doc["maps"].size(), 1u);
  const auto& map = doc["maps"][0];
  EXPECT_EQ(map["name"], "Actions");

  struct ActionRow {
    const char *name, *type, *control, *interactions;
    bool initial;
  };
  // Rows are matched to the document by index, so this table fixes the order of the actions as
  // well as their contents.
  const ActionRow actions[] = {{"TouchPosition", "Value", "Vector2", "", true},
                               {"TouchHold", "Button", "Button", "", false},
                               {"TouchTap", "Button", "Button", "Tap(duration=0.1,pressPoint=0.1)", false},
                               {"DEBUG", "Button", "Button", "", false}};
  ASSERT_EQ(map["actions"].size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& a = map["actions"][i];
    std::vector<std::string> keys;
    for (auto& [k, v] : a.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "type", "id", "expectedControlType", "processors",
                                              "interactions", "initialStateCheck"}));
    EXPECT_EQ(a["name"], actions[i].name);
    EXPECT_EQ(a["type"], actions[i].type);
    EXPECT_EQ(a["expectedControlType"], actions[i].control);
    EXPECT_EQ(a["processors"], "");
    EXPECT_EQ(a["interactions"], actions[i].interactions);
    EXPECT_EQ(a["initialStateCheck"], actions[i].initial);
  }

  struct BindingRow {
    const char *path, *groups, *action;
  };
  // The left button and the touch press each appear twice, once for TouchHold and once for
  // TouchTap. That is how a single press drives both actions, which the OnePress cases rely on.
  const BindingRow bindings[] = {{"<Mouse>/position", "", "TouchPosition"},
                                 {"<Touchscreen>/primaryTouch/position", "", "TouchPosition"},
                                 {"<Mouse>/leftButton", "", "TouchHold"},
                                 {"<Touchscreen>/primaryTouch/press", "", "TouchHold"},
                                 {"<Mouse>/leftButton", "Flagging", "TouchTap"},
                                 {"<Touchscreen>/primaryTouch/press", "", "TouchTap"},
                                 {"<Keyboard>/r", "", "DEBUG"}};
  ASSERT_EQ(map["bindings"].size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const auto& b = map["bindings"][i];
    std::vector<std::string> keys;
    for (auto& [k, v] : b.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "path", "interactions", "processors", "groups",
                                              "action", "isComposite", "isPartOfComposite"}));
    EXPECT_EQ(b["name"], "");
    EXPECT_EQ(b["path"], bindings[i].path);
    EXPECT_EQ(b["groups"], bindings[i].groups);
    EXPECT_EQ(b["action"], bindings[i].action);
    EXPECT_EQ(b["interactions"], "");
    EXPECT_EQ(b["processors"], "");
    EXPECT_EQ(b["isComposite"], false);
    EXPECT_EQ(b["isPartOfComposite"], false);
  }

  ASSERT_EQ(doc["controlSchemes"].size(), 1u);
  EXPECT_EQ(doc["controlSchemes"][0]["name"], "control");
  EXPECT_EQ(doc["controlSchemes"][0]["bindingGroup"], "control");
  EXPECT_TRUE(doc["controlSchemes"][0]["devices"].empty());

  // Every id is a GUID of its own.
  std::set<std::string> ids{map["id"].get<std::string>()};
  for (const auto& a : map["actions"]) ids.insert(a["id"].get<std::string>());
  for (const auto& b : map["bindings"]) ids.insert(b["id"].get<std::string>());
  // One map, four actions and seven bindings make 12. A set drops repeats, so two entries sharing
  // an id would leave 11.
  EXPECT_EQ(ids.size(), 12u);
  for (const std::string& id : ids) EXPECT_TRUE(IsGuidText(id)) << id;
}

TEST(InputActions, FindsTheMapItsActionsAndTheControlScheme) {
  InputActions input(ShippedDocument(), "InputActions.json");
  ActionsActions actions = input.Actions();
  EXPECT_EQ(actions.TouchPosition().Name(), "TouchPosition");
  EXPECT_EQ(actions.TouchHold().Name(), "TouchHold");
  EXPECT_EQ(actions.TouchTap().Name(), "TouchTap");
  EXPECT_EQ(actions.DEBUG().Name(), "DEBUG");
  // Compares addresses, not names: the view and the asset's own lookup must lead to the same map
  // object, or enabling through one would not show in the other.
  EXPECT_EQ(&actions.Get(), input.Asset()->FindActionMap("Actions"));
  EXPECT_EQ(input.controlScheme().name, "control");
  EXPECT_EQ(input.actions().size(), 4u);
  EXPECT_EQ(input.bindings().size(), 7u);
  EXPECT_TRUE(input.Contains(actions.DEBUG()));
  EXPECT_FALSE(input.bindingMask().has_value());
  // All actions start off; Enable and Disable switch the asset, the map view switches the map.
  EXPECT_FALSE(actions.enabled());
  input.Enable();
  EXPECT_TRUE(actions.enabled());
  EXPECT_TRUE(actions.TouchTap().Enabled());
  // The document has a single map, so switching it off through the view leaves the asset with
  // nothing enabled, and the asset then reports itself as off.
  actions.Disable();
  EXPECT_FALSE(input.Asset()->Enabled());
}

TEST(InputActions, RefusesADocumentWithoutOneOfTheFourActions) {
  for (const char* missing : {"TouchPosition", "TouchHold", "TouchTap", "DEBUG"}) {
    // A fresh document for each pass, so exactly one action is missing each time and the renames
    // do not add up.
    nlohmann::json doc = ShippedDocument();
    auto& map = doc["maps"][0];
    for (auto& a : map["actions"])
      if (a["name"] == missing) a["name"] = std::string(missing) + "Renamed";
    // The bindings are renamed along with their action. Otherwise they would name an action that
    // no longer exists, and the refusal could come from that instead of from the missing action.
    for (auto& b : map["bindings"])
      if (b["action"] == missing) b["action"] = std::string(missing) + "Renamed";
    EXPECT_THROW(InputActions(doc, "Broken.json"), DataError) << missing;
  }
  nlohmann::json doc = ShippedDocument();
  // All four actions are still present here; only the map that holds them has another name, and
  // that alone must be enough for a refusal.
  doc["maps"][0]["name"] = "Other";
  EXPECT_THROW(InputActions(doc, "Broken.json"), DataError);
}

TEST(InputActions, LoadsTheShippedDocumentFromTheDataFolder) {
  vt::test::Uses uses;
  Resources resources(VANTREL_DATA_DIR);
  // The InputActions below is built without a document, so the data folder has to be in place
  // before its constructor runs.
  uses.Data(&resources);
  InputActions input;
  EXPECT_EQ(input.Actions().TouchTap().Tap()->Duration(), 0.1);
  // Locals are destroyed in reverse order, so resources goes before uses. Clearing the pointer
  // first keeps uses from holding the address of a destroyed object.
  uses.Data(nullptr);
}

// A receiver that notes every call as "Method.phase".
class Receiver : public IActionsActions {
 public:
  std::vector<std::string> calls;
  void OnTouchPosition(const InputCallbackContext& c) override { Note("Position", c); }
  void OnTouchHold(const InputCallbackContext& c) override { Note("Hold", c); }
  void OnTouchTap(const InputCallbackContext& c) override { Note("Tap", c); }
  void OnDEBUG(const InputCallbackContext& c) override { Note("Debug", c); }

 private:
  void Note(const char* what, const InputCallbackContext& c) {
    // Indexed by the numeric value of the phase, so the names must stay in the order of
    // InputActionPhase. A new or moved phase there needs the same change here, or calls are
    // mislabelled or read past the array.
    static const char* phases[] = {"disabled", "waiting", "started", "performed", "cancelled"};
    calls.push_back(std::string(what) + "." + phases[static_cast<int>(c.Phase())]);
  }
};

// Steps the real engine frame by frame; input is fed between frames like a back end does.
struct Frames {
  // The tests create their Frames before their InputActions, so the runtime exists when the
  // actions are enabled and is destroyed after them.
  Runtime rt;
  void Step(int n = 1) {
    // The fixed step turns frame counts into exact times: 6 frames are 0.1 seconds, the limit of
    // the tap.
    for (int i = 0; i < n; ++i) rt.Step(1.0 / 60);
  }
};

TEST(InputActions, SetCallbacksAttachesOneReceiverToEveryPhaseAndReplacesIt) {
  Frames f;
  InputActions input(ShippedDocument(), "InputActions.json");
  input.Enable();
  Receiver first, second;
  input.Actions().SetCallbacks(&first);
  f.rt.Input().SetKey("r", true);
  f.Step();
  f.rt.Input().SetKey("r", false);
  f.Step();
  EXPECT_EQ(first.calls, (std::vector<std::string>{"Debug.started", "Debug.performed", "Debug.cancelled"}));

  // The first receiver is not removed by hand. Setting another one must detach it, or both would
  // note the next press.
  input.Actions().SetCallbacks(&second);
  first.calls.clear();
  f.rt.Input().SetKey("r", true);
  f.Step();
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"Debug.started", "Debug.performed"}));

  // Detaches while the key is still down, so the release that follows would add "Debug.cancelled"
  // if any callback were left.
  input.Actions().SetCallbacks(nullptr);
  second.calls.clear();
  f.rt.Input().SetKey("r", false);
  f.Step();
  EXPECT_TRUE(second.calls.empty());
}

// What one press of a pointer gives, for the mouse and for the touch alike.
struct PressCase {
  const char* name;
  bool touch;
  int heldFrames;  // frames between the press and the release
};

class OnePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(OnePress, DrivesHoldAndTapTogether) {
  const PressCase& c = GetParam();
  Frames f;
  InputActions input(ShippedDocument(), "InputActions.json");
  input.Enable();
  ActionsActions a = input.Actions();
  std::vector<std::string> log;
  // Neither a pressed hold (1) nor a released one (0) reads -1, so a callback that never ran
  // cannot pass for either.
  float holdAtTapCancel = -1;
  auto note = [&](InputCallbackList& list, std::string what) {
    // The text is captured by copy because the callback runs after note has returned; log is
    // captured by reference so that all callbacks write to one list, in the order they fire.
    list.Add([&log, what](const InputCallbackContext&) { log.push_back(what); });
  };
  note(a.TouchTap().performed, "tap");
  note(a.TouchTap().cancelled, "tap-cancelled");
  note(a.TouchHold().cancelled, "hold-cancelled");
  a.TouchTap().cancelled.Add(
      [&](const InputCallbackContext&) { holdAtTapCancel = a.TouchHold().ReadValue<float>(); });

  auto press = [&](bool down) {
    if (c.touch)
      f.rt.Input().SetTouch(down, {200, 300});
    else {
      // The mouse takes position and button in two calls where the touch takes both in one. Both
      // are fed before the next step, so the engine sees them in the same frame.
      f.rt.Input().SetMousePosition({200, 300});
      f.rt.Input().SetMouseButton(down);
    }
  };
  press(true);
  f.Step();
  EXPECT_EQ(a.TouchHold().ReadValue<float>(), 1.0f);
  EXPECT_EQ(a.TouchPosition().ReadValue<Vec2>(), Vec2(200, 300));
  // One frame has already run since the press, so heldFrames - 1 more complete the count. The
  // release is then seen in the frame after these.
  f.Step(c.heldFrames - 1);
  press(false);
  f.Step();
  // The tap allows 0.1 seconds, which is 6 frames. Held for 3 frames (0.05 s), it performs on
  // release, just before the hold ends. Held for 20 (0.33 s), it gives up while the button is
  // still down, and the hold ends later. At exactly 6, the limit and the release meet in one
  // frame, and the tap counts as cancelled.
  if (c.heldFrames < 6) {
    EXPECT_EQ(log, (std::vector<std::string>{"tap", "hold-cancelled"}));
  } else {
    EXPECT_EQ(log, (std::vector<std::string>{"tap-cancelled", "hold-cancelled"}));
    // The hold still reads pressed when the tap gives up, unless the release came in that very frame.
    EXPECT_EQ(holdAtTapCancel, c.heldFrames > 6 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(a.TouchHold().ReadValue<float>(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, OnePress,
                         ::testing::Values(PressCase{"MouseShort", false, 3},
                                           PressCase{"TouchShort", true, 3},
                                           PressCase{"MouseLong", false, 20},
                                           PressCase{"TouchLong", true, 20},
                                           PressCase{"MouseAtTheLimit", false, 6}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InputActions, DisposingUnregistersFromTheEngine) {
  Frames f;
  auto input = std::make_unique<InputActions>(ShippedDocument(), "InputActions.json");
  // Enabled and given a callback first, so the key press below would raise the count if disposing
  // left the asset registered.
  input->Enable();
  int calls = 0;
  input->Actions().DEBUG().performed.Add([&](const InputCallbackContext&) { ++calls; });
  input->Dispose();
  EXPECT_EQ(input->Asset(), nullptr);
  f.rt.Input().SetKey("r", true);
  f.Step();  // the engine must not update a disposed asset
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vt
