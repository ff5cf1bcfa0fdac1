#pragma once
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IUIManager.h"
#include "game/racer/IRaceHost.h"

namespace qv {
class GameObject;
}

namespace quorvex {

class PlayerController;

/// A developer ride of one test track in the game scene (`quorvex --track test_flat`): the track
/// template and the racer template are placed as the race start would place them, the game camera
/// follows the rider (fly-in, then follow), and after the usual 3 s countdown the rider rides; taps
/// jump. Pieces and riders that have no art yet get plain stand-in shapes from their colliders, so
/// that there is something to look at. While no race manager is installed it answers the racer
/// as one (an elimination race of two laps, the track's start direction).
///
/// Sits on an object of the game scene and does nothing unless a track was requested.
class PreviewRace : public qv::Component, private IRaceHost, private IUIManager {
    QV_COMPONENT(PreviewRace)
  public:
    /// Seconds from the level's creation to the start signal (the race start's countdown).
    static constexpr float kCountdown = 3.0f;
    /// Colour of riding ground without art.
    static constexpr glm::vec3 kRoadColor{0.38f, 0.42f, 0.56f};

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<PreviewRace>& b);

    /// Asks the next PreviewRace that starts to ride `track` (a resource path, or a bare name
    /// looked up under "Prefabs/Tracks/"). Empty: no ride.
    static void Request(const std::string& track);
    /// The pending request, if any.
    static const std::optional<std::string>& Requested() { return requested; }

    /// When a ride is requested, installs itself as the screen shell (with the shell's do-nothing
    /// defaults), so that the screens stay closed: the menu would hide the racers.
    void Awake() override;
    /// Starts the ride when one was requested.
    void Start() override;
    /// Uninstalls itself as race manager and as screen shell.
    void OnDestroy() override;

    /// The rider placed (null before the ride starts or without one).
    PlayerController* Rider() const { return rider.Get(); }
    /// True once the start signal was given.
    bool Started() const { return started; }

    /// Gives every object under `root` that has solid box colliders but no mesh renderer anywhere
    /// below it a box of the collider's size: riding ground (layer 10) in kRoadColor, the rest in
    /// a bright palette. Returns how many stand-ins were made.
    static int AddTrackStandIns(qv::GameObject& root);
    /// Gives a racer without any mesh renderer a plain rider-on-a-bike shape under its visual
    /// root. Returns true when it made one.
    static bool AddRiderStandIn(PlayerController& racer);

  private:
    int LapCount() const override { return 2; }
    glm::vec3 GetStartDirection(const Level* level) const override;
    qv::Routine Ride(std::string trackPath);

    static inline std::optional<std::string> requested;
    qv::Ref<PlayerController> rider;
    qv::Ref<qv::GameObject> track;
    glm::vec3 startDirection{1.0f, 0.0f, 0.0f};
    bool installed = false;
    bool shellInstalled = false;
    bool started = false;
};

}  // namespace quorvex
