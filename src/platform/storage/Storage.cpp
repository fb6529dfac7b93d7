// Files in the persistent data folder, with writes that survive a crash or power loss half-way.
#include "platform/storage/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/runtime/EngineContext.h"

namespace vt {
namespace fs = std::filesystem;
namespace {
// Relative paths are resolved against one persistent folder held by the current engine context,
// set to a default when first needed. Reading goes through a single routine that takes regular
// files up to a size limit. Writing fills a temporary file beside the target, flushes it, renames
// it over the target and flushes the folder, so the target's name leads to either the old content
// or the new. RemoveStaleTemporaries clears what interrupted writes left behind. Failures are
// returned, with a reason where the caller passes a text for it.
struct PersistentFolder {
  std::string path;
};

std::string& Persistent() { return EngineContext::Current().Part<PersistentFolder>().path; }
constexpr const char* kTemporarySuffix = ".tmp-";  // mkstemp adds six letters or digits

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::string SystemReason(int error) { return std::strerror(error); }

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// One write may take fewer bytes than asked, so the loop goes on from where it stopped: if 4096 of
// 10000 are taken, the next call offers the remaining 5904.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, or the loop could spin without progress.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// 0 when the folder's entries are on disk, else the errno of the step that failed.
int SyncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which stands for the working directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The error is kept before close, which may change errno.
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (error == EINVAL || error == ENOTSUP) error = 0;  // a file system that cannot flush folders at all
  ::close(fd);
  return error;
}
}  // namespace

bool Storage::SetPersistentDataPath(const std::string& folder) {
  std::error_code ec;
  // An error here is not reported directly; the directory check at the end decides the result, and
  // the path is stored even when that is false.
  fs::create_directories(folder, ec);
  // Kept absolute, so a path built from it is not taken as relative to it a second time.
  fs::path absolute = fs::absolute(folder, ec);
  std::string& persistent = Persistent();
  persistent = ec ? folder : absolute.lexically_normal().string();
  // Drops the trailing slash that normalizing keeps: "/data/saves/" becomes "/data/saves", while
  // "/" stays.
  if (persistent.size() > 1 && persistent.back() == '/') persistent.pop_back();
  return fs::is_directory(folder, ec);
}

std::string Storage::DefaultPersistentDataPath() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vantrel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/vantrel";
  return "vantrel-data";
}

std::string Storage::PersistentDataPath() {
  if (Persistent().empty()) SetPersistentDataPath(DefaultPersistentDataPath());
  return Persistent();
}

std::string Storage::Resolve(const std::string& path) {
  fs::path p(path);
  return p.is_absolute() ? path : (fs::path(PersistentDataPath()) / p).string();
}

std::optional<std::string> Storage::ReadFile(const std::string& path, std::string* why) {
  return ReadFileAt(Resolve(path), why);
}

std::optional<std::string> Storage::ReadFileAt(const std::string& full, std::string* why) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Say(why, SystemReason(errno));
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> content;
  // The checks use the open descriptor, not the path, so they describe the very file that is read
  // even if the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    Say(why, SystemReason(errno));
  } else if (!S_ISREG(info.st_mode)) {
    Say(why, std::string("it is ") + KindOfFile(info.st_mode) + ", not a regular file");
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
    Say(why, "it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                 std::to_string(kMaxFileBytes >> 20) + " MiB a file may have");
  } else {
    // A byte more than fstat said: the read that meets the end of the file then fits without
    // growing the text (which would copy it whole).
    std::string data;
    // For a file of 100 bytes the text gets 101: the first read can fill 100, and the next still
    // has room to return 0 and end the loop.
    data.resize(static_cast<size_t>(info.st_size) + 1);
    size_t done = 0;
    bool failed = false;
    for (;;) {
      if (done == data.size()) {
        // The file may have grown since fstat: read on, up to one byte past the limit.
        if (data.size() > kMaxFileBytes) break;
        // Capped at one byte past the limit: filling that byte proves the file too large, while a
        // file of exactly the limit leaves it unused.
        data.resize(std::min(kMaxFileBytes + 1, data.size() + 4096));
      }
      ssize_t n = ::read(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        Say(why, SystemReason(errno));
        failed = true;
        break;
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    if (!failed && done > kMaxFileBytes) {
      Say(why, "it holds more than the " + std::to_string(kMaxFileBytes >> 20) + " MiB a file may have");
    } else if (!failed) {
      // Cuts off the spare room, also when the file shrank after fstat.
      data.resize(done);
      content = std::move(data);
    }
  }
  ::close(fd);
  return content;
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& data, std::string* why) {
  fs::path target(Resolve(path));
  fs::path folder = target.parent_path();
  std::error_code ec;
  // A failure here shows up below, when the temporary file cannot be created in the missing
  // folder.
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The temporary file sits in the target's own folder because rename replaces a file atomically
  // only within one file system.
  std::string pattern = target.string() + kTemporarySuffix + "XXXXXX";
  // mkstemp writes the chosen name back into its argument, so it needs a writable buffer ending in
  // a null; the rename and the cleanup then use that name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    Say(why, "cannot create a temporary file (" + SystemReason(errno) + ")");
    return false;
  }
  bool written = WriteAll(fd, data);
  if (!written) Say(why, "cannot write (" + SystemReason(errno == 0 ? EIO : errno) + ")");
  // Must come before the rename: otherwise the new name could reach the disk before its content,
  // and a power loss would leave a partial file in place of the old one.
  if (written && ::fsync(fd) != 0) {
    Say(why, "cannot flush to disk (" + SystemReason(errno) + ")");
    written = false;
  }
  // Closes in every case, and can itself report a late write error; checking written keeps the
  // first reason from being overwritten.
  if (::close(fd) != 0 && written) {
    Say(why, "cannot write (" + SystemReason(errno) + ")");
    written = false;
  }
  if (written && std::rename(name.data(), target.c_str()) != 0) {
    Say(why, "cannot replace the file (" + SystemReason(errno) + ")");
    written = false;
  }
  if (!written) {
    // Only the temporary file goes; the target still has its old content.
    std::remove(name.data());
    return false;
  }
  // The target is already replaced at this point, so false here means that the new content is in
  // place but may not outlast a power loss.
  if (int error = SyncFolder(folder); error != 0) {
    Say(why, "cannot flush the folder to disk (" + SystemReason(error) + ")");
    return false;
  }
  return true;
}

// Call it only while no write to the same path is under way, since that write's temporary file
// would match as well.
int Storage::RemoveStaleTemporaries(const std::string& path) {
  fs::path target(Resolve(path));
  fs::path folder = target.parent_path();
  const std::string prefix = target.filename().string() + kTemporarySuffix;
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Exactly six characters must follow the prefix: for prefs.json, "prefs.json.tmp-a1B2c3" fits
    // and "prefs.json.tmp-a1B2" does not.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool letters = std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                               [](unsigned char c) { return std::isalnum(c) != 0; });
    std::error_code kind;
    // is_regular_file follows links, so symbolic links need their own check to be left alone.
    if (!letters || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(Resolve(path), ec);
}

bool Storage::Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(Resolve(path), ec);
  // A file that was not there is no error, so removing it twice succeeds both times.
  return !ec;
}

bool Storage::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  // An existing file under the new name is replaced.
  fs::rename(Resolve(from), Resolve(to), ec);
  if (!ec) SyncFolder(fs::path(Resolve(to)).parent_path());  // a rename is best kept, even unflushed
  return !ec;
}

}  // namespace vt
