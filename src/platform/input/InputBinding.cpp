// One binding of the action map as authored, also used as a mask that selects bindings.
#include "platform/input/InputBinding.h"

#include <algorithm>

#include "platform/core/LowerCase.h"

namespace vt {

// Splits group texts and compares bindings with a mask, which is itself a binding where empty
// fields mean "don't care".
InputBinding InputBinding::MaskByGroup(std::string group) {
  InputBinding mask;
  mask.groups = std::move(group);
  return mask;
}

std::vector<std::string> InputBinding::GroupList() const {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= groups.size()) {
    size_t end = groups.find(';', start);
    if (end == std::string::npos) end = groups.size();
    // Empty pieces are dropped: "A;;B" gives A and B, and an empty text gives no groups.
    if (end > start) out.push_back(groups.substr(start, end - start));
    // After the last piece, start becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return out;
}

bool InputBinding::Matches(const InputBinding& binding) const {
  if (!name.empty() && LowerCase(name) != LowerCase(binding.name)) return false;
  if (!id.empty() && LowerCase(id) != LowerCase(binding.id)) return false;
  if (!path.empty() && LowerCase(path) != LowerCase(binding.path)) return false;
  if (!action.empty() && LowerCase(action) != LowerCase(binding.action)) return false;
  // One shared group is enough. A mask of just ";" counts as set but names no group, so it matches
  // nothing.
  if (!groups.empty()) {
    std::vector<std::string> theirs = binding.GroupList();
    bool any = false;
    for (const std::string& g : GroupList())
      any = any || std::any_of(theirs.begin(), theirs.end(),
                               [&](const std::string& t) { return LowerCase(g) == LowerCase(t); });
    if (!any) return false;
  }
  return true;
}

}  // namespace vt
