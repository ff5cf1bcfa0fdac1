#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "RaceHarness.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/CollisionManager.h"
#include "game/racer/ICoinCollector.h"
#include "game/racer/ITutorialPoints.h"
#include "game/racer/ObstacleComponents.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RampControl.h"
#include "game/racer/TriggerComponents.h"
#include "game/racer/TriggerManager.h"

namespace quorvex::test {

/// Stand-ins carrying the type names of the race flow's coin and tutorial point, which the trigger
/// handler recognises by name.
class Coin : public qv::Component {
    QV_COMPONENT(Coin)
};
class TutorialPoint : public qv::Component {
    QV_COMPONENT(TutorialPoint)
};

/// Records what the trigger handlers hand to the coin manager ("EatCoin <object>"); installed while
/// it lives.
class RecordingCoinCollector : public ICoinCollector {
  public:
    RecordingCoinCollector() { ICoinCollector::SetCurrent(this); }
    ~RecordingCoinCollector() override { ICoinCollector::SetCurrent(nullptr); }
    RecordingCoinCollector(const RecordingCoinCollector&) = delete;
    RecordingCoinCollector& operator=(const RecordingCoinCollector&) = delete;
    void EatCoin(qv::Component& coin) override { calls.push_back("EatCoin " + coin.GetGameObject().Name()); }
    std::vector<std::string> calls;
};

/// Records what the trigger handlers tell the tutorial ("Enter <object>", "Exit <object>").
class RecordingTutorialPoints : public ITutorialPoints {
  public:
    RecordingTutorialPoints() { ITutorialPoints::SetCurrent(this); }
    ~RecordingTutorialPoints() override { ITutorialPoints::SetCurrent(nullptr); }
    RecordingTutorialPoints(const RecordingTutorialPoints&) = delete;
    RecordingTutorialPoints& operator=(const RecordingTutorialPoints&) = delete;
    void EnterTutorialPoint(qv::Component& p) override {
        calls.push_back("Enter " + p.GetGameObject().Name());
    }
    void ExitTutorialPoint(qv::Component& p) override { calls.push_back("Exit " + p.GetGameObject().Name()); }
    std::vector<std::string> calls;
};

/// The race harness with the track-object handlers on its racers, the coin and tutorial recorders,
/// and helpers that place the shipped pieces or bare trigger volumes.
class TriggerTestRig {
  public:
    TriggerTestRig() {
        // The racer template also names the climbing controllers.
        ObstacleComponents::Register();
        RacerLooks::Register();
        TriggerComponents::Register();
    }

    /// Places a racer (RaceHarness::PlaceRacer) and makes sure it carries the ramp controller on its
    /// root, the trigger handler on its "Trigger" child and the bike-contact handler on its "Bike"
    /// child, wired as a template would wire them (the racer template may carry them already).
    PlayerController& PlaceRacer(const glm::vec3& position = glm::vec3(0.0f),
                                 const glm::vec3& direction = {1.0f, 0.0f, 0.0f}) {
        PlayerController& racer = h.PlaceRacer(position, direction);
        qv::GameObject& root = racer.GetGameObject();
        qv::World::DeferActivation defer(h.GetWorld());
        RampControl* ramp = root.GetComponent<RampControl>();
        if (!ramp)
            ramp = root.AddComponent<RampControl>();
        if (qv::GameObject* trigger = root.Find("Trigger");
            trigger && !trigger->GetComponent<TriggerManager>()) {
            auto* t = trigger->AddComponent<TriggerManager>();
            t->control = &racer;
            t->rampcon = ramp;
        }
        if (qv::GameObject* bike = root.Find("Bike"); bike && !bike->GetComponent<CollisionManager>()) {
            auto* c = bike->AddComponent<CollisionManager>();
            c->control = &racer;
            c->rampcon = ramp;
        }
        return racer;
    }

    /// Instantiates the piece "Prefabs/Pieces/<name>" with its origin at `position`; null (and a
    /// failed test) when it does not load.
    qv::GameObject* Piece(const std::string& name, const glm::vec3& position) {
        qv::GameObject* piece = qv::TemplateLoader::Instantiate(h.GetWorld(), "Prefabs/Pieces/" + name);
        if (piece)
            piece->GetTransform().SetPosition(position);
        return piece;
    }

    /// A bare trigger box on the track-object layer, for a test to put components on.
    qv::GameObject* Volume(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        qv::GameObject* box = h.GetWorld().CreateObject(name);
        box->SetLayer(qv::Layers::Trigger);
        box->GetTransform().SetPosition(center);
        auto* collider = box->AddComponent<qv::BoxCollider>();
        collider->SetSize(size);
        collider->SetTrigger(true);
        return box;
    }

    /// Warnings and errors the run logged, one text a line (for failure messages).
    std::string Problems() const {
        std::string out;
        for (const auto& e : h.log.Entries())
            if (e.level != qv::LogLevel::Plain)
                out += e.text + "\n";
        return out;
    }
    /// The warnings and errors of the track-object handlers and pieces alone.
    std::string TrackProblems() const {
        std::string out;
        for (const auto& e : h.log.Entries()) {
            if (e.level == qv::LogLevel::Plain)
                continue;
            for (const char* who :
                 {"TriggerManager", "CollisionManager", "Teleport", "FlipPlatform", "Pieces/"})
                if (e.text.find(who) != std::string::npos) {
                    out += e.text + "\n";
                    break;
                }
        }
        return out;
    }

    RaceHarness h;
    RecordingCoinCollector coins;
    RecordingTutorialPoints tutorial;
};

}  // namespace quorvex::test
