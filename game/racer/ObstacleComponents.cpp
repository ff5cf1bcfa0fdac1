/*
 * Makes the ladder, pole, rope, swing and zipline types, together with their racer controllers,
 * available to templates by name.
 */
#include "game/racer/ObstacleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/racer/LadderControl.h"
#include "game/racer/LadderExit.h"
#include "game/racer/LadderPlatform.h"
#include "game/racer/PoleControl.h"
#include "game/racer/PolePlatform.h"
#include "game/racer/Rope.h"
#include "game/racer/RopeControl.h"
#include "game/racer/RopeExit.h"
#include "game/racer/RopeSpawn.h"
#include "game/racer/Swing.h"
#include "game/racer/SwingControl.h"
#include "game/racer/SwingRotate.h"
#include "game/racer/Zipline.h"
#include "game/racer/ZiplineControl.h"

namespace quorvex {

void ObstacleComponents::Register() {
    qv::PhysicsComponents::Register();
    // A new obstacle or controller type of this group is added to this list, with its header
    // included above, so that templates can name it.
    qv::ComponentRegistry::RegisterAll<LadderPlatform, LadderControl, LadderExit, PolePlatform, PoleControl,
                                       RopeSpawn, Rope, RopeControl, RopeExit, Swing, SwingRotate,
                                       SwingControl, Zipline, ZiplineControl>();
}

}  // namespace quorvex
