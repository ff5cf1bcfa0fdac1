#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/opponents/NavMeshManager.h"
#include "game/presentation/QualityManager.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/RecordingRaceHud.h"

namespace quorvex::test {

/// A small level for the ranking: riding ground from x = −20 to 200 (top y = 0), a wall from
/// x = 60 to 62 up to y = 20 that every path to the finish at (180, 0) must climb over, and
/// racers that are bare PlayerControllers with a NavPoint 1.2 above their feet, placed by hand
/// (no physics: the ranking only reads where they are). The level's NavMeshManager builds its
/// mesh from the two boxes like any level.
class RankTestTrack {
  public:
    static constexpr float kFinishX = 180.0f;

    RankTestTrack() {
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        qv::Layers::ResetToDefaults();
        world = std::make_unique<qv::World>();
        level = world->CreateObject("Level");
        AddBox("Ground", {90, -1, 0}, {220, 2, 4});
        AddBox("Wall", {61, 10, 0}, {2, 20, 4});
        nav = level->AddComponent<NavMeshManager>();
    }
    ~RankTestTrack() {
        world.reset();
        qv::Log::SetQuiet(wasQuiet);
    }
    RankTestTrack(const RankTestTrack&) = delete;
    RankTestTrack& operator=(const RankTestTrack&) = delete;

    qv::GameObject* AddBox(const std::string& name, glm::vec3 centre, glm::vec3 size,
                           int layer = qv::Layers::Ground) {
        qv::GameObject* box = world->CreateObject(name, level);
        box->SetLayer(layer);
        box->GetTransform().SetPosition(centre);
        box->GetTransform().SetLocalScale(size);
        box->AddComponent<qv::BoxCollider>();
        return box;
    }

    /// A racer riding in the race, its feet at (x, y).
    PlayerController& AddRacer(const std::string& name, float x, float y = 0.0f) {
        qv::GameObject* root = world->CreateObject(name);
        qv::GameObject* point = world->CreateObject("NavPoint", root);
        point->GetTransform().SetLocalPosition({0, 1.2f, 0});
        auto* racer = root->AddComponent<PlayerController>();
        racer->navPoint = point;
        racer->playerName = name;
        racers.push_back(racer);
        Move(*racer, x, y);
        return *racer;
    }
    void Move(PlayerController& racer, float x, float y = 0.0f) {
        racer.GetTransform().SetPosition({x, y, 0});
    }

    /// Lets every component start, then hands the racers to the ranking (as the level does) and
    /// sets them riding.
    void Begin() {
        world->RunFrame(kFrame);
        std::vector<PlayerController*> list(racers.begin(), racers.end());
        nav->InitNavMesh(list, {kFinishX, 0, 0});
        for (PlayerController* r : racers)
            r->isGamePlaying = true;
    }
    /// One full pass: starts it and runs frames until it has published (at most 60 frames).
    /// Returns the frames it took.
    int Pass() {
        nav->UpdateRanks();
        int frames = 0;
        while (!nav->lastUpdateFinished && frames < 60) {
            world->RunFrame(kFrame);
            ++frames;
        }
        return frames;
    }
    /// Racer names in the order of the last published ranking.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const RankData& e : nav->ranks)
            out.push_back(e.playerMotor ? e.playerMotor->playerName : "?");
        return out;
    }
    const RankData& Entry(const PlayerController& racer) const {
        for (const RankData& e : nav->ranks)
            if (e.playerMotor.Get() == &racer)
                return e;
        throw std::runtime_error("no entry");
    }

    static constexpr double kFrame = 1.0 / 60.0;
    std::unique_ptr<qv::World> world;
    qv::GameObject* level = nullptr;
    NavMeshManager* nav = nullptr;
    std::vector<PlayerController*> racers;
    RecordingRaceHud hud;

  private:
    bool wasQuiet = false;
};

}  // namespace quorvex::test
