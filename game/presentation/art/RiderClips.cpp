/*
 * Builds the rider's animations as timed keys from formulas and hand-set values. The helpers at
 * the top turn a function of phase 0..1 into rotation or offset keys; Riding, Air, Obstacles and
 * Dance combine them into clips, and All gathers these and adds a mirrored left version of each
 * dance. Register passes the result to the library, while Names builds the same set again to read
 * the names. Angles are in degrees and times in seconds, with x forward, y up and a positive z
 * turn lifting the nose.
 */
#include "game/presentation/art/RiderClips.h"

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "engine/anim/BoneClip.h"
#include "engine/anim/BoneClipLibrary.h"
#include "engine/core/Transform.h"

namespace quorvex {

namespace {

using glm::vec3;
using Clip = qv::BoneClip;

// Feeds the sines, which work in radians; the angles given to the clips are in degrees.
constexpr float kTau = glm::two_pi<float>();
// The middle of rider and bike, about which the flips turn (Root space).
const vec3 kCentre(0.0f, 0.38f, 0.0f);
// The rear wheel's contact with the ground, about which wheelies and wall rides turn.
const vec3 kRearContact(-0.24f, 0.0f, 0.0f);

// Adds `keys` + 1 evenly spaced keys over [t0, t1] for `bone` from `euler(phase 0..1)`.
void Keys(Clip& c, const std::string& bone, float t0, float t1, int keys,
          const std::function<vec3(float)>& euler) {
    // Both ends get a key, so a function with equal values at phase 0 and 1 closes without a jump.
    // Four keys over 0 to 2 s land at 0, 0.5, 1, 1.5 and 2. `keys` must be at least 1: zero would
    // divide zero by zero and give a NaN time.
    for (int i = 0; i <= keys; ++i) {
        const float f = float(i) / float(keys);
        c.Rotate(bone, t0 + (t1 - t0) * f, euler(f));
    }
}
void Offsets(Clip& c, const std::string& bone, float t0, float t1, int keys,
             const std::function<vec3(float)>& off) {
    // Spaced as in Keys, so equal ranges and key counts put a bone's rotation and offset on the
    // same times. Rider_WallSlide depends on that match.
    for (int i = 0; i <= keys; ++i) {
        const float f = float(i) / float(keys);
        c.Move(bone, t0 + (t1 - t0) * f, off(f));
    }
}
// Root turned by `euler` about `pivot`, which stays in place.
void RootAbout(Clip& c, float t, const vec3& euler, const vec3& pivot) {
    const glm::quat q = qv::Transform::FromEuler(euler);
    c.Rotate("Root", t, q);
    // The rotation takes the pivot to q * pivot and the offset carries it back. Half a turn about
    // z with kCentre sends (0, 0.38, 0) to (0, -0.38, 0), so the offset is (0, 0.76, 0). Without
    // it the bike would swing about the Root's origin.
    c.Move("Root", t, pivot - q * pivot);
}
// A full turn of the Root about z (backflip, positive = nose up and over) between t0 and t1.
void Flip(Clip& c, float t0, float t1, float turns = 1.0f) {
    // Eight keys a turn make steps of 45 degrees, well short of the 180 at which the shorter way
    // round becomes ambiguous. Two keys at 0 and 360 alone would be the same orientation and show
    // no turn. `turns` must be at least 0.125, or there are zero keys to divide by.
    const int keys = int(8 * turns);
    for (int i = 0; i <= keys; ++i) {
        const float f = float(i) / float(keys);
        RootAbout(c, t0 + (t1 - t0) * f, vec3(0, 0, 360.0f * turns * f), kCentre);
    }
}
// Pedalling over [0, len]: `cycles` crank turns, wheels rolling twice as fast, legs following.
void Pedal(Clip& c, float len, int cycles, float legSwing = 1.0f) {
    // Crank keys are 45 degrees apart; the wheels turn twice as far and get twice the keys, which
    // keeps the same step. `cycles` is a whole number of at least 1, so crank, wheels and legs
    // finish where they began.
    const int keys = 8 * cycles;
    Keys(c, "Bike_Crank", 0, len, keys, [&](float f) { return vec3(0, 0, -360.0f * float(cycles) * f); });
    for (const char* w : {"Bike_WheelR", "Bike_WheelF"})
        Keys(c, w, 0, len, keys * 2, [&](float f) { return vec3(0, 0, -720.0f * float(cycles) * f); });
    // The legs run half a turn apart, and the shin leads the thigh's sine by a quarter with the
    // opposite sign. At phase 0 with full swing the right thigh is at 0 and its shin at -20, while
    // the left shin is at +20.
    for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "R" : "L";
        const float ph = side == 0 ? 0.0f : 0.5f;
        Keys(c, "UpperLeg_" + s, 0, len, keys, [&, ph](float f) {
            return vec3(0, 0, legSwing * 16.0f * std::sin(kTau * (float(cycles) * f + ph)));
        });
        Keys(c, "LowerLeg_" + s, 0, len, keys, [&, ph](float f) {
            return vec3(0, 0, legSwing * -20.0f * std::sin(kTau * (float(cycles) * f + ph + 0.25f)));
        });
    }
}
// Equal keys at both ends keep the pose constant. Other rotation keys on the same bone would fall
// between them and bend it, so a held bone belongs to one helper call.
void Hold(Clip& c, const std::string& bone, float len, const vec3& euler) {
    c.Rotate(bone, 0, euler).Rotate(bone, len, euler);
}
void HoldAt(Clip& c, const std::string& bone, float len, const vec3& offset) {
    c.Move(bone, 0, offset).Move(bone, len, offset);
}
// Both arms reaching up over the head (holding a bar, a rope, a handle).
void ArmsUp(Clip& c, float len, float upper = 150.0f, float lower = -15.0f) {
    // Raising an arm is a turn about z, which has the same sign on both sides, so left and right
    // take equal angles. Turns about x need opposite signs, as in Dance_ChickenStrut.
    for (const char* s : {"L", "R"}) {
        Hold(c, std::string("UpperArm_") + s, len, vec3(0, 0, upper));
        Hold(c, std::string("LowerArm_") + s, len, vec3(0, 0, lower));
    }
}

std::shared_ptr<Clip> Make(const std::string& name, float len) {
    return std::make_shared<Clip>(name, len);
}

void Add(std::vector<std::shared_ptr<Clip>>& out, std::shared_ptr<Clip> c) {
    out.push_back(std::move(c));
}

// Clips for riding on the ground or along an overhead line. Except for Rider_CaHan, they end in
// the pose they start with, so they can repeat without a jump.
std::vector<std::shared_ptr<Clip>> Riding() {
    std::vector<std::shared_ptr<Clip>> out;
    {
        auto c = Make("Rider_Idle", 2.0f);
        // Four keys over one sine cycle fall on its zero crossings and peaks: 0, 3, 0, -3, 0
        // degrees. Fewer keys would miss a peak.
        Keys(*c, "Spine", 0, 2.0f, 4, [](float f) { return vec3(0, 0, 3.0f * std::sin(kTau * f)); });
        Keys(*c, "Head", 0, 2.0f, 4, [](float f) { return vec3(0, 12.0f * std::sin(kTau * f), 0); });
        Add(out, c);
    }
    {
        // RiderArt::Register looks this name up to decide whether to register the clips, so a
        // rename must be made there too.
        auto c = Make("Rider_Run", 0.6f);
        Pedal(*c, 0.6f, 1);
        Offsets(*c, "Hips", 0, 0.6f, 4, [](float f) { return vec3(0, 0.004f * std::sin(2 * kTau * f), 0); });
        Keys(*c, "Spine", 0, 0.6f, 4, [](float f) { return vec3(0, 4.0f * std::sin(kTau * f), 0); });
        Add(out, c);
    }
    {
        auto c = Make("Rider_Ramp", 0.6f);
        // Two crank turns in the time Rider_Run takes for one, with the thigh swing cut to 12.8
        // degrees. The head turns back by 10 against the spine's forward lean of 12.
        Pedal(*c, 0.6f, 2, 0.8f);
        Hold(*c, "Spine", 0.6f, vec3(0, 0, -12));
        HoldAt(*c, "Hips", 0.6f, vec3(0.01f, -0.015f, 0));
        Hold(*c, "Head", 0.6f, vec3(0, 0, 10));
        Add(out, c);
    }
    {
        auto c = Make("Rider_ForceRun", 0.8f);
        // A slower, heavier stroke than Rider_Run: one crank turn in 0.8 s, with the thigh
        // swinging 19.2 degrees.
        Pedal(*c, 0.8f, 1, 1.2f);
        Keys(*c, "Spine", 0, 0.8f, 4, [](float f) { return vec3(0, 6.0f * std::sin(kTau * f), -16.0f); });
        Hold(*c, "Head", 0.8f, vec3(0, 0, 14));
        Add(out, c);
    }
    for (const char* side : {"R", "L"}) {
        // Under a force area: one hand up, pulling along an overhead line while pedalling.
        auto c = Make(std::string("Rider_ForceHand") + side, 0.8f);
        // Pedal keys the bike and the legs, which leaves arms and spine free for the reach. The
        // raised arm moves between 142 and 158 degrees.
        Pedal(*c, 0.8f, 1);
        const std::string s(side);
        Keys(*c, "UpperArm_" + s, 0, 0.8f, 4,
             [](float f) { return vec3(0, 0, 150.0f + 8.0f * std::sin(kTau * f)); });
        Hold(*c, "LowerArm_" + s, 0.8f, vec3(0, 0, -20));
        Hold(*c, "Spine", 0.8f, vec3(0, 0, 8));
        Add(out, c);
    }
    {
        // The hand-over-hand grab: the high hand comes down as the other goes up and past it.
        auto c = Make("Rider_CaHan", 0.7f);
        Pedal(*c, 0.7f, 1);
        // This one does not close on itself: the right arm goes from 150 through 170 down to 40
        // while the left climbs from 30 through 120 to 155, so the hands have changed places by
        // the end.
        c->Rotate("UpperArm_R", 0, vec3(0, 0, 150)).Rotate("UpperArm_R", 0.35f, vec3(0, 0, 170));
        c->Rotate("UpperArm_R", 0.7f, vec3(0, 0, 40));
        c->Rotate("UpperArm_L", 0, vec3(0, 0, 30)).Rotate("UpperArm_L", 0.35f, vec3(0, 0, 120));
        c->Rotate("UpperArm_L", 0.7f, vec3(0, 0, 155));
        // Half a sine cycle over three keys takes the spine through 0, 10 and back to 0.
        Keys(*c, "Spine", 0, 0.7f, 2,
             [](float f) { return vec3(0, 0, 10.0f * std::sin(glm::pi<float>() * f)); });
        Add(out, c);
    }
    return out;
}

// Jumps and the fall. The jumps bring their tracks back to zero or to a whole turn by the end,
// which leaves the rider in a neutral pose. Rider_Fall stays around a slight nose-down pose
// instead, with matching first and last keys.
std::vector<std::shared_ptr<Clip>> Air() {
    std::vector<std::shared_ptr<Clip>> out;
    {
        // Crouch, spring, tuck.
        auto c = Make("Rider_JumpStart", 0.8f);
        c->Move("Hips", 0, vec3(0))
            .Move("Hips", 0.1f, vec3(0, -0.025f, 0))
            .Move("Hips", 0.3f, vec3(0.01f, 0.04f, 0));
        c->Move("Hips", 0.8f, vec3(0));
        // The ends are keyed before the middle, so the Root's times reach the clip as 0, 0.8, 0.2,
        // 0.5; playback depends on keys being ordered by time, not by call. The nose lifts 14
        // degrees, then drops to 4.
        for (float t : {0.0f, 0.8f})
            RootAbout(*c, t, vec3(0), kRearContact);
        RootAbout(*c, 0.2f, vec3(0, 0, 14), kRearContact);
        RootAbout(*c, 0.5f, vec3(0, 0, 4), kRearContact);
        for (const char* s : {"L", "R"}) {
            c->Rotate(std::string("UpperLeg_") + s, 0, vec3(0))
                .Rotate(std::string("UpperLeg_") + s, 0.3f, vec3(0, 0, -14));
            c->Rotate(std::string("UpperLeg_") + s, 0.8f, vec3(0));
        }
        Add(out, c);
    }
    {
        auto c = Make("Rider_JumpTurnRound", 0.9f);
        // The turn runs from 0.1 s to 0.8 s in 45 degree steps and ends on a whole turn, so the
        // rider faces forward again before the clip is over.
        for (int i = 0; i <= 8; ++i) {
            const float f = float(i) / 8.0f;
            RootAbout(*c, 0.1f + 0.7f * f, vec3(0, 360.0f * f, 0), kCentre);
        }
        c->Move("Hips", 0, vec3(0)).Move("Hips", 0.4f, vec3(0, 0.03f, 0)).Move("Hips", 0.9f, vec3(0));
        Add(out, c);
    }
    {
        auto c = Make("Rider_JumpBackFlip", 1.0f);
        Flip(*c, 0.1f, 0.85f);
        c->Rotate("Spine", 0, vec3(0)).Rotate("Spine", 0.4f, vec3(0, 0, -15)).Rotate("Spine", 1.0f, vec3(0));
        Add(out, c);
    }
    {
        // Superman: the rider leaves the saddle and stretches out behind the bars.
        auto c = Make("Rider_JumpFly", 1.1f);
        for (float t : {0.0f, 1.05f})
            c->Move("Hips", t, vec3(0));
        // The stretched pose lasts from 0.3 s to 0.75 s and is gone by 1.05 s. The shins get no
        // key at 0.75 s, so they straighten gradually from 0.3 s onward.
        c->Move("Hips", 0.3f, vec3(-0.05f, 0.09f, 0)).Move("Hips", 0.75f, vec3(-0.05f, 0.09f, 0));
        for (float t : {0.0f, 1.05f})
            c->Rotate("Spine", t, vec3(0));
        c->Rotate("Spine", 0.3f, vec3(0, 0, -38)).Rotate("Spine", 0.75f, vec3(0, 0, -38));
        for (const char* s : {"L", "R"}) {
            const std::string leg = std::string("UpperLeg_") + s;
            c->Rotate(leg, 0, vec3(0)).Rotate(leg, 0.3f, vec3(0, 0, -85)).Rotate(leg, 0.75f, vec3(0, 0, -90));
            c->Rotate(leg, 1.05f, vec3(0));
            const std::string shin = std::string("LowerLeg_") + s;
            c->Rotate(shin, 0, vec3(0)).Rotate(shin, 0.3f, vec3(0, 0, 30)).Rotate(shin, 1.05f, vec3(0));
        }
        Add(out, c);
    }
    {
        auto c = Make("Rider_JumpOneHand", 1.0f);
        // The arm is up by 0.25 s, creeps 5 degrees higher until 0.7 s and is back at 0.95 s, just
        // after the leg and spine return at 0.9 s.
        c->Rotate("UpperArm_R", 0, vec3(0)).Rotate("UpperArm_R", 0.25f, vec3(0, 0, 135));
        c->Rotate("UpperArm_R", 0.7f, vec3(0, 0, 140)).Rotate("UpperArm_R", 0.95f, vec3(0));
        c->Rotate("LowerArm_R", 0, vec3(0))
            .Rotate("LowerArm_R", 0.25f, vec3(0, 0, 25))
            .Rotate("LowerArm_R", 0.95f, vec3(0));
        c->Rotate("UpperLeg_R", 0, vec3(0))
            .Rotate("UpperLeg_R", 0.3f, vec3(-35, 0, -20))
            .Rotate("UpperLeg_R", 0.9f, vec3(0));
        c->Rotate("Spine", 0, vec3(0)).Rotate("Spine", 0.3f, vec3(-12, 0, 8)).Rotate("Spine", 0.9f, vec3(0));
        Add(out, c);
    }
    {
        auto c = Make("Rider_Fall", 0.8f);
        // The sine rides on a fixed lean, so the spine stays between 4 and 8 degrees and the arms
        // between 3 and 9.
        Keys(*c, "Spine", 0, 0.8f, 4, [](float f) { return vec3(0, 0, 6.0f + 2.0f * std::sin(kTau * f)); });
        for (const char* s : {"L", "R"})
            Keys(*c, std::string("UpperArm_") + s, 0, 0.8f, 4,
                 [](float f) { return vec3(0, 0, 6.0f + 3.0f * std::sin(kTau * f)); });
        for (float t : {0.0f, 0.8f})
            RootAbout(*c, t, vec3(0, 0, -6), kCentre);
        Add(out, c);
    }
    return out;
}

// Clips for walls, ladders, poles, ropes and lines. Their first and last keys give the same pose,
// so they can repeat for as long as the obstacle lasts.
std::vector<std::shared_ptr<Clip>> Obstacles() {
    std::vector<std::shared_ptr<Clip>> out;
    {
        // Riding up the wall: bike turned up against it on the rear wheel, pedalling hard.
        auto c = Make("Rider_ClimbUp", 0.5f);
        Pedal(*c, 0.5f, 1, 1.2f);
        // At 72 degrees the contact at x = -0.24 would land near (-0.074, -0.228); the offset of
        // about (-0.166, 0.228) puts it back on its spot.
        for (float t : {0.0f, 0.5f})
            RootAbout(*c, t, vec3(0, 0, 72), kRearContact);
        Hold(*c, "Spine", 0.5f, vec3(0, 0, -20));
        Add(out, c);
    }
    {
        // Sliding down the wall: wheels braking, one hand out against the wall.
        auto c = Make("Rider_WallSlide", 0.6f);
        Keys(*c, "Root", 0, 0.6f, 4,
             [](float f) { return vec3(0, 0, 70.0f + 1.5f * std::sin(2 * kTau * f)); });
        // Repeats the angle formula, range and key count of the rotation above so that the rear
        // contact stays put. Change both together, or the wheel drifts off its spot.
        Offsets(*c, "Root", 0, 0.6f, 4, [](float f) {
            const glm::quat q = qv::Transform::FromEuler(vec3(0, 0, 70.0f + 1.5f * std::sin(2 * kTau * f)));
            return kRearContact - q * kRearContact;
        });
        Hold(*c, "UpperArm_R", 0.6f, vec3(0, 0, 70));
        Hold(*c, "LowerArm_R", 0.6f, vec3(0, 0, 30));
        Hold(*c, "Head", 0.6f, vec3(0, 0, -25));
        Add(out, c);
    }
    {
        // Ladder: bike upright against the rungs, hands and feet climbing in turn.
        auto c = Make("Rider_Ladder", 0.8f);
        for (float t : {0.0f, 0.8f})
            RootAbout(*c, t, vec3(0, 0, 80), kRearContact);
        for (int side = 0; side < 2; ++side) {
            const std::string s = side == 0 ? "R" : "L";
            // Right and left are half a cycle apart: a quarter into the clip the right arm is at
            // 105 degrees and the left at 35. The legs add another quarter, so they are at full
            // swing while the arms pass the middle.
            const float ph = side == 0 ? 0.0f : 0.5f;
            Keys(*c, "UpperArm_" + s, 0, 0.8f, 4,
                 [ph](float f) { return vec3(0, 0, 70.0f + 35.0f * std::sin(kTau * (f + ph))); });
            Keys(*c, "UpperLeg_" + s, 0, 0.8f, 4,
                 [ph](float f) { return vec3(0, 0, 20.0f * std::sin(kTau * (f + ph + 0.25f))); });
        }
        Add(out, c);
    }
    {
        // Pole: hanging below the hands, sliding down.
        auto c = Make("Rider_PoleGlide", 1.0f);
        ArmsUp(*c, 1.0f, 160.0f, -10.0f);
        Keys(*c, "Hips", 0, 1.0f, 4, [](float f) { return vec3(0, 0, 6.0f * std::sin(kTau * f)); });
        for (float t : {0.0f, 1.0f})
            RootAbout(*c, t, vec3(0, 0, -10), kCentre);
        Add(out, c);
    }
    {
        // The newer pole: spinning round it on the way down.
        auto c = Make("Rider_PoleGlideNew", 1.0f);
        ArmsUp(*c, 1.0f, 165.0f, -5.0f);
        for (int i = 0; i <= 8; ++i) {
            const float f = float(i) / 8.0f;
            RootAbout(*c, f, vec3(0, 360.0f * f, 0), vec3(0.1f, 0, 0));
        }
        Add(out, c);
    }
    {
        // Rope: hand over hand upward, bike dangling.
        auto c = Make("Rider_Rope", 0.9f);
        for (int side = 0; side < 2; ++side) {
            const std::string s = side == 0 ? "R" : "L";
            const float ph = side == 0 ? 0.0f : 0.5f;
            Keys(*c, "UpperArm_" + s, 0, 0.9f, 4,
                 [ph](float f) { return vec3(0, 0, 145.0f + 22.0f * std::sin(kTau * (f + ph))); });
            // The elbow bends most when its own hand is highest: with the upper arm at 167 degrees
            // the lower arm is at -35, and with it at 123 the lower arm is at -5.
            Keys(*c, "LowerArm_" + s, 0, 0.9f, 4,
                 [ph](float f) { return vec3(0, 0, -20.0f - 15.0f * std::sin(kTau * (f + ph))); });
        }
        for (float t : {0.0f, 0.9f})
            RootAbout(*c, t, vec3(0, 0, -18), kCentre);
        Add(out, c);
    }
    {
        // Swing bar: hanging by both hands, legs pumping with the swing.
        auto c = Make("Rider_Swing", 1.2f);
        ArmsUp(*c, 1.2f, 170.0f, 0.0f);
        // Hips and legs share one phase, so they peak together, at 14 and 25 degrees a quarter
        // into the clip.
        Keys(*c, "Hips", 0, 1.2f, 4, [](float f) { return vec3(0, 0, 14.0f * std::sin(kTau * f)); });
        for (const char* s : {"L", "R"})
            Keys(*c, std::string("UpperLeg_") + s, 0, 1.2f, 4,
                 [](float f) { return vec3(0, 0, 25.0f * std::sin(kTau * f)); });
        Add(out, c);
    }
    {
        // Zipline: one hand on the trolley, the other waving for balance.
        auto c = Make("Rider_Zipline", 1.0f);
        Hold(*c, "UpperArm_L", 1.0f, vec3(0, 0, 160));
        Hold(*c, "LowerArm_L", 1.0f, vec3(0, 0, -10));
        // The free arm sweeps between 95 and 125 degrees while the spine rocks 4 degrees to either
        // side about x, on top of its steady 10 about z.
        Keys(*c, "UpperArm_R", 0, 1.0f, 4,
             [](float f) { return vec3(-20.0f, 0, 110.0f + 15.0f * std::sin(kTau * f)); });
        Keys(*c, "Spine", 0, 1.0f, 4, [](float f) { return vec3(4.0f * std::sin(kTau * f), 0, 10); });
        for (float t : {0.0f, 1.0f})
            RootAbout(*c, t, vec3(0, 0, -6), kCentre);
        Add(out, c);
    }
    return out;
}

// --- finish dances (right-handed; the left versions are mirrors) ----------------------------------

std::shared_ptr<Clip> Dance(const std::string& trick, float len) {
    // Key times below are fractions of `len`, so a new show time stretches the whole dance. A
    // trick that matches no branch comes back as a clip without keys, so these names must match
    // kTricks.
    auto c = Make("Rider_" + trick + "_R", len);
    Clip& d = *c;
    if (trick == "Dance_Wave") {
        Hold(d, "UpperArm_R", len, vec3(0, 0, 150));
        Keys(d, "LowerArm_R", 0, len, 10, [](float f) { return vec3(0, 0, 25.0f * std::sin(5 * kTau * f)); });
        Keys(d, "Head", 0, len, 5, [](float f) { return vec3(0, 0, 8.0f * std::sin(2 * kTau * f)); });
    } else if (trick == "Dance_FistPump") {
        // The lambda recovers the key index from the phase: even keys raise the fist to 165
        // degrees, odd ones drop it to 110. Rounding matters because f * 12 may fall just below a
        // whole number and truncate to the wrong parity. The 12 must equal the key count.
        Keys(d, "UpperArm_R", 0, len, 12,
             [](float f) { return vec3(0, 0, int(std::round(f * 12)) % 2 == 0 ? 165.0f : 110.0f); });
        Hold(d, "LowerArm_R", len, vec3(0, 0, 30));
        Keys(d, "Spine", 0, len, 12,
             [](float f) { return vec3(0, 0, int(std::round(f * 12)) % 2 == 0 ? 4.0f : -4.0f); });
    } else if (trick == "Dance_WheelieSpin") {
        const int keys = 16;
        for (int i = 0; i <= keys; ++i) {
            const float f = float(i) / float(keys);
            // The pitch applies first and the spin then carries it round the vertical; the other
            // order would tilt the spin axis. Two turns in 16 steps make 45 degrees a key. The
            // first and last keys have no pitch, so over 3.2 s the front wheel rises and drops
            // within 0.2 s at either end.
            const glm::quat q = qv::Transform::FromEuler(vec3(0, 360.0f * 2.0f * f, 0)) *
                                qv::Transform::FromEuler(vec3(0, 0, i == 0 || i == keys ? 0.0f : 35.0f));
            d.Rotate("Root", f * len, q);
            d.Move("Root", f * len, kRearContact - q * kRearContact);
        }
        Hold(d, "UpperArm_L", len, vec3(0, 0, 120));
    } else if (trick == "Dance_Moonwalk") {
        // Root and wheels share two cycles with matching signs: an eighth into the clip the Root
        // is 0.06 back and the wheels are at +90, which is backward rolling, as Pedal rolls
        // forward with negative angles.
        Offsets(d, "Root", 0, len, 8, [](float f) { return vec3(-0.06f * std::sin(2 * kTau * f), 0, 0); });
        Keys(d, "Bike_WheelR", 0, len, 16,
             [](float f) { return vec3(0, 0, 90.0f * std::sin(2 * kTau * f)); });
        Keys(d, "Bike_WheelF", 0, len, 16,
             [](float f) { return vec3(0, 0, 90.0f * std::sin(2 * kTau * f)); });
        Keys(d, "Hips", 0, len, 8, [](float f) { return vec3(0, 12.0f * std::sin(4 * kTau * f), 0); });
        Keys(d, "Neck", 0, len, 8, [](float f) { return vec3(0, 0, 12.0f * std::sin(4 * kTau * f)); });
        for (const char* s : {"L", "R"})
            Keys(d, std::string("UpperArm_") + s, 0, len, 8, [s](float f) {
                return vec3(0, 0, 40.0f + 30.0f * std::sin(4 * kTau * f + (s[0] == 'L' ? 3.14f : 0)));
            });
    } else if (trick == "Dance_RobotPop") {
        // Stepped poses: each key held until the next.
        const float poses[6][3] = {{90, 0, 0},   {90, 90, 10},  {0, 90, -10},
                                   {160, 20, 0}, {20, 160, 10}, {90, 0, 0}};
        // The columns are right arm, left arm and head. Over 3 s a pose gets 0.5 s: it is keyed at
        // the start and again 0.45 s later, so the change to the next takes 0.05 s. Without the
        // second key the rider would glide instead of snapping.
        for (int i = 0; i < 6; ++i) {
            const float t0 = len * float(i) / 6.0f, t1 = len * (float(i) + 0.9f) / 6.0f;
            for (float t : {t0, t1}) {
                d.Rotate("UpperArm_R", t, vec3(0, 0, poses[i][0]));
                // Elbows follow from the upper arms: above 45 degrees the right bends by 80 and
                // the left by -60, so an arm at 90 is bent and one at 20 is straight.
                d.Rotate("LowerArm_R", t, vec3(0, 0, poses[i][0] > 45 ? 80.0f : 0.0f));
                d.Rotate("UpperArm_L", t, vec3(0, 0, poses[i][1]));
                d.Rotate("LowerArm_L", t, vec3(0, 0, poses[i][1] > 45 ? -60.0f : 0.0f));
                d.Rotate("Head", t, vec3(0, 0, poses[i][2]));
            }
        }
    } else if (trick == "Dance_GrandBow") {
        // Over 2.4 s the bow is down at 0.84 s, held until 1.68 s and up again at the end. The arm
        // peaks earlier, at 0.48 s, so it sweeps down along with the body.
        d.Rotate("Spine", 0, vec3(0)).Rotate("Spine", len * 0.35f, vec3(0, 0, -45));
        d.Rotate("Spine", len * 0.7f, vec3(0, 0, -45)).Rotate("Spine", len, vec3(0));
        d.Rotate("UpperArm_R", 0, vec3(0)).Rotate("UpperArm_R", len * 0.2f, vec3(0, 0, 160));
        d.Rotate("UpperArm_R", len * 0.45f, vec3(0, 0, 20)).Rotate("UpperArm_R", len * 0.7f, vec3(0, 0, 20));
        d.Rotate("UpperArm_R", len, vec3(0));
        d.Rotate("Head", 0, vec3(0))
            .Rotate("Head", len * 0.35f, vec3(0, 0, -25))
            .Rotate("Head", len, vec3(0));
    } else if (trick == "Dance_Handstand") {
        // Up onto the bars, legs to the sky.
        const float k[5] = {0.0f, 0.2f, 0.5f, 0.8f, 1.0f};
        const float lift[5] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
        // `lift` scales the angles and offsets, so 0 is the neutral pose and 1 the full handstand.
        // Over 3.3 s the rider is up at 0.66 s, stays until 2.64 s and is back down at the end.
        for (int i = 0; i < 5; ++i) {
            const float t = len * k[i], w = lift[i];
            d.Rotate("Hips", t, vec3(0, 0, -150.0f * w));
            d.Move("Hips", t, vec3(0.2f, 0.22f, 0) * w);
            d.Rotate("Spine", t, vec3(0, 0, 28.0f * w));
            for (const char* s : {"L", "R"}) {
                // The side term splits the legs: at full lift the left thigh is at 160 degrees and
                // the right at 140.
                d.Rotate(std::string("UpperLeg_") + s, t,
                         vec3(0, 0, 150.0f * w + (s[0] == 'L' ? 10.0f : -10.0f) * w));
                d.Rotate(std::string("LowerLeg_") + s, t, vec3(0, 0, 20.0f * w));
                d.Rotate(std::string("UpperArm_") + s, t, vec3(0, 0, -150.0f * w));
            }
        }
    } else if (trick == "Dance_AirGuitar") {
        Hold(d, "UpperArm_L", len, vec3(0, 0, 90));
        Hold(d, "LowerArm_L", len, vec3(0, 0, -20));
        Keys(d, "LowerArm_R", 0, len, 24,
             [](float f) { return vec3(0, 0, 50.0f + 30.0f * std::sin(12 * kTau * f)); });
        Hold(d, "UpperArm_R", len, vec3(0, 0, 40));
        // The absolute value makes both halves of the sine nod forward, so three cycles give six
        // nods, one every 0.5 s at 3 s. The keys alternate between 0 and -20.
        Keys(d, "Head", 0, len, 12,
             [](float f) { return vec3(0, 0, -20.0f * std::abs(std::sin(3 * kTau * f))); });
        Keys(d, "Spine", 0, len, 8, [](float f) { return vec3(0, 0, 8.0f * std::sin(2 * kTau * f)); });
    } else if (trick == "Dance_ChickenStrut") {
        for (const char* s : {"L", "R"})
            Keys(d, std::string("UpperArm_") + s, 0, len, 16, [s](float f) {
                return vec3(s[0] == 'L' ? 45.0f : -45.0f, 0, 30.0f + 25.0f * std::sin(8 * kTau * f));
            });
        // Clamping at zero gives a poke and then a rest: the keys of one cycle are 0, 0.025, 0, 0.
        // The head dip below uses the same sine and key count, so both happen together.
        Offsets(d, "Neck", 0, len, 16,
                [](float f) { return vec3(0.025f * std::max(0.0f, std::sin(4 * kTau * f)), 0, 0); });
        Keys(d, "Head", 0, len, 16,
             [](float f) { return vec3(0, 0, -15.0f * std::max(0.0f, std::sin(4 * kTau * f))); });
        Offsets(d, "Root", 0, len, 8,
                [](float f) { return vec3(0, 0.015f * std::abs(std::sin(4 * kTau * f)), 0); });
    } else if (trick == "Dance_BackflipCheer") {
        // The flip ends at 1.4 s of 4. The key after it at 0 degrees is the same orientation as
        // 360, so the Root rests for the remaining time.
        Flip(d, 0.0f, len * 0.35f);
        RootAbout(d, len, vec3(0), kCentre);
        for (const char* s : {"L", "R"}) {
            const std::string arm = std::string("UpperArm_") + s;
            // The second zero key keeps the arms down until the flip is over; without it they
            // would start rising at once. They go up between 1.4 s and 1.68 s.
            d.Rotate(arm, 0, vec3(0)).Rotate(arm, len * 0.35f, vec3(0));
            Keys(d, arm, len * 0.42f, len, 8, [s](float f) {
                return vec3(s[0] == 'L' ? 20.0f : -20.0f, 0, 160.0f + 12.0f * std::sin(4 * kTau * f));
            });
        }
    }
    return c;
}

// `name` selects the branch in Dance and forms the clip names: Dance_Wave becomes
// Rider_Dance_Wave_R and Rider_Dance_Wave_L.
struct Trick {
    const char* name;
    float seconds;
};
// The trick table's dances with the lengths of its show times.
constexpr Trick kTricks[] = {{"Dance_Wave", 2.5f},         {"Dance_FistPump", 2.6f},
                             {"Dance_WheelieSpin", 3.2f},  {"Dance_Moonwalk", 3.5f},
                             {"Dance_RobotPop", 3.0f},     {"Dance_GrandBow", 2.4f},
                             {"Dance_Handstand", 3.3f},    {"Dance_AirGuitar", 3.0f},
                             {"Dance_ChickenStrut", 3.4f}, {"Dance_BackflipCheer", 4.0f}};

// Builds a fresh set on each call: 21 clips from the three groups, then ten dances in two
// versions, 41 in total.
std::vector<std::shared_ptr<Clip>> All() {
    std::vector<std::shared_ptr<Clip>> out;
    for (auto* group : {&Riding, &Air, &Obstacles})
        for (auto& c : (*group)())
            out.push_back(std::move(c));
    for (const Trick& t : kTricks) {
        auto right = Dance(t.name, t.seconds);
        // The mirror is made from `right`, so this has to come before the move below, which leaves
        // that pointer empty.
        out.push_back(std::make_shared<Clip>(right->Mirrored("Rider_" + std::string(t.name) + "_L")));
        out.push_back(std::move(right));
    }
    return out;
}

}  // namespace

// Does not check for clips registered earlier; RiderArt::Register does that before calling.
void RiderClips::Register() {
    for (auto& c : All())
        qv::BoneClipLibrary::Register(std::move(c));
}

// Works without Register, since it reads a newly built set and not the library, but costs the
// building of all the clips. The names come in the order Register adds them.
std::vector<std::string> RiderClips::Names() {
    std::vector<std::string> names;
    for (const auto& c : All())
        names.push_back(c->Name());
    return names;
}

}  // namespace quorvex
