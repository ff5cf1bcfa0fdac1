// What every test that runs the shipped game scene resets first: the game keeps its tables, its
// progress caches, its bridge and its static events in statics that outlive a test's world.
#pragma once
#include <memory>

#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/NativeBridge.h"
#include "game/platform/Platform.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {

/// Quiet log, the shipped assets, default layers, a closed store (the test opens its own), empty
/// tables and caches, the calendar back on the clock, `bridge` behind Platform, no autoplay, no input, every
/// component type registered and no lap listener left from an earlier test.
inline void ResetGameForTest(const std::shared_ptr<NativeBridge>& bridge) {
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    qv::Layers::ResetToDefaults();
    qv::KeyValueStore::Main().Close();
    PlayerPrefsManager::ResetCachesForTests();
    PlayerPrefsManager::FixToday("");
    DataManager::Reset();
    Platform::ResetStatics();
    Platform::SetCurrentBridge(bridge);
    AutoPlay::Reset();
    qv::Input::Reset();
    GameApp::RegisterComponents();
    PlayerController::LapFinishedEvent.Clear();
}

}  // namespace quorvex::test
