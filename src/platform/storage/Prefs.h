// Key-value preferences (whole numbers, floats, texts) kept in prefs.json in the persistent data folder.
#pragma once

#include <string>

namespace vt {

class Prefs {
 public:
  // Values are read from the file on first use (and again when the persistent folder changes). A
  // damaged file is kept aside as prefs.json.damaged and the store starts empty, with a warning.
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int fallback = 0);  // fallback also when key holds another kind
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float fallback = 0);  // whole numbers read as floats too
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& fallback = {});
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store (atomically); changes are kept in memory until then. False when it cannot be written.
  static bool Save();
  // Forgets the values in memory and reads the file again.
  static void Reload();

  static constexpr const char* kFileName = "prefs.json";
};

}  // namespace vt
