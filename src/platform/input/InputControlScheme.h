// A control scheme of the action map: a named binding group and the devices it asks for.
#pragma once

#include <string>
#include <vector>

namespace vt {

struct InputControlScheme {
  struct DeviceRequirement {
    std::string devicePath;  // "<Touchscreen>"
    bool isOptional = false;
    bool isOR = false;
  };

  std::string name;
  std::string bindingGroup;
  std::vector<DeviceRequirement> devices;
};

}  // namespace vt
