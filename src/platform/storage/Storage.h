// The persistent data folder and whole-file reads and writes in it (saves, preferences).
#pragma once

#include <cstddef>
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

  // Larger files are refused: no document or save of the game comes near it.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

  // The whole content of a regular file of at most kMaxFileBytes. A folder, a FIFO, a device, a larger
  // file or one that cannot be read gives none, and why says what it was ("it is a FIFO").
  static std::optional<std::string> ReadFile(const std::string& path, std::string* why = nullptr);
  // The same for a path taken as it stands (relative to the working directory), for files that are
  // not in the persistent folder: the game's documents, replays.
  static std::optional<std::string> ReadFileAt(const std::string& path, std::string* why = nullptr);
  // Writes a temporary file beside the target (<target>.tmp-XXXXXX), flushes it to disk, renames it
  // over the target and flushes the folder: the target holds either its old or its new content, never
  // a part. On failure the temporary file is removed, the result is false and why says which step
  // failed and the system's reason ("cannot create a temporary file (Read-only file system)"). A failed
  // flush of the folder after the rename is a failure too: the new content may not survive a power loss.
  static bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* why = nullptr);
  // Removes the temporary files a write of path left when the program was killed half-way: only
  // regular files named <target>.tmp-XXXXXX beside it. Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);
  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);  // true when the file is gone (also if it never was)
  static bool Rename(const std::string& from, const std::string& to);  // replaces to
};

}  // namespace vt
