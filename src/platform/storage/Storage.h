// The persistent data folder and whole-file reads and writes in it (saves, preferences).
#pragma once

#include <optional>
#include <string>

namespace vt {

class Storage {
 public:
  // The folder is created when missing; false when it cannot be. A relative folder is taken from the
  // working directory and kept as an absolute path.
  static bool SetPersistentDataPath(const std::string& folder);
  // The folder set last, or the per-user one ($XDG_DATA_HOME/vantrel, else ~/.local/share/vantrel).
  static std::string PersistentDataPath();
  static std::string DefaultPersistentDataPath();

  // Paths are taken within the persistent folder unless absolute.
  static std::string Resolve(const std::string& path);

  static std::optional<std::string> ReadFile(const std::string& path);
  // Writes a temporary file beside the target, flushes it to disk, renames it over the target and
  // flushes the folder: the target holds either its old or its new content, never a part. On failure
  // the temporary file is removed, the target is left as it was, and the result is false.
  static bool WriteFileAtomic(const std::string& path, const std::string& data);
  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);  // true when the file is gone (also if it never was)
  static bool Rename(const std::string& from, const std::string& to);  // replaces to
};

}  // namespace vt
