// Random picks from arrays and collections, shuffling and filling, drawn from the global random generator.
#pragma once

#include <cassert>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace vt {

class CollectionsExtensions {
 public:
  // The element at a random index in [0, size).
  template <class T>
  static const T& RandomElement(const std::vector<T>& table) {
    assert(!table.empty());
    return table[Random::Range(0, static_cast<int>(table.size()))];
  }
  // The element at a random position of any collection's enumeration order.
  template <class Collection>
  static const auto& RandomElementOf(const Collection& table) {
    auto it = std::begin(table);
    std::advance(it, Random::Range(0, static_cast<int>(std::size(table))));
    return *it;
  }
  // The element at a random index in [0, maxElement); the caller keeps maxElement <= size.
  template <class T>
  static const T& RandomElementLimited(const std::vector<T>& table, int maxElement) {
    assert(maxElement > 0 && maxElement <= static_cast<int>(table.size()));
    return table[Random::Range(0, maxElement)];
  }
  // A random element other than the one at excludedIndex, whose index is then stored there; a
  // one-element table gives its element and leaves excludedIndex alone. Not for empty tables.
  template <class T>
  static const T& RandomOtherElement(const std::vector<T>& table, int& excludedIndex) {
    assert(!table.empty());
    if (table.size() == 1) return table[0];
    int index;
    do index = Random::Range(0, static_cast<int>(table.size()));
    while (index == excludedIndex);
    excludedIndex = index;
    return table[index];
  }
  // Fisher-Yates in place; returns the same list.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
      int k = Random::Range(0, n);
      std::swap(list[k], list[n - 1]);
    }
    return list;
  }
  template <class T>
  static void FillWith(std::vector<T>& table, const T& value) {
    for (T& element : table) element = value;
  }
};

}  // namespace vt
