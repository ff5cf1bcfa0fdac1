/*
 * Connects coroutines to the scheduler. Each wait type passes its kind and parameter to SetWait,
 * while awaiting a child routine hands control over directly and keeps the scheduler's leaf on the
 * innermost coroutine.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace qv {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    h.promise().finished = true;
    if (auto parent = h.promise().continuation) {
        RoutineScheduler::SetLeaf(parent);
        return parent;  // the parent goes on in the same resume
    }
    // A root routine has no parent, so control returns to whoever called resume.
    return std::noop_coroutine();
}

// Returning normally from here leads on to final_suspend, so a parent awaiting this routine
// continues after its co_await as if the child had finished.
void Routine::promise_type::unhandled_exception() {
    // Exceptions never cross the engine boundary: the routine ends here, with a log line.
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine ended by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    // The child is still suspended at its start; returning its handle begins it, and FinalAwaiter
    // later uses the continuation to come back.
    child.promise().continuation = parent;
    RoutineScheduler::SetLeaf(child);
    return child;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::NextFrame, 0, nullptr);
}
void Seconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::Seconds, seconds, nullptr);
}
void RealSeconds::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::RealSeconds, seconds, nullptr);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::EndOfFrame, 0, nullptr);
}
void FixedStep::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::FixedStep, 0, nullptr);
}
void Until::await_suspend(std::coroutine_handle<> h) const {
    RoutineScheduler::SetWait(h, RoutineScheduler::Wait::Until, 0, predicate);
}

}  // namespace qv
