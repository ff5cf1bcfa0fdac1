#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shared/ComponentSingleton.h"

namespace qv {
class Camera;
}

namespace quorvex {

class PlayerController;

/// The game camera's controller (CameraController::Instance(), on the camera's object). During a
/// race it follows one racer from the side at a fixed distance and height, looking a little ahead
/// in the racer's direction of travel, with smoothing that tightens as the racer gets faster;
/// before the start it flies in; at a won finish it glides to a close-up. It never turns the
/// camera: the angles stay those the scene gave it (camDefultEuler).
///
/// Follow position = racer's camera target + (0, height, −zDistance) + camera direction ×
/// moveDistance. Following runs in LateUpdate, after the racers moved.
class CameraController : public SceneSingleton<CameraController> {
    QV_COMPONENT(CameraController)
  public:
    /// The racer followed (SetPlayer).
    qv::Ref<PlayerController> player;
    /// Base smoothing time, seconds.
    float speed = 0.3f;
    /// Distance behind the racer along the world depth axis.
    float zDistance = 33.0f;
    /// Height above the racer's camera target.
    float height = 6.5f;
    /// Look-ahead along the racer's camera direction.
    float moveDistance = 4.5f;
    /// Beyond this distance to the target the camera catches up fast.
    float snapDistance = 40.0f;
    /// Smoothing time used beyond snapDistance.
    float snapSpeed = 0.1f;
    /// The last offset used: (0, height, −zDistance) while following, (0, 3, −12) at a win.
    glm::vec3 offset{0.0f, 6.5f, -33.0f};
    /// State of the smoothing, kept between frames.
    glm::vec3 velocity{0.0f};
    /// The camera's angles as the scene set them (recorded when the controller wakes).
    glm::vec3 camDefultEuler{0.0f};
    /// Follow in LateUpdate.
    bool followPlayer = false;
    /// The camera component (the one on this object when the scene leaves it unset).
    qv::Ref<qv::Camera> Cam;

    /// Designer fields: only Cam (everything else takes its value on construction).
    static void DescribeFields(qv::FieldTableBuilder<CameraController>& b);

    /// Registers the instance, finds the camera, records camDefultEuler.
    void Awake() override;
    /// Follows the racer while followPlayer.
    void LateUpdate() override;

    /// The racer to follow.
    void SetPlayer(PlayerController* target);
    /// Level creation: enables the camera, stops the controller's routines, restores the angles,
    /// jumps to the follow position and follows from then on. Without a racer it only does the
    /// first three.
    void SetCamera();
    /// Countdown: moves 15 units back along the view, then waits 0.8 s, glides to the follow
    /// position in 1 s (ease-out cubic), waits 0.5 s and follows.
    void AnimateCamera();
    /// Won finish: glides each frame toward the racer's camera target + (0, 3, −12) + camera
    /// direction × `dis` (the trick's offset) and stops following. Null racer: nothing.
    void WinCam(PlayerController* target, float dis);
    /// Ends the close-up glide (the camera stays where it is).
    void StopWinCam();
    /// Stops following and routines, puts the camera at `pos`.
    void SetCamPos(const glm::vec3& pos);
    /// `IsDepth`: the background scenery shows behind the race, with the renderer's sky dome as its
    /// sky (clear flags Skybox); else the camera clears to its solid background colour (the menu).
    void SetCamClearFlags(bool IsDepth);

    /// Where following puts the camera now (camera target + offset + look-ahead); the camera's
    /// own position without a racer.
    glm::vec3 FollowPosition();
    /// Smoothing time for a camera `distance` away from the racer's camera target: snapSpeed at
    /// snapDistance or more, else speed ÷ the racer's speed multiplier, clamped to 0.1..0.3.
    float SmoothTime(float distance) const;
    /// Critically damped step of `current` toward `target` over `deltaTime` with smoothing time
    /// `smoothTime`, updating `currentVelocity`; never overshoots.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                float smoothTime, float deltaTime);

  private:
    qv::Routine FlyIn(glm::vec3 from, glm::vec3 to);
    qv::Routine FinishFx(glm::vec3 target);
    void Follow();

    qv::RoutineId finishFx = 0;
};

}  // namespace quorvex
