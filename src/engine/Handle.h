#pragma once
#include <memory>

namespace rr::engine {

// Every node and component carries a lifetime token; a Ref to it reads null once it is destroyed.
class Lifetime {
  public:
    std::weak_ptr<void> Token() const { return token_; }
    void Expire() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }

  private:
    std::shared_ptr<char> token_ = std::make_shared<char>('\0');
};

// A non-owning reference to a node or component that knows when its target is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(U* target) {
        if (target != nullptr) {
            ptr_ = target;
            token_ = target->lifetime().Token();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace rr::engine
