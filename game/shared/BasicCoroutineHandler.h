#pragma once
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "game/shared/Delegates.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

/// Runs delayed and per-frame callbacks for code that has no component of its own to own a
/// routine (static helpers, plain objects). Every operation starts a routine on this component,
/// so the callbacks stop when it is destroyed or its object is deactivated; while the object is
/// inactive nothing starts (the engine logs a warning and 0 is returned).
///
/// Every operation returns the routine's id (stop it with StopRoutine), or 0 when nothing is left
/// to run. Callbacks may be empty. All times are scaled game time: waits stop while the time
/// scale is 0, and per-frame steps then see an elapsed time that does not grow.
class BasicCoroutineHandler : public SceneSingleton<BasicCoroutineHandler> {
    QV_COMPONENT(BasicCoroutineHandler)
  public:
    /// Calls `callback` once `time` seconds have passed, checked once per frame from the next
    /// frame on (so never in the calling frame, even for 0).
    qv::RoutineId WaitForSeconds(float time, Void_None_Delegate callback);
    /// Calls `callback` at the end of the current frame, after rendering (the next frame's end
    /// when called from the end-of-frame phase itself).
    qv::RoutineId WaitForEndOfFrame(Void_None_Delegate callback);
    /// Calls `callback` in the next physics step, right after FixedUpdate.
    qv::RoutineId WaitForFixedUpdate(Void_None_Delegate callback);

    /// The routine behind the three waits: awaits `yieldType` (any engine wait: qv::Seconds,
    /// qv::NextFrame, qv::EndOfFrame, qv::FixedStep, qv::RealSeconds, qv::Until) once, then calls
    /// `callback` if set. Start it with StartRoutine on the component that should own it.
    template <class Wait>
    qv::Routine WaitingCoroutines(Wait yieldType, Void_None_Delegate callback) {
        co_await yieldType;
        if (callback)
            callback();
    }

    /// Calls `callback(elapsed)` once per frame from the next frame on, `elapsed` being the
    /// scaled seconds since the start (the first call gets one frame's delta). When it returns
    /// false, `onCompletedCallback` runs and the routine ends. An empty `callback` completes on
    /// the first frame.
    qv::RoutineId UpdateWhile(CustomUpdateDelegate callback, Void_None_Delegate onCompletedCallback);
    /// UpdateWhile with a step that reports the elapsed time clamped to 0..`sec` and continues
    /// while it is below `sec`: the last call receives exactly `sec`, then `onCompletedCallback`
    /// runs. For `sec` <= 0 the step runs once, one frame after the start, with `sec`.
    qv::RoutineId UpdateForSeconds(float sec, Void_Float_Delegate callback,
                                   Void_None_Delegate onCompletedCallback);
    /// Evaluates `callback` once per frame from the next frame on; on the first frame it returns
    /// false (or when it is empty), `onCompletedCallback` runs. Never completes in the calling
    /// frame, even when the condition is already false.
    qv::RoutineId WaitUntil(CustomWaitDelegate callback, Void_None_Delegate onCompletedCallback);

  private:
    qv::Routine UpdateWhileRoutine(CustomUpdateDelegate callback, Void_None_Delegate onCompletedCallback);
    qv::Routine WaitUntilRoutine(CustomWaitDelegate callback, Void_None_Delegate onCompletedCallback);
};

}  // namespace quorvex
