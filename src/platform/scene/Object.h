#pragma once

#include <memory>
#include <string>

namespace Engine {

class Object;

// Shared by an object and every Ref to it; the object clears it as it dies.
struct ObjectLife {
    Object* object = nullptr;
};

// Base of everything that lives in a scene and can be referred to safely.
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

private:
    std::shared_ptr<ObjectLife> life_;
};

// A non-owning reference that reads as empty once its object is destroyed; it never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.Get() ? other.Get()->Life() : nullptr) {}

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { life_.reset(); }

private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace Engine
