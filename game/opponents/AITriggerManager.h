#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Collider;
}

namespace quorvex {

class PlayerController;

/// On a racer's trigger body: hands the hint volumes (trigger colliders on layer 15) that the body
/// enters and leaves to the racer's brain, only while the racer is an opponent (`isAIPlayer`).
class AITriggerManager : public qv::Component {
    QV_COMPONENT(AITriggerManager)
  public:
    /// Layer of the hint volumes.
    static constexpr int HintLayer = 15;

    /// The racer (designer-set; when unset, the nearest PlayerController up the hierarchy).
    qv::Ref<PlayerController> control;

    static void DescribeFields(qv::FieldTableBuilder<AITriggerManager>& b);
    void Awake() override;
    void OnTriggerEnter(qv::Collider& other) override;
    void OnTriggerExit(qv::Collider& other) override;
};

}  // namespace quorvex
