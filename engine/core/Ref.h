#pragma once
#include <memory>
#include <type_traits>

namespace qv {

class Object;

/// The shared cell an Object points back to; the Object clears it when it dies, so every Ref
/// that holds the cell reads null from then on. Never touched directly outside Object and Ref.
struct ObjectCell {
    Object* object = nullptr;
};

/// Base of everything a Ref can point at (GameObject and Component). Not copyable: an Object
/// has one identity for its whole life.
class Object {
  public:
    Object() : cell(std::make_shared<ObjectCell>(ObjectCell{this})) {}
    virtual ~Object() { cell->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The life cell that Refs share. Valid for the object's lifetime.
    const std::shared_ptr<ObjectCell>& LifeCell() const { return cell; }

  private:
    std::shared_ptr<ObjectCell> cell;
};

/// A checked handle: reads as null once its object is destroyed (at the end of the frame in
/// which Destroy was called). Cheap to copy; compare and test it like a pointer.
/// Trap: a Ref obtained from an object of another type than T must come through Ref<T>(T*).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Makes a handle to `object` (null gives a null handle).
    Ref(T* object) {
        if (object) {
            cell = static_cast<const Object*>(object)->LifeCell();
            ptr = object;
        }
    }
    /// Converts from a handle of a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null once it is gone.
    T* Get() const { return (cell && cell->object) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* o) const { return Get() == o; }
    /// Forgets the object.
    void Reset() {
        cell.reset();
        ptr = nullptr;
    }

  private:
    std::shared_ptr<ObjectCell> cell;
    T* ptr = nullptr;
};

}  // namespace qv
