/*
 * Looks up the Platform afresh for each message and passes the message on to it, so a bridge needs
 * no pointer to it.
 */
#include "game/platform/NativeBridge.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/Platform.h"

namespace quorvex {

bool NativeBridge::SendToPlatform(std::string_view message, std::string_view argument) {
    qv::World* world = qv::World::Active();
    qv::GameObject* object = world ? world->Find(Platform::ObjectName) : nullptr;
    Platform* platform = object ? object->GetComponent<Platform>() : nullptr;
    // A Platform on its way out counts as missing, so no message reaches it during teardown.
    if (!platform || platform->IsDestroying()) {
        qv::Log::Warning("native message '" + std::string(message) + "' lost: no object \"" +
                         Platform::ObjectName + "\" with a Platform");
        return false;
    }
    return platform->ReceiveMessage(message, argument);
}

}  // namespace quorvex
