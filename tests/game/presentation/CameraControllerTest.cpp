// The race camera over a real racer (the shipped racer template on flat ground, headless).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ShakeEffect.h"
#include "game/racer/RaceHarness.h"

namespace quorvex::test {
namespace {

using PlayerState = GameDefine::PlayerState;

// Checks the race camera and its shake against a simulated race. The fixture builds flat ground, a
// racer and a camera object; a test then puts the camera in one of its modes (following, fly-in,
// win close-up, fixed), advances the harness and compares the position with one worked out from
// the racer. Step(1) advances 1/60 s, so waits convert directly into steps. Many tests take one
// step before calling the controller, so that the components have had their first frame.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Holds one camera object carrying both the controller and the shake, so shake tests move the same
// transform the controller drives. The harness owns the world; the raw pointers stay valid as long
// as h does.
class CameraControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.AddFlatGround();
        racer = &h.PlaceRacer({0, 0, 0});
        qv::GameObject* camObj = h.GetWorld().CreateObject("Main Camera");
        camObj->GetTransform().SetPosition({0, 8, -33});
        camObj->GetTransform().SetEulerAngles(kAngles);
        camObj->AddComponent<qv::Camera>();
        cam = camObj->AddComponent<CameraController>();
        shake = camObj->AddComponent<ShakeEffect>();
        cam->SetPlayer(racer);
    }
    // h is a member and is destroyed after TearDown, so the controller is still alive here and
    // must still be the registered instance.
    void TearDown() override { EXPECT_EQ(CameraController::Instance(), cam); }

    glm::vec3 CamPos() { return cam->GetTransform().Position(); }
    // The follow position: 6.5 above and 33 behind the racer's camera target, plus 4.5 units per
    // unit of look-ahead. A look-ahead of {1, 0, 0} gives an offset of (4.5, 6.5, -33).
    glm::vec3 Expected(const glm::vec3& lookAhead) {
        return racer->GetCamTarget() + glm::vec3(0, 6.5f, -33) + lookAhead * 4.5f;
    }

    static constexpr glm::vec3 kAngles{10, 0, 0};
    RaceHarness h;
    PlayerController* racer = nullptr;
    CameraController* cam = nullptr;
    ShakeEffect* shake = nullptr;
};

TEST_F(CameraControllerTest, PlacedAtTheFollowPositionThenFollowsTheRiderWithoutTurning) {
    h.Step(1);
    cam->GetTransform().SetEulerAngles({0, 30, 0});  // something turned it meanwhile
    // Places the camera at once, without smoothing, and undoes the 30 degree turn.
    cam->SetCamera();
    EXPECT_TRUE(cam->followPlayer);
    ExpectNear(CamPos(), Expected({1, 0, 0}));
    ExpectNear(cam->GetTransform().EulerAngles(), kAngles, 1e-2f);

    h.StartRace();
    h.StepSeconds(3.0);
    // Smoothing keeps the camera some way behind a moving target, so the test bounds the gap
    // instead of expecting an exact position.
    const float lag = glm::length(CamPos() - Expected(racer->GetCamDirection()));
    EXPECT_GT(racer->GetTransform().Position().x, 20.0f) << "the rider rode on";
    EXPECT_LT(lag, 5.0f) << "the camera keeps up with a riding racer";
    ExpectNear(cam->GetTransform().EulerAngles(), kAngles, 1e-2f);
}

TEST_F(CameraControllerTest, SmoothingTimeFollowsSpeedAndSnapsWhenFarBehind) {
    struct Case {
        float multiplier, distance, expected;
    };
    // The rows fit 0.3 divided by the speed multiplier, held between 0.1 and 0.3: 2 gives 0.15, 4
    // would give 0.075 and is raised to 0.1, and 0.5 and 0 stay at 0.3. From a distance of 40 the
    // time is 0.1 whatever the speed; 39.9 still gives 0.3.
    for (const Case& c :
         {Case{1.0f, 10, 0.3f}, Case{2.0f, 10, 0.15f}, Case{0.5f, 10, 0.3f}, Case{4.0f, 10, 0.1f},
          Case{1.0f, 39.9f, 0.3f}, Case{1.0f, 40, 0.1f}, Case{2.0f, 200, 0.1f}, Case{0.0f, 5, 0.3f}}) {
        racer->Motion().SetSpeedMultiplier(c.multiplier);
        EXPECT_FLOAT_EQ(cam->SmoothTime(c.distance), c.expected) << c.multiplier << " at " << c.distance;
    }
}

TEST_F(CameraControllerTest, LooksAheadAlongTheRidersCameraDirection) {
    struct Case {
        PlayerState state;
        glm::vec3 moveDirection, lookAhead;
    };
    // Climbing up turns the look-ahead against the move direction, and a pole stretches it by
    // half: moving left on a pole gives -1.5 * 4.5 = -6.75 units.
    for (const Case& c : {Case{PlayerState::OnGround, {1, 0, 0}, {1, 0, 0}},
                          Case{PlayerState::OnGround, {-1, 0, 0}, {-1, 0, 0}},
                          Case{PlayerState::ClimbingUp, {1, 0, 0}, {-1, 0, 0}},
                          Case{PlayerState::OnPole, {-1, 0, 0}, {-1.5f, 0, 0}}}) {
        racer->SetMoveDirection(c.moveDirection);
        racer->UpdateState(c.state);
        ExpectNear(cam->FollowPosition(), Expected(c.lookAhead));
    }
}

TEST_F(CameraControllerTest, ATeleportedRiderIsCaughtUpWithTheShortSmoothing) {
    h.Step(1);
    cam->SetCamera();
    racer->GetTransform().SetPosition({120, 0, 0});  // far beyond the snap distance
    h.Step(30);                                      // half a second
    EXPECT_LT(glm::length(CamPos() - Expected({1, 0, 0})), 1.0f);
}

TEST_F(CameraControllerTest, FlyInStartsFifteenBackWaitsGlidesAndThenFollows) {
    h.Step(1);
    cam->SetCamera();
    const glm::vec3 follow = CamPos();
    cam->AnimateCamera();
    // The fly-in keeps the camera's rotation, so the direction read after the call also describes
    // the path from start to follow position.
    const glm::vec3 forward = cam->GetTransform().Forward();
    ExpectNear(CamPos(), follow - forward * 15.0f);
    EXPECT_FALSE(cam->followPlayer);
    h.StepSeconds(0.75);
    ExpectNear(CamPos(), follow - forward * 15.0f);  // still waiting
    // 1.3 s after the call. done is the share of the 15 units already covered; a constant speed
    // would give about 0.5 here, so 0.55 tells the easing apart from it.
    h.StepSeconds(0.55);                             // half-way through the glide: ease-out is past half
    const float done = glm::length(CamPos() - (follow - forward * 15.0f)) / 15.0f;
    EXPECT_GT(done, 0.55f);
    EXPECT_LT(done, 1.0f);
    h.StepSeconds(0.6);
    ExpectNear(CamPos(), follow);
    EXPECT_FALSE(cam->followPlayer) << "settles 0.5 s before following";
    h.StepSeconds(0.5);
    EXPECT_TRUE(cam->followPlayer);
}

TEST_F(CameraControllerTest, WinCloseUpGlidesToTheTricksOffsetAndStops) {
    h.Step(1);
    cam->SetCamera();
    racer->SetMoveDirection({-1, 0, 0});  // moving left: the trick's left-hand offset is negative
    // The last term is the trick's offset of 2 times the move direction, so x shifts by -2 for a
    // racer moving left.
    const glm::vec3 target = racer->GetCamTarget() + glm::vec3(0, 3, -12) + glm::vec3(-1, 0, 0) * 2.0f;
    cam->WinCam(racer, 2.0f);
    EXPECT_FALSE(cam->followPlayer);
    ExpectNear(cam->offset, {0, 3, -12});
    const float before = glm::length(CamPos() - target);
    // Two seconds, in which the glide must cover at least 95 percent of the way.
    h.Step(120);
    EXPECT_LT(glm::length(CamPos() - target), before * 0.05f);
    ExpectNear(cam->GetTransform().EulerAngles(), kAngles, 1e-2f);

    // Starts a second close-up and cuts it after one step. Moving the racer afterwards shows that
    // stopping ends the tracking and does not hand the camera back to following.
    cam->WinCam(racer, 2.0f);
    h.Step(1);
    cam->StopWinCam();
    const glm::vec3 stopped = CamPos();
    racer->GetTransform().SetPosition({50, 0, 0});
    h.Step(10);
    ExpectNear(CamPos(), stopped);
    cam->WinCam(nullptr, 1.0f);  // no racer: nothing
    ExpectNear(CamPos(), stopped);
}

TEST_F(CameraControllerTest, FixedPositionAndClearFlags) {
    h.Step(1);
    cam->WinCam(racer, 1.0f);
    // Called while a close-up is running: the fixed position has to cancel it, or the glide would
    // pull the camera away during the 20 steps.
    cam->SetCamPos({5, 6, 7});
    h.Step(20);
    ExpectNear(CamPos(), {5, 6, 7});
    EXPECT_FALSE(cam->followPlayer);
    cam->SetCamClearFlags(true);  // the background shows, and the sky dome is its sky
    EXPECT_EQ(cam->Cam->clearFlags, qv::CameraClearFlags::Skybox);
    cam->SetCamClearFlags(false);
    EXPECT_EQ(cam->Cam->clearFlags, qv::CameraClearFlags::SolidColor);
}

TEST(CameraSmoothDamp, ConvergesWithoutOvershootAtAnyFrameRate) {
    // The last value is as long as the smoothing time itself, a very slow frame in which a plain
    // spring step could overshoot.
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144, 0.3f}) {
        glm::vec3 pos(0.0f), vel(0.0f);
        const glm::vec3 target(10, -4, 2);
        float lastDistance = glm::length(target);
        for (int i = 0; i < static_cast<int>(3.0f / dt); ++i) {
            // vel is updated by the call and carries the speed into the next one, so it must live
            // outside the loop.
            pos = CameraController::SmoothDamp(pos, target, vel, 0.3f, dt);
            const float d = glm::length(target - pos);
            EXPECT_LE(d, lastDistance + 1e-5f) << "dt " << dt;
            // The path starts at the origin, so target is also the direction of travel; a negative
            // product would mean the point had passed it.
            EXPECT_GE(glm::dot(target - pos, target), -1e-4f) << "never past the target";
            lastDistance = d;
        }
        EXPECT_LT(lastDistance, 0.01f) << "dt " << dt;
    }
}

// --- shake ---------------------------------------------------------------------------------------

TEST_F(CameraControllerTest, ShakesRunTheirCourseAndPutTheObjectBackExactly) {
    h.Step(1);
    EXPECT_FALSE(shake->Enabled()) << "off before its first frame";
    struct Case {
        void (*start)(ShakeEffect&);
        float budget, amount, decrease, seconds;
    };
    const glm::vec3 home = cam->GetTransform().LocalPosition();
    // The duration is budget divided by decrease: 1 / 5 = 0.2 s and 1 / 2 = 0.5 s. The amount
    // limits the distance, not the time.
    const Case cases[] = {Case{[](ShakeEffect& s) { s.EnableLiteShake(); }, 1, 0.08f, 5, 0.2f},
                          Case{[](ShakeEffect& s) { s.EnableShake(); }, 1, 16, 2, 0.5f},
                          Case{[](ShakeEffect& s) { s.EnableShake_Small(); }, 1, 5, 5, 0.2f}};
    for (const Case& c : cases) {
        c.start(*shake);
        EXPECT_TRUE(shake->Enabled());
        EXPECT_FLOAT_EQ(shake->shake, c.budget);
        EXPECT_FLOAT_EQ(shake->shakeAmount, c.amount);
        EXPECT_FLOAT_EQ(shake->decreaseFactor, c.decrease);
        float maxOffset = 0.0f;
        double t = 0;
        // The 5 s limit ends the loop even if a shake never switches itself off.
        while (shake->Enabled() && t < 5) {
            h.Step(1);
            t += 1.0 / 60;
            maxOffset = std::max(maxOffset, glm::length(cam->GetTransform().LocalPosition() - home));
        }
        EXPECT_NEAR(t, c.seconds, 0.05) << "lasts its time";
        EXPECT_GT(maxOffset, 0.0f);
        EXPECT_LE(maxOffset, c.amount + 1e-4f) << "within the unit sphere times the amount";
        // Compared without tolerance, so repeated shakes cannot make the camera drift.
        EXPECT_EQ(cam->GetTransform().LocalPosition(), home) << "exactly back";
        EXPECT_FALSE(shake->canShake);
    }
}

TEST_F(CameraControllerTest, LongAndUnlimitedShakesStopOnRequest) {
    h.Step(1);
    const glm::vec3 home = cam->GetTransform().LocalPosition();
    shake->ShakeForSomeTime();
    EXPECT_FLOAT_EQ(shake->shake, 100);
    h.Step(60);
    // One second takes 1 off the budget of 100, so left alone this shake would run for about 100
    // s.
    EXPECT_NEAR(shake->shake, 99.0f, 0.05f);
    shake->StopShake();
    EXPECT_EQ(cam->GetTransform().LocalPosition(), home);
    EXPECT_FALSE(shake->Enabled());

    shake->ShakeUnlimited();
    // Ten seconds without using up any budget; the unlimited flag keeps it at 100 until StopShake
    // clears it.
    h.Step(600);
    EXPECT_TRUE(shake->Enabled());
    EXPECT_FLOAT_EQ(shake->shake, 100);
    shake->StopShake();
    EXPECT_FALSE(shake->shakeUnlimited);
    EXPECT_EQ(cam->GetTransform().LocalPosition(), home);
    h.Step(5);
    EXPECT_EQ(cam->GetTransform().LocalPosition(), home);
}

}  // namespace
}  // namespace quorvex::test
