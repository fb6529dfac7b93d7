// Counts of the changes to what the scenes show, for work done from a scene that is kept until it changes.
//
// Current() is bumped by every change of a pose, of parenting or sibling order, of activity or enabling, by
// objects and components coming and going, and by the interface's setters (rectangles, texts, colours,
// sprites, fills, opacity). Interface() is bumped by the same changes less those the interface does not
// show: the poses of what lies outside it (the 3D scene), and whatever changes inside a part of it that
// shows nothing (a fully transparent fade group or graphic), until that part shows again. Equal counts
// mean nothing shown has changed in between; the interface's layout is done again only when its count
// moved. Every process's scenes share the counts.
#pragma once

#include <atomic>
#include <cstdint>

namespace vt {

class SceneVersion {
 public:
  static uint64_t Current() { return count_.load(std::memory_order_relaxed); }
  static uint64_t Interface() { return interface_.load(std::memory_order_relaxed); }
  // A change the interface may show: both counts.
  static void Bump() {
    count_.fetch_add(1, std::memory_order_relaxed);
    interface_.fetch_add(1, std::memory_order_relaxed);
  }
  // A change the interface does not show.
  static void BumpOutsideInterface() { count_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> count_{0}, interface_{0};
};

}  // namespace vt
