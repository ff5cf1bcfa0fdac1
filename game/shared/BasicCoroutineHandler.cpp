#include "game/shared/BasicCoroutineHandler.h"

#include <utility>

#include "engine/core/Time.h"

namespace quorvex {

qv::RoutineId BasicCoroutineHandler::WaitForSeconds(float time, Void_None_Delegate callback) {
    return StartRoutine(WaitingCoroutines(qv::Seconds{time}, std::move(callback)));
}

qv::RoutineId BasicCoroutineHandler::WaitForEndOfFrame(Void_None_Delegate callback) {
    return StartRoutine(WaitingCoroutines(qv::EndOfFrame{}, std::move(callback)));
}

qv::RoutineId BasicCoroutineHandler::WaitForFixedUpdate(Void_None_Delegate callback) {
    return StartRoutine(WaitingCoroutines(qv::FixedStep{}, std::move(callback)));
}

qv::RoutineId BasicCoroutineHandler::UpdateWhile(CustomUpdateDelegate callback,
                                                 Void_None_Delegate onCompletedCallback) {
    return StartRoutine(UpdateWhileRoutine(std::move(callback), std::move(onCompletedCallback)));
}

qv::RoutineId BasicCoroutineHandler::UpdateForSeconds(float sec, Void_Float_Delegate callback,
                                                      Void_None_Delegate onCompletedCallback) {
    CustomUpdateDelegate step = [sec, callback = std::move(callback)](float elapsed) {
        if (callback) {
            // Lower bound first, then upper, so that a negative `sec` is reported as given
            // instead of tripping std::clamp's precondition.
            float clamped = elapsed < 0.0f ? 0.0f : elapsed;
            if (clamped > sec)
                clamped = sec;
            callback(clamped);
        }
        return elapsed < sec;
    };
    return UpdateWhile(std::move(step), std::move(onCompletedCallback));
}

qv::RoutineId BasicCoroutineHandler::WaitUntil(CustomWaitDelegate callback,
                                               Void_None_Delegate onCompletedCallback) {
    return StartRoutine(WaitUntilRoutine(std::move(callback), std::move(onCompletedCallback)));
}

qv::Routine BasicCoroutineHandler::UpdateWhileRoutine(CustomUpdateDelegate callback,
                                                      Void_None_Delegate onCompletedCallback) {
    float elapsed = 0.0f;
    co_await qv::NextFrame{};
    for (;;) {
        elapsed += qv::Time::DeltaTime();
        const bool keepGoing = callback && callback(elapsed);
        if (!keepGoing) {
            if (onCompletedCallback)
                onCompletedCallback();
            co_return;
        }
        co_await qv::NextFrame{};
    }
}

qv::Routine BasicCoroutineHandler::WaitUntilRoutine(CustomWaitDelegate callback,
                                                    Void_None_Delegate onCompletedCallback) {
    // The engine's Until checks from the next frame on, which is exactly the "never in the
    // starting frame" rule. The wait owns the condition, so nothing refers into this frame.
    // Trap: keep the awaitable a named local. GCC 12 destroys a temporary awaitable's captured
    // std::function twice when it is built inside the co_await expression.
    qv::Until wait{[condition = std::move(callback)] { return !condition || !condition(); }};
    co_await wait;
    if (onCompletedCallback)
        onCompletedCallback();
}

}  // namespace quorvex
