#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

class PlayerController;

/// The entrance of a teleport: a racer whose trigger volume enters it is put at `teleportPosition`
/// and takes `exitDirection`, keeping its velocity and its state.
///
/// Template piece: assets/Prefabs/Pieces/TeleportPair.json, entrance and destination together
/// (docs/racer-triggers.md). Keep the destination out of every teleport entrance, or the racer is
/// sent on again at the next physics step.
class Teleport : public qv::Component {
    QV_COMPONENT(Teleport)
  public:
    /// Destination: the racer's feet go to this object's world position (x and y; the racer stays
    /// in its riding plane z).
    qv::Ref<qv::GameObject> teleportPosition;
    /// Move direction after teleporting.
    glm::vec3 exitDirection{1.0f, 0.0f, 0.0f};

    /// Designer fields ("teleportPosition", "exitDirection").
    static void DescribeFields(qv::FieldTableBuilder<Teleport>& b);

    /// Move direction = `exitDirection`; position = the destination's (velocity and state
    /// unchanged: the body jumps there before the next physics step). Without a destination it logs a
    /// warning (once per teleport) and leaves the racer alone.
    void TeleportPlayer(PlayerController& player);

  private:
    bool warnedNoDestination = false;
};

}  // namespace quorvex
