#pragma once

namespace quorvex {

/// Base of a plain (non-component) class with one global instance, made on first use:
///   class Tools : public Singleton<Tools> {
///       friend class Singleton<Tools>;
///     protected:
///       void Init() override { ... }
///   };
/// T needs a default constructor reachable from Singleton<T> (make it protected and befriend
/// Singleton<T> to keep others from constructing copies). Main thread only. The instance lives
/// until the program ends and is never destroyed (so it is safe to use from other statics'
/// destructors).
template <class T>
class Singleton {
  public:
    /// The instance: the first call constructs T and then runs T's Init(); later calls (also from
    /// inside Init) return the same object.
    static T& Instance() {
        if (!instance) {
            instance = new T();
            static_cast<Singleton&>(*instance).Init();
        }
        return *instance;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    /// Runs once, right after construction, on first access to Instance().
    virtual void Init() = 0;

  private:
    static inline T* instance = nullptr;
};

}  // namespace quorvex
