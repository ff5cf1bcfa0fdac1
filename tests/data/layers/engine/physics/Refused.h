// Fixture of the include check (cmake/Tests.cmake): the engine never includes the game. Never
// compiled.
#include "engine/core/World.h"
#include "game/shared/GameDefine.h"
