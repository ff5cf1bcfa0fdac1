// Fixture of the include check (cmake/Tests.cmake): the racer sits below the race flow, so this
// include must be refused. Never compiled.
#include "game/data/DataManager.h"
#include "game/racer/PlayerController.h"
#include "game/core/GameManager.h"
#include "engine/core/World.h"
