// A running 64-bit FNV-1a hash of what a frame shows, to tell whether the picture changed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace vt {

class Fingerprint {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& value) {
    Bytes(&value, sizeof(T));
  }
  void Add(const std::string& text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace vt
