// One binding of the action map as authored, also used as a mask that selects bindings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct InputBinding {
  std::string name;
  std::string id;            // GUID text
  std::string path;          // control path, "<Mouse>/leftButton"
  std::string interactions;  // empty in the game's map (interactions sit on the actions)
  std::string processors;
  std::string groups;  // ';'-separated group names, "Flagging"
  std::string action;  // name of the action it feeds
  bool isComposite = false;
  bool isPartOfComposite = false;

  // A mask that keeps the bindings carrying this group.
  static InputBinding MaskByGroup(std::string group);

  std::vector<std::string> GroupList() const;

  // Used as a mask: whether the binding agrees with every field set (non-empty) here. Names, paths and
  // ids compare without case; groups match when one of the mask's groups is among the binding's.
  bool Matches(const InputBinding& binding) const;
};

}  // namespace vt
