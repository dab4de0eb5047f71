#pragma once
#include <memory>

#include "platform/core/Assert.h"

namespace engine {

/// What a `Ref` watches: the target sets `alive` false when it is destroyed.
struct LifeToken {
  bool alive = true;
};

/// Base of everything a `Ref` can point at (scene objects and components).
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }
  /// False once destroyed (after the end of the frame in which Destroy was called).
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

/// A non-owning reference that reads as empty once its target is destroyed. Made from a pointer
/// only on purpose (the constructor is explicit), so a raw pointer does not slip into one unseen;
/// `->` and `*` on an empty one are a broken invariant (test with `if (ref)` or use `get()`).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* target = get();
    BAIZE_ASSERT(target, "-> on an empty or destroyed Ref");
    return target;
  }
  T& operator*() const {
    T* target = get();
    BAIZE_ASSERT(target, "* on an empty or destroyed Ref");
    return *target;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
