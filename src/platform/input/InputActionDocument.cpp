// Reads and checks the action-map document into plain records; nothing live is built until all of it passes.
#include "platform/input/InputActionDocument.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/DataError.h"
#include "platform/core/LowerCase.h"

namespace vt {

namespace {

using nlohmann::json;

// Turns the parsed JSON into InputActionDocument records and stops at the first mismatch with a
// DataError that names file, place and expectation. Control runs from FromJson down through
// ReadMap, which calls ReadAction, ReadBinding and ReadActionBehaviour in that order, and then
// through ReadScheme. One Reader is handed to all of them by reference, since it holds the file
// name and the ids seen so far. Places are JSON pointers that grow by one array and index at each
// level down.
std::string PointerToken(std::string_view key) {
  std::string out;
  // Each source character is replaced once, so the '~' of a fresh "~1" is not escaped again: the
  // key "a/b~" gives "a~1b~0".
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

std::string Join(std::initializer_list<std::string_view> names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // It never returns, so callers carry on as if their check held; ReadBinding, for one, uses its
  // optional control right after it.
  [[noreturn]] void Fail(const std::string& place, const std::string& expected) const {
    throw DataError(file_, place, expected);
  }

  // Checks that j is an object holding exactly the given fields.
  void Fields(const json& j, const std::string& place, std::initializer_list<std::string_view> fields) const {
    if (!j.is_object()) Fail(place, "an object with the fields " + Join(fields));
    // Unknown keys are looked for before missing ones, so a misspelt field is reported under the
    // key the author wrote, not as the absence of the right one.
    for (const auto& [key, value] : j.items())
      if (std::find(fields.begin(), fields.end(), key) == fields.end())
        Fail(place + "/" + PointerToken(key),
             "no field \"" + key + "\" (the fields are " + Join(fields) + ")");
    for (std::string_view f : fields)
      if (!j.contains(f)) Fail(place + "/" + std::string(f), "a field \"" + std::string(f) + "\"");
  }

  // Like the other readers below, it relies on Fields having run for j: at() on a missing key
  // would throw the JSON library's own exception, without file or place.
  std::string Text(const json& j, const std::string& key, const std::string& place) const {
    const json& v = j.at(key);
    if (!v.is_string()) Fail(place + "/" + key, "a text");
    return v.get<std::string>();
  }

  std::string Name(const json& j, const std::string& key, const std::string& place) const {
    std::string text = Text(j, key, place);
    if (text.empty() || text.find('/') != std::string::npos)
      Fail(place + "/" + key, "a non-empty name without '/'");
    return text;
  }

  bool Flag(const json& j, const std::string& key, const std::string& place) const {
    const json& v = j.at(key);
    if (!v.is_boolean()) Fail(place + "/" + key, "true or false");
    return v.get<bool>();
  }

  // The result refers into the caller's document and is not a copy, so it must not outlive that
  // document.
  const json& Array(const json& j, const std::string& key, const std::string& place) const {
    const json& v = j.at(key);
    if (!v.is_array()) Fail(place + "/" + key, "an array");
    return v;
  }

  // A GUID not used anywhere else in the document.
  std::string Id(const json& j, const std::string& place) {
    std::string id = Text(j, "id", place);
    if (!IsGuidText(id)) Fail(place + "/id", "a GUID of 36 characters (8-4-4-4-12 hexadecimal digits)");
    // Ids are compared in lower case, so two that differ only in case clash, across maps, actions
    // and bindings alike. The returned text keeps the authored case.
    if (!ids_.insert(LowerCase(id)).second) Fail(place + "/id", "an id not used before in the document");
    return id;
  }

 private:
  std::string file_;
  std::set<std::string> ids_;
};

// Place("/maps/0", "bindings", 4) gives "/maps/0/bindings/4"; an empty base gives a place at the
// root, such as "/maps/0".
std::string Place(const std::string& base, std::string_view array, size_t index) {
  return base + "/" + std::string(array) + "/" + std::to_string(index);
}

InputActionRecord ReadAction(Reader& r, const json& j, const std::string& place) {
  r.Fields(j, place,
           {"name", "type", "id", "expectedControlType", "processors", "interactions", "initialStateCheck"});
  InputActionRecord a;
  a.name = r.Name(j, "name", place);
  a.type = r.Text(j, "type", place);
  a.id = r.Id(j, place);
  a.expectedControlType = r.Text(j, "expectedControlType", place);
  a.processors = r.Text(j, "processors", place);
  a.interactions = r.Text(j, "interactions", place);
  a.initialStateCheck = r.Flag(j, "initialStateCheck", place);

  // The comparison is case-sensitive, unlike the name lookups: "button" is refused.
  if (a.type == "Value")
    a.actionType = InputActionType::Value;
  else if (a.type == "Button")
    a.actionType = InputActionType::Button;
  else if (a.type == "PassThrough")
    a.actionType = InputActionType::PassThrough;
  else
    r.Fail(place + "/type", "Value, Button or PassThrough");

  const std::string& ect = a.expectedControlType;
  // Button, Key, Axis and empty all leave valueKind at its default Float. For the empty text that
  // is only provisional, because ReadBinding may still change it.
  if (ect == "Vector2")
    a.valueKind = InputValueKind::Vector2;
  else if (ect != "" && ect != "Button" && ect != "Key" && ect != "Axis")
    r.Fail(place + "/expectedControlType", "Button, Key, Axis, Vector2 or empty");
  // This catches only a Vector2 that is spelled out; a Button action with an empty type is checked
  // in ReadBinding, once its first control is known.
  if (a.actionType == InputActionType::Button && a.valueKind == InputValueKind::Vector2)
    r.Fail(place + "/expectedControlType", "Button, Key, Axis or empty for a Button action");
  return a;
}

// Interactions and processors need the value kind, which an action without an expected control type takes
// from its first binding; so they are read once the bindings are known.
void ReadActionBehaviour(Reader& r, InputActionRecord& a, const std::string& place) {
  // A parameter error knows what is wrong with the text but not where the text stands, so it is
  // caught here and raised again with the place.
  try {
    a.processorList = InputProcessor::ParseList(a.processors, a.valueKind);
  } catch (const InputParameterError& e) {
    r.Fail(place + "/processors", e.what());
  }
  std::vector<InputNameAndParameters> interactions;
  try {
    interactions = ParseInputNameAndParameters(a.interactions);
    // The errors thrown in this block are caught just below and get the "/interactions" place in
    // the same way as parse errors do. With an empty list, tap stays unset.
    if (interactions.size() > 1) throw InputParameterError("at most one interaction");
    if (interactions.size() == 1) {
      if (LowerCase(interactions[0].name) != "tap")
        throw InputParameterError("the interaction Tap, not \"" + interactions[0].name + "\"");
      if (a.valueKind != InputValueKind::Float)
        throw InputParameterError("no interaction on a Vector2 action (Tap needs a button)");
      a.tap = TapInteraction::FromParameters(interactions[0]);
    }
  } catch (const InputParameterError& e) {
    r.Fail(place + "/interactions", e.what());
  }
}

// Takes the first match in document order and writes *index only on a hit. A name may be spelled
// like the id of another action; the earlier of the two then wins.
const InputActionRecord* FindActionRecord(const std::vector<InputActionRecord>& actions,
                                          const std::string& nameOrId, size_t* index) {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (LowerCase(actions[i].name) == LowerCase(nameOrId) ||
        LowerCase(actions[i].id) == LowerCase(nameOrId)) {
      *index = i;
      return &actions[i];
    }
  }
  return nullptr;
}

// Besides returning a record it may settle the valueKind of the action in map, so bindings have to
// be read in document order. kindSet runs parallel to map.actions.
InputBindingRecord ReadBinding(Reader& r, const json& j, const std::string& place, InputActionMapRecord& map,
                               std::vector<bool>& kindSet) {
  r.Fields(j, place,
           {"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite",
            "isPartOfComposite"});
  InputBinding b;
  b.name = r.Text(j, "name", place);
  b.id = r.Id(j, place);
  b.path = r.Text(j, "path", place);
  b.interactions = r.Text(j, "interactions", place);
  b.processors = r.Text(j, "processors", place);
  b.groups = r.Text(j, "groups", place);
  b.action = r.Text(j, "action", place);
  b.isComposite = r.Flag(j, "isComposite", place);
  b.isPartOfComposite = r.Flag(j, "isPartOfComposite", place);

  std::optional<InputControl> control = InputControl::FromPath(b.path);
  if (!control) r.Fail(place + "/path", std::string(InputControl::KnownPaths()) + ", not \"" + b.path + "\"");
  size_t actionIndex = 0;
  if (!FindActionRecord(map.actions, b.action, &actionIndex))
    r.Fail(place + "/action", "the name of an action of the map \"" + map.name + "\"");
  // The reference stays valid because ReadMap adds no actions once it has started on the bindings.
  InputActionRecord& action = map.actions[actionIndex];

  try {
    if (!ParseInputNameAndParameters(b.interactions).empty())
      throw InputParameterError("no interactions on a binding (put them on the action)");
  } catch (const InputParameterError& e) {
    r.Fail(place + "/interactions", e.what());
  }
  if (b.isComposite) r.Fail(place + "/isComposite", "false (composite bindings are not supported)");
  if (b.isPartOfComposite)
    r.Fail(place + "/isPartOfComposite", "false (composite bindings are not supported)");

  InputValueKind kind = control->ValueKind();
  const bool expectsAny = action.expectedControlType.empty();
  // The first binding decides the kind of an action without an expected type. kindSet is needed
  // because the default Float can't be told from a Float already decided. If the first control is
  // a 2-vector, the action becomes Vector2 and a later button control fails the comparison below.
  if (expectsAny && !kindSet[actionIndex]) {
    if (action.actionType == InputActionType::Button && kind == InputValueKind::Vector2)
      r.Fail(place + "/path", "a button control for the Button action \"" + action.name + "\"");
    action.valueKind = kind;
    kindSet[actionIndex] = true;
  }
  if (kind != action.valueKind)
    r.Fail(place + "/path",
           std::string(action.valueKind == InputValueKind::Vector2 ? "a 2-vector" : "a button") +
               " control for the action \"" + action.name + "\"");
  // Key actions share the Float kind with Button and Axis ones, so the kind comparison above can't
  // tell a key from another button; the control itself has to be asked.
  if (action.expectedControlType == "Key" && control->ControlKind() != InputControl::Kind::Key)
    r.Fail(place + "/path", "a keyboard key for the action \"" + action.name + "\", which expects a Key");

  InputBindingRecord record{b, *control, {}, actionIndex};
  try {
    // The control's kind equals the action's kind by now, so processors of the binding and of the
    // action are parsed for the same sort of value.
    record.processorList = InputProcessor::ParseList(b.processors, kind);
  } catch (const InputParameterError& e) {
    r.Fail(place + "/processors", e.what());
  }
  return record;
}

// All actions are read first, so a binding can find its action by name and store its index; the
// order of map.actions must not change afterwards.
InputActionMapRecord ReadMap(Reader& r, const json& j, const std::string& place) {
  r.Fields(j, place, {"name", "id", "actions", "bindings"});
  InputActionMapRecord map;
  map.name = r.Name(j, "name", place);
  map.id = r.Id(j, place);
  const json& actions = r.Array(j, "actions", place);
  std::set<std::string> names;
  for (size_t i = 0; i < actions.size(); ++i) {
    std::string at = Place(place, "actions", i);
    map.actions.push_back(ReadAction(r, actions[i], at));
    // Names are unique regardless of case because FindActionRecord ignores case; "Fire" and "fire"
    // could not be told apart there.
    if (!names.insert(LowerCase(map.actions.back().name)).second)
      r.Fail(at + "/name", "an action name not used before in the map");
  }
  std::vector<bool> kindSet(map.actions.size(), false);
  const json& bindings = r.Array(j, "bindings", place);
  for (size_t i = 0; i < bindings.size(); ++i)
    map.bindings.push_back(ReadBinding(r, bindings[i], Place(place, "bindings", i), map, kindSet));
  // Runs only after the last binding, when each valueKind is final: an untyped action first bound
  // to a 2-vector is Vector2 here, so a Tap on it is refused. An untyped action without bindings
  // stays Float.
  for (size_t i = 0; i < map.actions.size(); ++i)
    ReadActionBehaviour(r, map.actions[i], Place(place, "actions", i));
  return map;
}

InputControlScheme ReadScheme(Reader& r, const json& j, const std::string& place) {
  r.Fields(j, place, {"name", "bindingGroup", "devices"});
  InputControlScheme scheme;
  scheme.name = r.Name(j, "name", place);
  scheme.bindingGroup = r.Text(j, "bindingGroup", place);
  const json& devices = r.Array(j, "devices", place);
  for (size_t i = 0; i < devices.size(); ++i) {
    std::string at = Place(place, "devices", i);
    r.Fields(devices[i], at, {"devicePath", "isOptional", "isOR"});
    InputControlScheme::DeviceRequirement d;
    d.devicePath = r.Text(devices[i], "devicePath", at);
    // The size test comes first because front() on an empty string is undefined.
    if (d.devicePath.size() < 2 || d.devicePath.front() != '<' || !InputDeviceFromName(d.devicePath))
      r.Fail(at + "/devicePath", "<Mouse>, <Touchscreen> or <Keyboard>");
    d.isOptional = r.Flag(devices[i], "isOptional", at);
    d.isOR = r.Flag(devices[i], "isOR", at);
    scheme.devices.push_back(d);
  }
  return scheme;
}

}  // namespace

bool IsGuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The dashes follow from the 8-4-4-4-12 groups: 8, then 8+1+4 = 13, 18 and 23, which leaves 12
    // digits from 24 to 35.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

InputActionDocument InputActionDocument::FromJson(const nlohmann::json& document,
                                                  const std::string& fileName) {
  // A fresh Reader for each call means that ids have to be unique within one document only.
  Reader r(fileName);
  // The empty place stands for the document root, so a missing name is reported at "/name".
  r.Fields(document, "", {"name", "maps", "controlSchemes"});
  InputActionDocument doc;
  doc.fileName = fileName;
  doc.name = r.Name(document, "name", "");
  const json& maps = r.Array(document, "maps", "");
  std::set<std::string> mapNames;
  for (size_t i = 0; i < maps.size(); ++i) {
    doc.maps.push_back(ReadMap(r, maps[i], Place("", "maps", i)));
    // The map has been read in full by now, so an error inside it is reported before a clash of
    // its name.
    if (!mapNames.insert(LowerCase(doc.maps.back().name)).second)
      r.Fail(Place("", "maps", i) + "/name", "a map name not used before in the document");
  }
  const json& schemes = r.Array(document, "controlSchemes", "");
  std::set<std::string> schemeNames;
  for (size_t i = 0; i < schemes.size(); ++i) {
    doc.controlSchemes.push_back(ReadScheme(r, schemes[i], Place("", "controlSchemes", i)));
    if (!schemeNames.insert(LowerCase(doc.controlSchemes.back().name)).second)
      r.Fail(Place("", "controlSchemes", i) + "/name", "a control scheme name not used before");
  }
  return doc;
}

}  // namespace vt
