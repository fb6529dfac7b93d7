// Base of scene objects and components, and Ref<T>: a reference that reads as none once its object is gone.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace vt {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool Alive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A handle to an Object (or a class derived from it). Valid while the object lives; afterwards get()
// returns nullptr and the Ref compares equal to nullptr. Copying is cheap; it never owns the object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : ptr_(other.Unchecked()), life_(other.Token()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Same live object (two dead refs are equal, and equal to nullptr).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  // For conversions between Ref types only.
  T* Unchecked() const { return ptr_; }
  const std::shared_ptr<LifeToken>& Token() const { return life_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace vt
