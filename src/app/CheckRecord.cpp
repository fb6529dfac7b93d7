// The per-user record of checked data contents, one line each: "<program build id> <content digest>".
#include "app/CheckRecord.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

#include "app/GameSession.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

// Keeps a short text file of program and digest pairs and answers whether a pair is in it. Holds
// and Add both read the file anew and work on whole lines built by Entry, so nothing read is kept
// between calls. The build identity comes from the ELF notes of the loaded object that holds this
// code; on other platforms it is empty, so Holds answers false and Add does nothing.
bool IsHex(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The entries of the record as it stands; lines that are not entries (a damaged file) are dropped.
std::vector<std::string> ReadEntries(const std::string& file) {
  std::vector<std::string> entries;
  std::optional<std::string> text = Storage::ReadFileAt(file);
  if (!text) return entries;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    size_t space = line.find(' ');
    // IsHex refuses empty text and spaces, so a line with nothing after its space, or with a
    // second space, is dropped. Capitals are refused too, as both halves are written in lower
    // case.
    if (space != std::string::npos && IsHex(std::string_view(line).substr(0, space)) &&
        IsHex(std::string_view(line).substr(space + 1)))
      entries.push_back(line);
  }
  return entries;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether one of the loaded object's segments holds the address.
bool HoldsAddress(const dl_phdr_info& object, uintptr_t address) {
  for (int i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = object.dlpi_phdr[i];
    uintptr_t start = object.dlpi_addr + ph.p_vaddr;
    // The end is exclusive: a segment at 0x1000 of 0x200 bytes holds 0x11ff but not 0x1200.
    if (ph.p_type == PT_LOAD && address >= start && address < start + ph.p_memsz) return true;
  }
  return false;
}

// The GNU build identity among the ELF notes from at to end, in hexadecimal; empty when none is there.
std::string BuildIdAmong(const char* at, const char* end) {
  auto padded = [](size_t n) { return (n + 3) & ~size_t{3}; };
  // The padding after the last note can carry at past end and make the difference negative; the
  // signed cast keeps that from comparing as a huge size.
  while (end - at >= static_cast<ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
    const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
    const char* name = at + sizeof(ElfW(Nhdr));
    const char* desc = name + padded(note->n_namesz);
    if (desc + note->n_descsz > end) break;
    // The name size counts the terminating null, so four bytes are compared.
    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
        std::string_view(name, 4) == std::string_view("GNU", 4)) {
      static const char kDigits[] = "0123456789abcdef";
      std::string id;
      for (size_t b = 0; b < note->n_descsz; ++b) {
        unsigned char byte = static_cast<unsigned char>(desc[b]);
        id += kDigits[byte >> 4];
        id += kDigits[byte & 15];
      }
      return id;
    }
    at = desc + padded(note->n_descsz);
  }
  return {};
}
#endif

}  // namespace

CheckRecord::CheckRecord(std::string file) : file_(std::move(file)), program_(ProgramBuildId()) {}

std::string CheckRecord::Entry(uint64_t digest) const {
  char hex[17];
  // Padded to 16 digits, so 0x2a becomes 000000000000002a; the 17th byte takes the null.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return program_ + " " + hex;
}

bool CheckRecord::Holds(uint64_t digest) const {
  if (!Usable()) return false;
  const std::string entry = Entry(digest);
  for (const std::string& e : ReadEntries(file_))
    if (e == entry) return true;
  return false;
}

void CheckRecord::Add(uint64_t digest) {
  if (!Usable()) return;
  std::vector<std::string> entries = ReadEntries(file_);
  const std::string entry = Entry(digest);
  // Taking out an equal entry first means that adding a known digest moves it to the end, which
  // keeps the oldest at the front.
  std::erase(entries, entry);
  entries.push_back(entry);
  // With nine entries, end minus 8 is the second one, so just the first goes. Entries of other
  // builds count towards the limit too.
  if (entries.size() > kMaxEntries) entries.erase(entries.begin(), entries.end() - kMaxEntries);
  std::string text;
  for (const std::string& e : entries) text += e + "\n";
  // With an error_code, create_directories reports a failure there instead of throwing.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  Storage::WriteFileAtomic(file_, text);
}

std::string CheckRecordFile() {
  std::string cache = CacheDir();
  return cache.empty() ? cache : cache + "/checked-data";
}

std::string ProgramBuildId() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The object whose loaded segments hold this function: the program, or the library it is built into.
  struct Search {
    uintptr_t code;
    std::string id;
  } search{reinterpret_cast<uintptr_t>(&ProgramBuildId), {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        Search& s = *static_cast<Search*>(data);
        if (!HoldsAddress(*info, s.code)) return 0;
        for (int i = 0; i < info->dlpi_phnum && s.id.empty(); ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          const char* notes = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
          if (ph.p_type == PT_NOTE) s.id = BuildIdAmong(notes, notes + ph.p_memsz);
        }
        // Nonzero ends the walk: the object was found, with or without an identity.
        return 1;
      },
      &search);
  return search.id;
#else
  return {};
#endif
}

}  // namespace vt
