#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/IUIFXManager.h"
#include "game/core/IUIGame.h"
#include "game/core/IUITutorial.h"
#include "game/core/LevelComponents.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex::test {

/// The HUD, screen effects and hint overlay stand-ins: each records its calls as text lines, in order,
/// into one shared list so that a test sees the order across screens. Installed while they live.
class RecordingLevelScreens : public IUIGame, public IUIFXManager, public IUITutorial {
  public:
    RecordingLevelScreens() {
        IUIGame::SetCurrent(this);
        IUIFXManager::SetCurrent(this);
        IUITutorial::SetCurrent(this);
    }
    ~RecordingLevelScreens() override {
        IUIGame::SetCurrent(nullptr);
        IUIFXManager::SetCurrent(nullptr);
        IUITutorial::SetCurrent(nullptr);
    }
    RecordingLevelScreens(const RecordingLevelScreens&) = delete;
    RecordingLevelScreens& operator=(const RecordingLevelScreens&) = delete;

    std::vector<std::string> calls;
    /// The last ShowKeyFly's arguments.
    glm::vec3 flyFrom{0.0f};
    Void_None_Delegate flyCallback;
    /// What GetTargetKey answers.
    qv::Transform* targetKey = nullptr;

    void ShowGetKey(int keyNum) override { calls.push_back("ShowGetKey " + std::to_string(keyNum)); }
    void AddKey() override { calls.push_back("AddKey"); }
    void UpdateCoin(int value) override { calls.push_back("UpdateCoin " + std::to_string(value)); }
    qv::Transform* GetTargetKey() override { return targetKey; }
    void ShowKeyFly(const glm::vec3& pos, Void_None_Delegate callback) override {
        calls.push_back("ShowKeyFly");
        flyFrom = pos;
        flyCallback = std::move(callback);
    }
    void ShowInfo(TutorialType type) override {
        calls.push_back("ShowInfo " + *DescribeEnum(static_cast<TutorialType*>(nullptr)).NameOf(int(type)));
    }
    void HideInfo() override { calls.push_back("HideInfo"); }
};

/// A world with the level's component types, a fresh progress store on disk, a throw-away asset root
/// (tables and templates written by the test) and the recording screens. The scene's switches are a
/// GameSettingManager in the world.
class LevelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-level-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "assets" / "Data");
        std::filesystem::create_directories(dir / "profile");
        savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(dir / "assets");
        qv::TemplateLoader::ClearCache();
        ASSERT_TRUE(qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(dir / "profile")));
        PlayerPrefsManager::ResetCachesForTests();
        DataManager::Reset();
        qv::PhysicsComponents::Register();
        LevelComponents::Register();
        qv::Input::Reset();
        world = std::make_unique<qv::World>();
        world->GetHooks().pollInput = [] { qv::Input::BeginFrame(); };
        settings = world->CreateObject("GameSettingManager")->AddComponent<GameSettingManager>();
    }
    void TearDown() override {
        world.reset();
        qv::Input::Reset();
        DataManager::Reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        qv::TemplateLoader::ClearCache();
        qv::Resources::SetRoot(savedRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        qv::Log::SetQuiet(wasQuiet);
    }

    /// Writes `text` to the asset file `name` (a path below the asset root, with its extension).
    void WriteAsset(std::string_view name, std::string_view text) {
        const auto path = dir / "assets" / std::string(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        qv::TemplateLoader::ClearCache();
    }
    /// The level table: one "KeyFlag"/"mCoinPath" pair per row (season 1 first).
    void WriteLevelTable(const std::vector<std::pair<std::string, std::string>>& rows) {
        std::string csv = "*,ID,mLevelRes_Name,mSublevel_count,mCoinPath,KeyFlag\n";
        int id = 1;
        for (const auto& [keyFlag, coinPath] : rows) {
            csv += "*," + std::to_string(id) + ",level_" + std::to_string(id) + ",3," + coinPath + "," +
                   keyFlag + "\n";
            ++id;
        }
        WriteAsset("Data/LevelData.csv", csv);
        DataManager::Reset();
    }
    /// Runs `frames` frames of `dt` seconds.
    void Frames(int frames, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i)
            world->RunFrame(dt);
    }

    std::filesystem::path dir;
    std::filesystem::path savedRoot;
    bool wasQuiet = false;
    std::unique_ptr<qv::World> world;
    GameSettingManager* settings = nullptr;
    RecordingLevelScreens screens;
    qv::LogCapture log;
};

}  // namespace quorvex::test
