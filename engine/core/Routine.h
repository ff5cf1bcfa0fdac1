#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace qv {

/// A routine: a C++20 coroutine that the frame loop resumes. Write one as a member function
/// returning Routine and start it with Component::StartRoutine. Inside, wait with
///   co_await NextFrame{};        // the next frame's routine phase (after Update)
///   co_await Seconds{1.2f};      // scaled game time (stops while the time scale is 0)
///   co_await RealSeconds{30};    // real time
///   co_await EndOfFrame{};       // after rendering, this frame
///   co_await FixedStep{};        // after FixedUpdate of the next physics step
///   co_await Until{[&]{ ... }};  // checked every frame from the next one on, until true
///   co_await OtherRoutine();     // runs a child routine to its end, then continues
/// A routine belongs to the component that started it and dies with it, and with its object's
/// deactivation. Trap: a routine's locals die with it; never capture a routine's locals by
/// reference in something that outlives it.
/// Trap (GCC 12): an awaitable built inside the co_await expression whose members own
/// non-trivial captures (e.g. `co_await Until{[f = std::move(fn)] {...}}`) is destroyed twice;
/// build such an awaitable as a named local first and co_await the local.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation;  // parent awaiting this child, if any
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle)
                handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    /// True when this object holds an unstarted or running coroutine.
    bool Valid() const { return bool(handle); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle, {}); }

    /// Awaiting a routine runs it as a child of the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle}; }

  private:
    Handle handle;
};

/// Wait until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Wait `seconds` of scaled game time (checked once per frame, from the next frame on).
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Wait `seconds` of real time (the time scale does not apply).
struct RealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Wait until the end of this frame, after rendering (in the end-of-frame phase itself: the next one).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Wait until the next physics step's routine phase (after FixedUpdate, before the physics step).
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Wait until `predicate` returns true; checked once per frame from the next frame on.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace qv
