// Fixture of the include check (cmake/Tests.cmake): the race flow may include the folders below it
// and the engine. Never compiled.
#include "engine/physics/Physics.h"
#include "game/core/Level.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameDefine.h"
