#pragma once

namespace quorvex {

/// The opponent brain as the racer sees it (AIPlayerNew implements it, as a component on the
/// racer's root object). PlayerController finds it on its own object when it wakes and, for a
/// test run with every racer driven by a brain, creates one by the registered type name
/// "AIPlayerNew".
class IRacerBrain {
  public:
    virtual ~IRacerBrain() = default;
    /// Once per frame of a running race, after the state machine (the brain decides whether to tap
    /// by calling PlayerController::Jump).
    virtual void MyUpdate() = 0;
    /// The opponent's hardness for the coming race (AIPlayerNew.SetAIHardnessLevel).
    virtual void SetAIHardnessLevel(int value) = 0;
};

}  // namespace quorvex
