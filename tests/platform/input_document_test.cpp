// Reading the action-map document: the game's map as built, lookups, and broken documents refused with
// the place of the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "input_fixture.h"
#include "platform/core/DataError.h"
#include "platform/input/InputParameters.h"

namespace vt::test {
namespace {

using nlohmann::json;

TEST(InputDocument, GameMapIsBuiltAsAuthored) {
  // The document is already in memory; the file name given here is the one that errors from this
  // asset report.
  auto asset = InputActionAsset::FromJson(GameInputDocument(), "InputActions.json");
  EXPECT_EQ(asset->Name(), "InputActions");
  // ASSERT and not EXPECT, because the next statement indexes the list.
  ASSERT_EQ(asset->ActionMaps().size(), 1u);
  InputActionMap& map = asset->ActionMaps()[0];
  EXPECT_EQ(map.Name(), "Actions");
  EXPECT_EQ(map.Bindings().size(), 7u);
  // With a single map, the asset's own list has to match the map's.
  EXPECT_EQ(asset->Bindings().size(), 7u);
  std::vector<std::string> names;
  for (InputAction& a : map) names.push_back(a.Name());
  // Actions are listed in the order of the document, which is also how the editing helpers further
  // down address them.
  EXPECT_EQ(names, (std::vector<std::string>{"TouchPosition", "TouchHold", "TouchTap", "DEBUG"}));

  InputAction& position = *map.FindAction("TouchPosition", true);
  EXPECT_EQ(position.Type(), InputActionType::Value);
  EXPECT_EQ(position.ValueKind(), InputValueKind::Vector2);
  EXPECT_TRUE(position.InitialStateCheck());
  EXPECT_EQ(position.Bindings().size(), 2u);
  InputAction& tap = *map.FindAction("TouchTap", true);
  ASSERT_TRUE(tap.Tap().has_value());
  EXPECT_DOUBLE_EQ(tap.Tap()->Duration(), 0.1);
  // The press point is compared as a float and the duration above as a double.
  EXPECT_FLOAT_EQ(tap.Tap()->PressPoint(), 0.1f);
  EXPECT_EQ(tap.Bindings()[0].groups, "Flagging");
  EXPECT_EQ(map.FindAction("DEBUG")->Bindings()[0].path, "<Keyboard>/r");
  // A freshly read asset does nothing until it is enabled.
  for (InputAction* a : asset->Actions()) {
    EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_EQ(a->Phase(), InputActionPhase::Disabled);
    EXPECT_TRUE(asset->Contains(*a));
  }

  ASSERT_EQ(asset->ControlSchemes().size(), 1u);
  EXPECT_EQ(asset->ControlSchemes()[0].bindingGroup, "control");
  EXPECT_EQ(asset->FindControlSchemeIndex("control"), 0);
  // An unknown scheme gives -1, not an error.
  EXPECT_EQ(asset->FindControlSchemeIndex("gamepad"), -1);
  EXPECT_FALSE(asset->BindingMask().has_value());
  EXPECT_FALSE(asset->Devices().has_value());
}

TEST(InputDocument, LookupsByNameIdAndPath) {
  auto asset = InputActionAsset::FromJson(GameInputDocument(), "InputActions.json");
  InputAction* tap = asset->FindAction("TouchTap");
  ASSERT_NE(tap, nullptr);
  // Names are matched without regard to case, and the same action can be reached as map/action or
  // by its id, here in capitals. Each lookup must lead to the same object.
  EXPECT_EQ(asset->FindAction("touchtap"), tap);
  EXPECT_EQ(asset->FindAction("Actions/TouchTap"), tap);
  EXPECT_EQ(asset->FindAction("5E7A9C1B-3D5F-4A2C-8E0B-6F4D2C0A9E27"), tap);
  EXPECT_EQ(asset->FindActionMap("6a3f0c52-81d4-4f0e-9b7a-2d5c8e1f4a90"), &asset->ActionMaps()[0]);
  // An action with this name exists, but not in a map called "Other"; the map part is not ignored.
  EXPECT_EQ(asset->FindAction("Other/TouchTap"), nullptr);
  EXPECT_EQ(asset->FindAction("Jump"), nullptr);
  try {
    // With true a miss throws. The error carries the file name given at reading and points at the
    // list that was searched, so a failed lookup can be traced to the document.
    asset->ActionMaps()[0].FindAction("Jump", true);
    FAIL() << "no error for a missing action";
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), "InputActions.json");
    EXPECT_EQ(e.Place(), "/maps/0/actions");
  }
  EXPECT_THROW(asset->FindActionMap("Menu", true), DataError);
  EXPECT_THROW(asset->FindAction("Jump", true), DataError);

  InputAction* found = nullptr;
  // The return value is the binding's index within its own action, not within the map, and the
  // action itself comes back through the second argument.
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Flagging"), found), 0);
  EXPECT_EQ(found, tap);
  InputBinding byPath;
  // A mask can combine fields: here the path picks the touch binding, in spite of the different
  // case, and the action keeps the hold's bindings out of the search.
  byPath.path = "<touchscreen>/primaryTouch/press";
  byPath.action = "TouchTap";
  EXPECT_EQ(asset->FindBinding(byPath, found), 1);
  EXPECT_EQ(found, tap);
  // "control" is the scheme's group, but no binding carries it. On a miss the index is -1 and
  // found, which still pointed at the tap, is set to null.
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("control"), found), -1);
  EXPECT_EQ(found, nullptr);
}

// One fault each, made by editing the game's document.
struct BrokenCase {
  const char* what;
  std::function<void(json&)> edit;
  // A path into the document with slashes between its parts, counted from 0; empty text means the
  // document as a whole.
  const char* place;
};

// Both helpers return a reference into the document, so assigning to the result edits it. The
// indices must exist: bindings run from 0 to 6 and actions from 0 to 3.
json& Binding(json& d, int i) { return d["maps"][0]["bindings"][i]; }
json& Action(json& d, int i) { return d["maps"][0]["actions"][i]; }

// A few rows depend on the document's other content. For a repeated id or name the later entry is
// blamed, and "touchhold" clashes with action 1 because case is ignored. The misspelt field is
// added beside the correct one, so its name is the sole fault. "Tap" is valid on action 2 and
// refused on action 0, which yields a position and not a press.
const BrokenCase kBrokenCases[] = {
    {"root not an object", [](json& d) { d = json::array(); }, ""},
    {"unknown root field", [](json& d) { d["version"] = 1; }, "/version"},
    {"missing control schemes", [](json& d) { d.erase("controlSchemes"); }, "/controlSchemes"},
    {"maps not an array", [](json& d) { d["maps"] = json::object(); }, "/maps"},
    {"map id not a GUID", [](json& d) { d["maps"][0]["id"] = "6a3f0c52"; }, "/maps/0/id"},
    {"GUID with a stray letter", [](json& d) { Action(d, 1)["id"] = "a2c4e6f8-1b3d-4f5a-9c7e-0d2f4b6a8cZ5"; },
     "/maps/0/actions/1/id"},
    {"id used twice", [](json& d) { Binding(d, 4)["id"] = Binding(d, 0)["id"]; }, "/maps/0/bindings/4/id"},
    {"action name used twice", [](json& d) { Action(d, 3)["name"] = "touchhold"; }, "/maps/0/actions/3/name"},
    {"empty action name", [](json& d) { Action(d, 0)["name"] = ""; }, "/maps/0/actions/0/name"},
    {"unknown action type", [](json& d) { Action(d, 1)["type"] = "Toggle"; }, "/maps/0/actions/1/type"},
    {"unknown control type", [](json& d) { Action(d, 1)["expectedControlType"] = "Vector3"; },
     "/maps/0/actions/1/expectedControlType"},
    {"check flag not boolean", [](json& d) { Action(d, 0)["initialStateCheck"] = "yes"; },
     "/maps/0/actions/0/initialStateCheck"},
    {"misspelt action field", [](json& d) { Action(d, 2)["intractions"] = Action(d, 2)["interactions"]; },
     "/maps/0/actions/2/intractions"},
    {"interaction unclosed", [](json& d) { Action(d, 2)["interactions"] = "Tap(duration=0.1"; },
     "/maps/0/actions/2/interactions"},
    {"interaction number malformed", [](json& d) { Action(d, 2)["interactions"] = "Tap(duration=0.1s)"; },
     "/maps/0/actions/2/interactions"},
    {"interaction parameter unknown", [](json& d) { Action(d, 2)["interactions"] = "Tap(speed=1)"; },
     "/maps/0/actions/2/interactions"},
    {"interaction duration negative", [](json& d) { Action(d, 2)["interactions"] = "Tap(duration=-0.1)"; },
     "/maps/0/actions/2/interactions"},
    {"press point past full", [](json& d) { Action(d, 2)["interactions"] = "Tap(pressPoint=1.5)"; },
     "/maps/0/actions/2/interactions"},
    {"parameter without value", [](json& d) { Action(d, 2)["interactions"] = "Tap(duration)"; },
     "/maps/0/actions/2/interactions"},
    {"unknown interaction", [](json& d) { Action(d, 1)["interactions"] = "Hold(duration=1)"; },
     "/maps/0/actions/1/interactions"},
    {"two interactions", [](json& d) { Action(d, 2)["interactions"] = "Tap,Tap"; },
     "/maps/0/actions/2/interactions"},
    {"tap on a position", [](json& d) { Action(d, 0)["interactions"] = "Tap"; },
     "/maps/0/actions/0/interactions"},
    {"unknown processor", [](json& d) { Action(d, 1)["processors"] = "deadzone"; },
     "/maps/0/actions/1/processors"},
    {"processor for the other kind", [](json& d) { Action(d, 0)["processors"] = "scale(factor=2)"; },
     "/maps/0/actions/0/processors"},
    {"binding names unknown action", [](json& d) { Binding(d, 6)["action"] = "Debug2"; },
     "/maps/0/bindings/6/action"},
    {"unknown control path", [](json& d) { Binding(d, 4)["path"] = "<Mouse>/rightButton"; },
     "/maps/0/bindings/4/path"},
    {"unknown key", [](json& d) { Binding(d, 6)["path"] = "<Keyboard>/shiftt"; }, "/maps/0/bindings/6/path"},
    {"position bound to a button action", [](json& d) { Binding(d, 2)["path"] = "<Mouse>/position"; },
     "/maps/0/bindings/2/path"},
    {"button bound to a position action",
     [](json& d) { Binding(d, 1)["path"] = "<Touchscreen>/primaryTouch/press"; }, "/maps/0/bindings/1/path"},
    {"interaction on a binding", [](json& d) { Binding(d, 5)["interactions"] = "Tap(duration=0.1)"; },
     "/maps/0/bindings/5/interactions"},
    {"malformed binding interaction", [](json& d) { Binding(d, 5)["interactions"] = "Tap(("; },
     "/maps/0/bindings/5/interactions"},
    {"composite binding", [](json& d) { Binding(d, 0)["isComposite"] = true; },
     "/maps/0/bindings/0/isComposite"},
    {"groups not text", [](json& d) { Binding(d, 4)["groups"] = json::array({"Flagging"}); },
     "/maps/0/bindings/4/groups"},
    {"binding missing its path", [](json& d) { Binding(d, 3).erase("path"); }, "/maps/0/bindings/3/path"},
    {"scheme device path unknown",
     [](json& d) {
       // json::array makes this a list with one element; the inner braces, being pairs that begin
       // with text, become an object.
       d["controlSchemes"][0]["devices"] =
           json::array({{{"devicePath", "<Gamepad>"}, {"isOptional", false}, {"isOR", false}}});
     },
     "/controlSchemes/0/devices/0/devicePath"},
    {"scheme without binding group", [](json& d) { d["controlSchemes"][0].erase("bindingGroup"); },
     "/controlSchemes/0/bindingGroup"},
};

TEST(InputDocument, BrokenDocumentsNameThePlaceOfTheFault) {
  for (const BrokenCase& c : kBrokenCases) {
    // A fresh document for each row, so an edit cannot reach the next one.
    json document = GameInputDocument();
    c.edit(document);
    try {
      InputActionAsset::FromJson(document, "InputActions.json");
      // An accepted document is recorded as a failure and the loop goes on, so one run shows every
      // row that fails.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.Place(), c.place) << c.what << ": " << e.what();
      EXPECT_EQ(e.File(), "InputActions.json") << c.what;
      // The wording is left open; it is enough that the error says something about what was
      // expected.
      EXPECT_FALSE(e.Expected().empty()) << c.what;
    }
  }
}

TEST(InputDocument, TapDefaultsProcessorsAndLooseSpelling) {
  json document = GameInputDocument();
  // The edits come before the rig is built, because the rig reads the document when it is
  // constructed. A bare name without brackets takes the default duration and press point.
  Action(document, 2)["interactions"] = "tap";
  Action(document, 1)["interactions"] = " Tap ( duration = 0.3 ) ";
  Action(document, 0)["processors"] = "scaleVector2(x=0.5,y=2),invertVector2(invertX=false)";
  Binding(document, 6)["path"] = "<keyboard>/R";
  InputRig rig(false, document);
  EXPECT_DOUBLE_EQ(rig.Action("TouchTap").Tap()->Duration(), TapInteraction::kDefaultDuration);
  EXPECT_FLOAT_EQ(rig.Action("TouchTap").Tap()->PressPoint(), TapInteraction::kDefaultPressPoint);
  EXPECT_DOUBLE_EQ(rig.Action("TouchHold").Tap()->Duration(), 0.3);
  rig.asset->Enable();
  rig.Step([](InputState& s) {
    s.SetMousePosition({100, 10});
    s.SetKey("r", true);
  });
  // The processors run on (100, 10): scaling gives (50, 20). With invertX off, the inversion turns
  // only y round, which makes (50, -20).
  EXPECT_EQ(rig.Action("TouchPosition").ReadValue<Vec2>(), Vec2(50, -20));
  EXPECT_EQ(rig.Take(), (std::vector<std::string>{"DEBUG.started@1", "DEBUG.performed@1"}));
}

TEST(InputDocument, LoadFromFileReportsUnreadableAndBrokenFiles) {
  std::string path = ::testing::TempDir() + "/vantrel_input_actions.json";
  // The unnamed stream closes at the end of the statement, so the file is complete when it is
  // loaded on the next line.
  std::ofstream(path) << GameInputDocument().dump(2);
  auto asset = InputActionAsset::LoadFromFile(path);
  EXPECT_EQ(asset->FileName(), path);
  EXPECT_NE(asset->FindAction("DEBUG"), nullptr);

  // Opening the file again empties it first. The text now stops in the middle of an object, and
  // the syntax error must arrive as a DataError and not as the JSON library's own exception.
  std::ofstream(path) << "{\"name\": \"InputActions\", ";
  EXPECT_THROW(InputActionAsset::LoadFromFile(path), DataError);
  // The path is reused after the file is gone, so the next load meets a missing file, which must
  // name the path it tried.
  std::remove(path.c_str());
  try {
    InputActionAsset::LoadFromFile(path);
    FAIL() << "a missing file was accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), path);
  }
}

TEST(InputParameters, ParsesListsAndRefusesBrokenText) {
  // Commas and semicolons both part the items, while a comma inside brackets parts the parameters
  // of one item. Spaces around an item are dropped.
  auto items = ParseInputNameAndParameters("Tap(duration=0.1,pressPoint=0.1), invert ;scale(factor=2)");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "Tap");
  ASSERT_EQ(items[0].parameters.size(), 2u);
  // Parameter values stay text at this stage; turning them into numbers is a step of its own,
  // tested below.
  EXPECT_EQ(items[0].Find("pressPoint")->value, "0.1");
  EXPECT_EQ(items[1].name, "invert");
  EXPECT_TRUE(items[1].parameters.empty());
  EXPECT_EQ(items[2].Find("factor")->value, "2");
  // Blank text means no items and is not an error, unlike the trailing comma in the list below,
  // after which an item is missing.
  EXPECT_TRUE(ParseInputNameAndParameters("  ").empty());
  // Unbalanced brackets, a parameter without a name or given twice, a name that begins with a
  // digit, a second bracket after the first and two words without a separator are all refused with
  // an exception.
  for (const char* bad : {"Tap(", "Tap)", "Tap(duration=0.1))", "Tap(=1)", "Tap(a=1,a=2)", "Tap,", "1Tap",
                          "Tap(a=1)(b=2)", "Tap x"}) {
    EXPECT_THROW(ParseInputNameAndParameters(bad), InputParameterError) << bad;
  }
  EXPECT_EQ(ParseInputNumber("0.1"), 0.1);
  EXPECT_EQ(ParseInputNumber("+2"), 2.0);
  // The whole text has to be a number: a valid beginning is not enough, and neither is "nan",
  // which would slip through later range checks because comparisons with it are false.
  EXPECT_FALSE(ParseInputNumber("0.1s").has_value());
  EXPECT_FALSE(ParseInputNumber("nan").has_value());
  EXPECT_EQ(ParseInputBool("TRUE"), true);
  // Case does not matter for the words, but digits are not taken as booleans.
  EXPECT_FALSE(ParseInputBool("1").has_value());
}

}  // namespace
}  // namespace vt::test
