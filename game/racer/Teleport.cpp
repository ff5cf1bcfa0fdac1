#include "game/racer/Teleport.h"

#include "engine/core/Log.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

void Teleport::DescribeFields(qv::FieldTableBuilder<Teleport>& b) {
    b.Name("Teleport")
        .Field("teleportPosition", &Teleport::teleportPosition)
        .Field("exitDirection", &Teleport::exitDirection);
}

void Teleport::TeleportPlayer(PlayerController& player) {
    qv::GameObject* destination = teleportPosition.Get();
    if (!destination) {
        if (!warnedNoDestination)
            qv::Log::Warning("Teleport '" + GetGameObject().Path() +
                             "': no teleportPosition; racers pass through without teleporting");
        warnedNoDestination = true;
        return;
    }
    player.SetMoveDirection(exitDirection);
    // The body's depth is held in its riding plane; a destination marker placed off that plane must
    // not pull the racer out of it.
    qv::Transform& t = player.GetTransform();
    const glm::vec3 target = destination->GetTransform().Position();
    t.SetPosition({target.x, target.y, t.Position().z});
}

}  // namespace quorvex
