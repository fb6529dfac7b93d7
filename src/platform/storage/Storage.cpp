// Files in the persistent data folder, with writes that survive a crash or power loss half-way.
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vt {
namespace fs = std::filesystem;
namespace {
// Maps relative paths into one process-wide folder and does whole-file work there, reporting
// failure through return values. The folder is chosen on first need if nobody set it, so a caller
// wanting another one must set it before the first relative path is resolved. Writes go to a
// temporary file that is flushed, closed and then renamed over the target, in that order.
std::string g_persistent;

// write may take only part of the data, so the loop goes on from what is done. An interrupted call
// is retried, and a result of 0 counts as failure so that the loop cannot spin.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename lives in the folder's own data, which needs its own flush to last through a power loss.
// This is best effort: failures are not reported.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool Storage::SetPersistentDataPath(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Kept absolute, so a path built from it is not taken as relative to it a second time.
  fs::path absolute = fs::absolute(folder, ec);
  g_persistent = ec ? folder : absolute.lexically_normal().string();
  // Normalizing keeps a trailing slash, so "/data/x/" becomes "/data/x"; the size test leaves the
  // root "/" whole.
  if (g_persistent.size() > 1 && g_persistent.back() == '/') g_persistent.pop_back();
  return fs::is_directory(folder, ec);
}

std::string Storage::DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vantrel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/vantrel";
  return "vantrel-data";
}

std::string Storage::PersistentDataPath() {
  if (g_persistent.empty()) SetPersistentDataPath(DefaultPersistentDataPath());
  return g_persistent;
}

std::string Storage::Resolve(const std::string& path) {
  fs::path p(path);
  return p.is_absolute() ? path : (fs::path(PersistentDataPath()) / p).string();
}

std::optional<std::string> Storage::ReadFile(const std::string& path) {
  std::string full = Resolve(path);
  std::error_code ec;
  // Opening a folder as a stream can succeed, so anything but a regular file is turned away first.
  if (!fs::is_regular_file(full, ec)) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The check is on the input, not on buffer: an empty file marks buffer as failed, yet rightly
  // returns an empty text.
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& data) {
  fs::path target(Resolve(path));
  fs::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The temporary file shares the target's folder because a rename replaces in one step only
  // within one file system.
  std::string pattern = target.string() + ".tmp-XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, zero-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even after a failed
  // write.
  written = ::close(fd) == 0 && written;
  if (!written || std::rename(name.data(), target.c_str()) != 0) {
    std::remove(name.data());
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(Resolve(path), ec);
}

bool Storage::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(Resolve(path), ec);
  // Removing a missing file sets no error, so it counts as success.
  return !ec;
}

bool Storage::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(Resolve(from), Resolve(to), ec);
  if (!ec) SyncFolder(fs::path(Resolve(to)).parent_path());
  return !ec;
}

}  // namespace vt
