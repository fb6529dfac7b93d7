// The record of the data folder contents that passed every start-up check, kept in the per-user cache:
// a start of the same program over the same bytes need not check every document again, and reads each
// one when the game first asks for it. The record is a cache only: when it is missing, damaged or cannot
// be written, every start checks everything.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

class CheckRecord {
 public:
  // At most this many contents are remembered (a level author switching between folders); the oldest
  // goes first.
  static constexpr size_t kMaxEntries = 8;

  // file empty: nothing is recorded. A program without a build identity records nothing either, since
  // another build may check differently.
  explicit CheckRecord(std::string file);

  bool Usable() const { return !file_.empty() && !program_.empty(); }
  bool Holds(uint64_t digest) const;
  // Best effort: a record that cannot be written only makes the next start check everything.
  void Add(uint64_t digest);

 private:
  std::string Entry(uint64_t digest) const;

  std::string file_;
  std::string program_;  // this program's build identity in hexadecimal
};

// $XDG_CACHE_HOME/vantrel/checked-data, else ~/.cache/vantrel/checked-data; empty when neither is known.
std::string CheckRecordFile();
// The GNU build identity of the object that holds this code, in hexadecimal; empty when it has none.
std::string ProgramBuildId();

}  // namespace vt
