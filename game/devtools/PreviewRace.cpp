/*
 * Turns a pending track name into one playable ride inside the running game scene. The name waits
 * in a static slot: Awake only looks at it, to take over the screen shell, and Start consumes it
 * and launches the Ride coroutine. Ride places the track, finds or creates a racer, fills in
 * missing shapes, and then spans frames to raise the level-created event, wait out the countdown
 * and raise the start event. Two flags record which global roles were taken, so that OnDestroy
 * gives back just those.
 */
#include "game/devtools/PreviewRace.h"

#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/SceneResManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/RideTool.h"
#include "game/presentation/CameraController.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/StartMarker.h"

namespace quorvex {

namespace {
constexpr int kRidingGroundLayer = 10;

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xFF4D5E gives 255/255 = 1.0, 77/255
// ≈ 0.30 and 94/255 ≈ 0.37.
glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Searches depth first and stops at the first mesh renderer. The object itself counts, not just
// its descendants.
bool HasArt(const qv::GameObject& object) {
    if (object.GetComponent<qv::MeshRenderer>())
        return true;
    for (qv::Transform* child : object.GetTransform().Children())
        if (HasArt(child->GetGameObject()))
            return true;
    return false;
}

void AddShape(qv::GameObject& parent, const std::string& name, std::shared_ptr<qv::Mesh> mesh,
              const glm::vec4& color) {
    qv::GameObject* shape = parent.GetWorld().CreateObject(name, &parent);
    // The shape takes its parent's layer, so it is classed like the piece it stands for.
    shape->SetLayer(parent.Layer());
    auto* r = shape->AddComponent<qv::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(qv::MeshRenderer::SharedFor("Quorvex/Lit", color, ""));
}

// A rider on a bike about one racer-local unit tall, facing +x (the racer's own frame).
std::shared_ptr<qv::Mesh> RiderStandInMesh() {
    static std::shared_ptr<qv::Mesh> mesh = [] {
        qv::MeshBuilder b;
        b.Color(Hex(0xFF6A1A)).Capsule({0.0f, 0.62f, 0}, 0.13f, 0.44f, 10, 2);
        b.Color(Hex(0xF2C9A0)).Sphere({0.02f, 0.94f, 0}, 0.11f, 10, 6);
        b.Color(Hex(0x2E86FF)).Sphere({0.03f, 0.98f, 0}, 0.12f, 10, 6);
        b.Color(Hex(0x2B2B33)).Box({0.06f, 0.42f, 0}, {0.46f, 0.05f, 0.05f});
        b.Color(Hex(0x2B2B33)).Box({0.18f, 0.58f, 0}, {0.04f, 0.28f, 0.04f});
        // A quarter turn about x brings the y axis onto z, so the wheels' axles lie across the +x
        // riding direction. Each wheel is turned first and then moved; its centre height equals
        // its radius, 0.18, so the rim touches y = 0.
        const glm::mat4 wheelTurn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
        b.Color(Hex(0x1E1E24));
        b.Transform(glm::translate(glm::mat4(1.0f), {-0.22f, 0.18f, 0}) * wheelTurn)
            .Cylinder({}, 0.18f, 0.05f, 14);
        b.Transform(glm::translate(glm::mat4(1.0f), {0.3f, 0.18f, 0}) * wheelTurn)
            .Cylinder({}, 0.18f, 0.05f, 14);
        return b.Build("RiderStandIn");
    }();
    return mesh;
}
}  // namespace

void PreviewRace::DescribeFields(qv::FieldTableBuilder<PreviewRace>& b) {
    b.Name("PreviewRace");
}

// The slot holds one name: a second request before a ride starts replaces the first, and an empty
// name cancels it.
void PreviewRace::Request(const std::string& trackName) {
    if (trackName.empty())
        requested.reset();
    else
        requested = trackName;
}

// Leaves the request in place, because Start still needs it.
void PreviewRace::Awake() {
    if (!requested)
        return;
    IUIManager::SetCurrent(this);
    shellInstalled = true;
}

void PreviewRace::Start() {
    if (!requested)
        return;
    const std::string path = RideTool::TrackPath(*requested);
    // Cleared before the ride begins, so a later PreviewRace does not repeat it, even if this ride
    // fails to load.
    requested.reset();
    StartRoutine(Ride(path));
}

void PreviewRace::OnDestroy() {
    // The current host is compared with this object because another one may have been installed
    // since, and that one must stay.
    if (installed && IRaceHost::Current() == this)
        IRaceHost::SetCurrent(nullptr);
    installed = false;
    if (shellInstalled && IUIManager::Current() == this)
        IUIManager::SetCurrent(nullptr);
    shellInstalled = false;
}

// Gives the same answer for any level. Ride sets the direction before it installs this object as
// host, so the +x default is not what a racer gets through the host.
glm::vec3 PreviewRace::GetStartDirection(const Level* level) const {
    (void)level;
    return startDirection;
}

int PreviewRace::AddTrackStandIns(qv::GameObject& root) {
    static const std::array<unsigned, 5> palette = {0xFF4D5E, 0xFFC83D, 0x4D7CFF, 0xB65CFF, 0x3FC46A};
    int made = 0;
    std::vector<qv::GameObject*> stack{&root};
    while (!stack.empty()) {
        qv::GameObject* object = stack.back();
        stack.pop_back();
        if (!HasArt(*object)) {
            for (qv::BoxCollider* box : object->GetComponents<qv::BoxCollider>()) {
                if (box->IsTrigger())
                    continue;
                // The palette index counts ground pieces too. If the first box is ground, the next
                // obstacle takes entry 1, and the sixth box wraps round to entry 0.
                const glm::vec4 color = object->Layer() == kRidingGroundLayer
                                            ? glm::vec4(kRoadColor, 1.0f)
                                            : Hex(palette[static_cast<std::size_t>(made) % palette.size()]);
                AddShape(*object, "StandIn",
                         qv::MeshBuilder().Box(box->Center(), box->Size()).Build("StandInBox"), color);
                ++made;
            }
        }
        for (qv::Transform* child : object->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
    return made;
}

bool PreviewRace::AddRiderStandIn(PlayerController& racer) {
    // Without a separate visual root the shape hangs on the racer's own object.
    qv::GameObject* visual = racer.parentTransform ? racer.parentTransform.Get() : &racer.GetGameObject();
    if (HasArt(*visual))
        return false;
    AddShape(*visual, "RiderStandIn", RiderStandInMesh(), glm::vec4(1.0f));
    return true;
}

// The path is taken by value because the coroutine outlives Start's local string across its waits.
qv::Routine PreviewRace::Ride(std::string trackPath) {
    qv::World& world = GetGameObject().GetWorld();
    qv::GameObject* trackRoot = qv::TemplateLoader::Instantiate(world, trackPath);
    if (!trackRoot) {
        qv::Log::Error("Preview: track '" + qv::Log::Printable(trackPath) + "' did not load");
        co_return;
    }
    track = trackRoot;
    const StartMarker::StartPose pose = StartMarker::StartPoseOf(*trackRoot, "Preview", trackPath);
    const glm::vec3 startPosition = pose.position;
    startDirection = pose.direction;
    // The scene's own human racer rides when the race manager has racers; the others sit out.
    PlayerController* controller = nullptr;
    if (GameManager* manager = GameManager::Instance()) {
        for (std::size_t i = 0; i < manager->players.size(); ++i) {
            PlayerController* p = manager->players[i].Get();
            if (!p)
                continue;
            // The first human racer is kept; AI racers and further humans are deactivated. With
            // only AI racers all of them sit out and the template below supplies the rider.
            if (!controller && !p->isAIPlayer)
                controller = p;
            else
                p->DeActivePlayer();
        }
        if (controller)
            controller->GetTransform().SetPosition(startPosition);
    }
    if (!controller) {
        qv::GameObject* racerRoot = nullptr;
        {
            // The racer is moved to the start inside the deferral scope, so that it is already in
            // place when it activates.
            qv::World::DeferActivation defer(world);
            racerRoot = qv::TemplateLoader::Instantiate(world, RideTool::RacerTemplate);
            if (racerRoot)
                racerRoot->GetTransform().SetPosition(startPosition);
        }
        controller = racerRoot ? racerRoot->GetComponent<PlayerController>() : nullptr;
    }
    if (!controller) {
        qv::Log::Error("Preview: the racer template did not load or has no PlayerController");
        co_return;
    }
    rider = controller;
    if (controller->playerName.empty())
        controller->playerName = "Player";
    controller->SetStartDirection(startDirection);
    controller->SetActivePlayer();
    // Dressed as the player chose (a race start does this when the search begins).
    if (IRacerVisual* visual = controller->curPlayerBase) {
        visual->ShowPlayerCharacter(PlayerPrefsManager::GetCurPlayerSkin());
        visual->ShowBikeSkin(PlayerPrefsManager::GetCurBikeSkin());
    }
    if (SceneResManager* scenery = SceneResManager::Instance())
        scenery->ShowBg();  // the current stage's background and road colour
    const int standIns = AddTrackStandIns(*trackRoot);
    const bool riderStandIn = AddRiderStandIn(*controller);
    // An installed race manager keeps its role, and the flag stays false so OnDestroy leaves it
    // alone.
    if (!IRaceHost::Current()) {
        IRaceHost::SetCurrent(this);
        installed = true;
    }
    qv::Log::Plain("Preview: riding '" + trackPath + "' (" + std::to_string(standIns) + " stand-in pieces" +
                   (riderStandIn ? ", stand-in rider)" : ")"));

    co_await qv::NextFrame{};  // everything placed has started
    RaceEvents::LevelCreatedEvent.Invoke(nullptr);
    if (CameraController* cam = CameraController::Instance()) {
        cam->SetPlayer(controller);
        cam->SetCamera();
        cam->AnimateCamera();
    }
    co_await qv::Seconds{kCountdown};
    RaceEvents::GameStartedEvent.Invoke(nullptr);
    started = true;
}

}  // namespace quorvex
