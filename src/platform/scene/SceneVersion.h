// A count of the changes to what the scenes show, for work done from a scene that is kept until it changes.
//
// Bumped by every change of a pose, of parenting or sibling order, of activity or enabling, by objects
// and components coming and going, and by the interface's setters (rectangles, texts, colours, sprites,
// fills, opacity). Equal counts mean nothing shown has changed in between; the interface's layout is
// done again only when the count moved. Every process's scenes share the one count.
#pragma once

#include <atomic>
#include <cstdint>

namespace vt {

class SceneVersion {
 public:
  static uint64_t Current() { return count_.load(std::memory_order_relaxed); }
  static void Bump() { count_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> count_{0};
};

}  // namespace vt
