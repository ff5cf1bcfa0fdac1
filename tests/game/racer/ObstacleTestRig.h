#pragma once
#include <cstring>
#include <string>

#include <glm/vec3.hpp>

#include "RaceHarness.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/IStopControl.h"
#include "game/racer/JumpManager.h"
#include "game/racer/LadderControl.h"
#include "game/racer/LadderPlatform.h"
#include "game/racer/ObstacleComponents.h"
#include "game/racer/PlayerController.h"
#include "game/racer/PoleControl.h"
#include "game/racer/PolePlatform.h"
#include "game/racer/Rope.h"
#include "game/racer/RopeControl.h"
#include "game/racer/RopeSpawn.h"
#include "game/racer/Swing.h"
#include "game/racer/SwingControl.h"
#include "game/racer/SwingRotate.h"
#include "game/racer/TriggerComponents.h"
#include "game/racer/TriggerManager.h"
#include "game/racer/Zipline.h"
#include "game/racer/ZiplineControl.h"

namespace quorvex::test {

/// The racer harness with the track pieces of the climbing and hanging obstacles: their types
/// registered, world gravity as in the game (rope segments hang by it; racers do not use it), and
/// racers fitted with the obstacle controllers and the trigger handler where the racer template
/// does not carry them.
class ObstacleRig {
  public:
    /// Racer mass in the racer template: an impulse J changes the velocity by J / kMass.
    static constexpr float kMass = 2.0f;

    ObstacleRig() {
        ObstacleComponents::Register();
        RacerLooks::Register();
        TriggerComponents::Register();
        h.Physics().SetGravity({0.0f, -9.81f, 0.0f});
    }

    /// Places a racer (feet at `position`) with every obstacle controller and a trigger handler.
    PlayerController& Racer(const glm::vec3& position, const glm::vec3& direction = {1.0f, 0.0f, 0.0f}) {
        PlayerController& racer = h.PlaceRacer(position, direction);
        Equip(racer);
        return racer;
    }

    /// Instantiates the piece template `path` with its root at `position` and returns the first
    /// component T in it.
    template <class T>
    T& Piece(const std::string& path, const glm::vec3& position) {
        qv::GameObject* root = qv::TemplateLoader::Instantiate(h.GetWorld(), path);
        if (!root)
            throw std::runtime_error("piece " + path + " did not load");
        root->GetTransform().SetPosition(position);
        T* found = root->GetComponentInChildren<T>(true);
        if (!found)
            throw std::runtime_error("piece " + path + " has no such component");
        return *found;
    }

    template <class T>
    static T& Control(PlayerController& racer) {
        return *racer.GetComponent<T>();
    }
    /// Moves the racer's feet to `position` with velocity `velocity` (the body picks it up before
    /// the next step).
    static void Put(PlayerController& racer, const glm::vec3& position,
                    const glm::vec3& velocity = glm::vec3(0.0f)) {
        racer.GetTransform().SetPosition(position);
        racer.GetRigidbody()->SetVelocity(velocity);
    }

    RaceHarness h;

  private:
    template <class T>
    static void Ensure(PlayerController& racer) {
        if (!racer.GetComponent<T>())
            racer.GetGameObject().AddComponent<T>();
    }
    static bool HasTypeNamed(const qv::GameObject& o, const char* name) {
        for (const auto& c : o.Components())
            if (std::strcmp(c->TypeName(), name) == 0)
                return true;
        return false;
    }
    void Equip(PlayerController& racer) {
        Ensure<LadderControl>(racer);
        Ensure<PoleControl>(racer);
        Ensure<RopeControl>(racer);
        Ensure<SwingControl>(racer);
        Ensure<ZiplineControl>(racer);
        // What the racer and its jump logic would have found at creation.
        racer.controls = racer.GetGameObject().GetComponents<IStopControl>();
        racer.Motion().Bind();
        qv::GameObject* sense = racer.GetGameObject().Find("Trigger");
        if (!sense)
            throw std::runtime_error("racer template has no Trigger child");
        if (!sense->GetComponent<TriggerManager>() && !HasTypeNamed(*sense, "TriggerManager")) {
            qv::World::DeferActivation defer(h.GetWorld());
            sense->AddComponent<TriggerManager>()->control = &racer;
        }
    }
};

/// The climbing and hanging obstacle kinds.
enum class ObstacleKind { Ladder, Pole, Rope, Swing, Zipline };

inline const char* KindName(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Ladder:
            return "ladder";
        case ObstacleKind::Pole:
            return "pole";
        case ObstacleKind::Rope:
            return "rope";
        case ObstacleKind::Swing:
            return "swing";
        case ObstacleKind::Zipline:
            return "zipline";
    }
    return "?";
}

/// One of each obstacle, far apart on one flat track, and a racer riding it (the race started).
struct ObstacleCourse {
    ObstacleRig rig;
    LadderPlatform* ladder = nullptr;
    PolePlatform* pole = nullptr;
    RopeSpawn* rope = nullptr;
    Swing* swing = nullptr;
    Zipline* zipline = nullptr;
    PlayerController* racer = nullptr;

    ObstacleCourse() {
        rig.h.AddFlatGround();
        ladder = &rig.Piece<LadderPlatform>("Prefabs/Pieces/Ladder", {20, 7.5f, 0});
        pole = &rig.Piece<PolePlatform>("Prefabs/Pieces/PoleGliding", {60, 0, 0});
        rope = &rig.Piece<RopeSpawn>("Prefabs/Pieces/Rope", {100, 14, 0});
        swing = &rig.Piece<Swing>("Prefabs/Pieces/Swing", {140, 13, 0});
        zipline = &rig.Piece<Zipline>("Prefabs/Pieces/Zipline", {170, 5, 0});
        zipline->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));  // level: 170..200 at y = 5
        racer = &rig.Racer({0, 0, 0});
        rig.h.StartRace();  // also builds the rope
    }

    // The obstacle a racer remembers after attaching (a rope: the rope, not the segment).
    PlatformBase* Platform(ObstacleKind k) const {
        switch (k) {
            case ObstacleKind::Ladder:
                return ladder;
            case ObstacleKind::Pole:
                return pole;
            case ObstacleKind::Rope:
                return rope->rope.Get();
            case ObstacleKind::Swing:
                return swing;
            case ObstacleKind::Zipline:
                return zipline;
        }
        return nullptr;
    }

    // Puts the racer where the obstacle takes it and asks the controller, as the trigger handler
    // would. True when it attached.
    bool Attach(ObstacleKind k) {
        PlayerController& r = *racer;
        switch (k) {
            case ObstacleKind::Ladder:
                ObstacleRig::Put(r, {25, 3.5f, 0});
                return ObstacleRig::Control<LadderControl>(r).StartLadder(ladder);
            case ObstacleKind::Pole:
                ObstacleRig::Put(r, {60.4f, 8, 0});
                return ObstacleRig::Control<PoleControl>(r).StartPole(pole);
            case ObstacleKind::Rope: {
                ObstacleRig::Put(r, {100.2f, 7, 0});
                Rope* segment = rope->rope->GetClosestRope(&r);
                return ObstacleRig::Control<RopeControl>(r).StartRope(segment);
            }
            case ObstacleKind::Swing:
                ObstacleRig::Put(r, {140, 6, 0});
                swing->StartSwing();
                return ObstacleRig::Control<SwingControl>(r).StartSwing(swing);
            case ObstacleKind::Zipline:
                ObstacleRig::Put(r, {180, 5.5f, 0});
                return ObstacleRig::Control<ZiplineControl>(r).StartZipline(zipline);
        }
        return false;
    }
};

inline GameDefine::PlayerState ObstacleState(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Ladder:
            return GameDefine::PlayerState::OnLadder;
        case ObstacleKind::Pole:
            return GameDefine::PlayerState::OnPole;
        case ObstacleKind::Rope:
            return GameDefine::PlayerState::OnRope;
        case ObstacleKind::Swing:
            return GameDefine::PlayerState::OnSwing;
        case ObstacleKind::Zipline:
            return GameDefine::PlayerState::OnZipline;
    }
    return GameDefine::PlayerState::OnGround;
}

inline const char* ObstacleAnimFlag(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Ladder:
            return "OnLadder";
        case ObstacleKind::Pole:
            return "OnPole";
        case ObstacleKind::Rope:
            return "OnRope";
        case ObstacleKind::Swing:
            return "OnSwing";
        case ObstacleKind::Zipline:
            return "OnZipline";
    }
    return "";
}

}  // namespace quorvex::test
