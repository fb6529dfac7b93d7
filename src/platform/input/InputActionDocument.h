// The action-map document read and checked into plain records, before any live action is built from it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputBinding.h"
#include "platform/input/InputControl.h"
#include "platform/input/InputControlScheme.h"
#include "platform/input/InputProcessor.h"
#include "platform/input/TapInteraction.h"

namespace vt {

enum class InputActionType { Value, Button, PassThrough };

struct InputActionRecord {
  std::string name;
  std::string type;  // as authored: "Value", "Button" or "PassThrough"
  std::string id;
  std::string expectedControlType;
  std::string processors;
  std::string interactions;
  bool initialStateCheck = false;

  // Resolved from the texts above.
  InputActionType actionType = InputActionType::Value;
  InputValueKind valueKind = InputValueKind::Float;
  std::optional<TapInteraction> tap;
  std::vector<InputProcessor> processorList;
};

struct InputBindingRecord {
  InputBinding binding;
  InputControl control;
  std::vector<InputProcessor> processorList;
  size_t actionIndex = 0;  // into the map's actions
};

struct InputActionMapRecord {
  std::string name;
  std::string id;
  std::vector<InputActionRecord> actions;
  std::vector<InputBindingRecord> bindings;
};

struct InputActionDocument {
  std::string fileName;
  std::string name;
  std::vector<InputActionMapRecord> maps;
  std::vector<InputControlScheme> controlSchemes;

  // Reads and checks the whole document; throws DataError naming the file, the JSON place
  // ("/maps/0/bindings/4/path") and what was expected there.
  static InputActionDocument FromJson(const nlohmann::json& document, const std::string& fileName);
};

// Whether text is a GUID in its 36-character form, "8-4-4-4-12" hexadecimal digits.
bool IsGuidText(const std::string& text);

}  // namespace vt
