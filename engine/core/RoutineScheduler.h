#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {

class Component;

/// Identifies a started routine, for StopRoutine. 0 means "not started".
using RoutineId = std::uint64_t;

/// Runs every routine of one World. The World calls the Run* functions at fixed places of the
/// frame (see docs/frame-order.md); components start and stop routines through Component.
class RoutineScheduler {
  public:
    enum class Wait { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner` and runs it at once up to its first wait (as a call would).
    /// Returns 0 when the routine finished without waiting or was empty.
    RoutineId Start(Component* owner, Routine routine);
    /// Stops one routine (its frame is freed at once, or when it next suspends if it is the one running).
    void Stop(RoutineId id);
    /// Stops every routine of `owner`.
    void StopAll(const Component* owner);
    /// Number of routines still running (for tests and the overlay).
    int RunningCount() const;
    /// Number of routines of `owner` still running.
    int RunningCount(const Component* owner) const;

    /// Resumes routines waiting for a fixed step (fixed step number `step`).
    void RunFixedStep(std::int64_t step);
    /// Resumes routines waiting for the next frame, seconds, real seconds or a condition.
    void RunFrame(std::int64_t frame, double gameTime, double realTime);
    /// Resumes routines waiting for the end of frame `frame`.
    void RunEndOfFrame(std::int64_t frame);
    /// Frees every routine (the World's destruction).
    void Clear();

    /// Called by the awaitables: records what the running routine waits for.
    static void SetWait(std::coroutine_handle<> leaf, Wait wait, double param,
                        std::function<bool()> predicate);
    /// Called when a child routine starts: it becomes the one to resume.
    static void SetLeaf(std::coroutine_handle<> leaf);

  private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Wait wait = Wait::None;
        double until = 0;
        std::int64_t eligibleFrame = 0;  // first frame (or fixed step) in which the wait may end
        std::function<bool()> predicate;
        bool running = false;
        bool stopped = false;
    };
    void Resume(Entry& e);
    void Sweep();
    template <class Ready>
    void RunPhase(Ready ready);

    std::vector<Entry*> entries;  // start order
    RoutineId nextId = 1;
    int depth = 0;  // >0 while a phase runs: finished entries are swept afterwards
    static Entry*& Current();
    static RoutineScheduler*& CurrentScheduler();
};

}  // namespace qv
