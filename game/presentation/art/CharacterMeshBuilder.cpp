/*
 * Models a character from simple shapes hung on the bones of the rider rig and returns a body mesh
 * and a glow mesh. Build() makes a one-shot Builder whose stages, from torso to trim, append to
 * two shared skinned-mesh builders that become meshes at the end. Proportions come from the body
 * name, joint positions and limb lengths from the rig layout, and colours mostly from the look. In
 * these offsets +x is the front of the character, +y is up and -z is the side the camera sees.
 * Nothing enters the glow mesh below tier 3.
 */
#include "game/presentation/art/CharacterMeshBuilder.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/presentation/art/ArtShapes.h"
#include "game/presentation/art/CharacterLook.h"
#include "game/presentation/art/RiderRigLayout.h"
#include "game/presentation/art/SkinnedMeshBuilder.h"

namespace quorvex {

namespace {

using glm::vec3;
using glm::vec4;
using L = RiderRigLayout;

// Measurements of one body type: tx is the torso's full depth along x and tw its full width along
// z, while armR, legR, headR and handR are radii. DimsOf() fills the struct by position, so a
// reordered or inserted field changes the meaning of the numbers there.
struct Dims {
    float tx, tw, armR, legR, headR, handR;
    bool belly;
};

Dims DimsOf(const std::string& body, const std::string& owner) {
    // Chunky proportions: the side view shows the torso's depth (x) and the limbs' thickness.
    if (body == "Slim")
        return {0.115f, 0.13f, 0.026f, 0.032f, 0.094f, 0.03f, false};
    if (body == "Stocky")
        return {0.16f, 0.17f, 0.036f, 0.044f, 0.1f, 0.036f, false};
    if (body == "Round")
        return {0.15f, 0.16f, 0.032f, 0.04f, 0.1f, 0.034f, true};
    if (body == "Bulky")
        return {0.185f, 0.2f, 0.043f, 0.052f, 0.102f, 0.041f, false};
    // Regular is both a real choice and the fallback, so this test decides only whether a warning
    // is logged; the numbers returned are the same. Names must match exactly, case included, so
    // "slim" ends up here.
    if (body != "Regular")
        qv::Log::Warning("CharacterLook '" + qv::Log::Printable(owner) + "': unknown body '" +
                         qv::Log::Printable(body) + "'; Regular used");
    return {0.135f, 0.15f, 0.031f, 0.038f, 0.098f, 0.033f, false};
}

// Scales the colour channels by f and leaves alpha alone. Factors below 1 darken and factors above
// 1 brighten, with the clamp cutting the excess: the default accent (1, 0.85, 0.2) at 1.3 gives
// (1, 1, 0.26), since 1.3 and 1.105 are cut to 1.
vec4 Shade(const vec4& c, float f) {
    return vec4(glm::clamp(vec3(c) * f, vec3(0.0f), vec3(1.0f)), c.a);
}

// Fixed colours for details that keep their tone whatever palette the look has, such as eyes,
// teeth, straps and metal fittings.
const vec4 kEye{0.08f, 0.08f, 0.12f, 1.0f};
const vec4 kWhite{0.97f, 0.97f, 0.97f, 1.0f};
const vec4 kSteel{0.72f, 0.75f, 0.8f, 1.0f};
const vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
const vec4 kDark{0.15f, 0.15f, 0.18f, 1.0f};

// Holds the state of one build. It keeps a reference to the look, so the look must outlive it. The
// stages append to body and glow and none of them clears what is already there, so one Builder
// serves one Build() call.
class Builder {
  public:
    Builder(const CharacterLook& look, const std::string& name)
        : look(look),
          name(name),
          d(DimsOf(look.body, name)),
          body(L::CharacterBones()),
          glow(L::CharacterBones()) {
        // headC is the head's centre measured from the Head bone, and R its radius. Face, headgear
        // and the tier 4 spike are placed from these two, so moving or resizing the head carries
        // them along. R copies d.headR, which is ready here because d is initialised before the
        // constructor's body runs.
        headC = vec3(0.0f, 0.08f, 0.0f);
        R = d.headR;
    }

    // The stages add shapes and the meshes are made last, so a new stage has to go before the
    // return. The braces fill Meshes by position, body first.
    CharacterMeshBuilder::Meshes Build() {
        Torso();
        HeadBase();
        Limbs();
        Headgear();
        Accessory();
        Trim();
        return {body.Build(name), glow.Build(name + " glow")};
    }

  private:
    // B() and G() pick a bone's builder in the body or the glow mesh. The coordinates given to a
    // shape are then relative to that bone, and the shape follows it when the rig moves.
    qv::MeshBuilder& B(const char* bone) { return body.Bone(std::string(bone)); }
    qv::MeshBuilder& G(const char* bone) { return glow.Bone(std::string(bone)); }
    // The x of the chest's rear face. Things worn on the back are measured from it so that they
    // follow the torso's depth: -0.0575 for Slim, -0.0925 for Bulky.
    float Back() const { return -(d.tx * 0.5f); }
    // From tier 3 on, shoes and gloves take the accent colour. Below that the shoe is a dark
    // version of the trousers and the hand is bare skin.
    vec4 Shoe() const { return look.tier >= 3 ? look.accent : Shade(look.secondary, 0.45f); }
    vec4 Glove() const { return look.tier >= 3 ? look.accent : look.skin; }

    void Torso() {
        ArtShapes::Box(B("Hips"), vec3(0, -0.005f, 0), vec3(d.tx, 0.07f, d.tw), look.secondary);
        // Round swaps the waist box for an ellipsoid that bulges past the chest: with tx 0.15 its
        // front lies at 0.018 + 0.102 = 0.12, while the chest box ends at 0.075. The other bodies
        // get a box 6% smaller than the chest in depth and width, which hints at a waist.
        if (d.belly) {
            ArtShapes::Ellipsoid(B("Spine"), vec3(0.018f, 0.05f, 0), vec3(d.tx * 0.68f, 0.08f, d.tw * 0.58f),
                                 look.primary, 10, 6);
        } else {
            ArtShapes::Box(B("Spine"), vec3(0, 0.05f, 0), vec3(d.tx * 0.94f, 0.11f, d.tw * 0.94f),
                           look.primary);
        }
        ArtShapes::Box(B("Chest"), vec3(0, 0.045f, 0), vec3(d.tx, 0.11f, d.tw), look.primary);
        // Balls over the shoulder joints, at 1.35 times the arm's radius so that they cover the
        // top of the arm. They hang on the Chest bone and so stay put when the arm swings.
        for (float z : {L::ShoulderZ, -L::ShoulderZ})
            ArtShapes::Ellipsoid(B("Chest"), vec3(0, L::ShoulderY, z), vec3(d.armR * 1.35f), look.primary, 8,
                                 5);
        ArtShapes::Rod(B("Neck"), vec3(0, -0.01f, 0), vec3(0, 0.05f, 0), 0.022f, look.skin, 8);
    }

    // Draws the bare head with its face, whatever the headgear. Headgear() then adds larger shapes
    // around it, so a mask or hood that swallows these eyes has to draw its own pair.
    void HeadBase() {
        qv::MeshBuilder& h = B("Head");
        ArtShapes::Ellipsoid(h, headC, vec3(R, R * 1.02f, R * 0.95f), look.skin, 12, 8);
        // Eyes on both sides of the face (the race is seen side on), a nose in front.
        for (float z : {1.0f, -1.0f}) {
            // The eyes are set just shallow enough to stand out of the skin: with R 0.098 their
            // outer face is at 0.76R + 0.008 = 0.082, against a head surface of about 0.079 at
            // that spot.
            ArtShapes::Box(h, headC + vec3(R * 0.52f, R * 0.08f, z * R * 0.76f), vec3(0.02f, 0.03f, 0.016f),
                           kEye);
            ArtShapes::Box(h, headC + vec3(R * 0.5f, R * 0.22f, z * R * 0.74f), vec3(0.008f, 0.008f, 0.02f),
                           kWhite);
            ArtShapes::Box(h, headC + vec3(R * 0.62f, -R * 0.42f, z * R * 0.62f),
                           vec3(0.022f, 0.006f, 0.012f), Shade(look.skin, 0.55f));
        }
        ArtShapes::Ellipsoid(h, headC + vec3(R * 0.98f, -R * 0.05f, 0), vec3(0.016f, 0.018f, 0.016f),
                             Shade(look.skin, 0.92f), 6, 4);
    }

    void Limbs() {
        // Limb segments hang along -y from their joint and take their lengths from the rig layout,
        // so a change to the rig reaches them too. Six references from Bone() are held at once,
        // which needs a reference to stay valid while later calls ask for other bones.
        for (const char* side : {"L", "R"}) {
            const std::string s(side);
            qv::MeshBuilder& ua = body.Bone("UpperArm_" + s);
            qv::MeshBuilder& la = body.Bone("LowerArm_" + s);
            qv::MeshBuilder& hand = body.Bone("Hand_" + s);
            qv::MeshBuilder& ul = body.Bone("UpperLeg_" + s);
            qv::MeshBuilder& ll = body.Bone("LowerLeg_" + s);
            qv::MeshBuilder& foot = body.Bone("Foot_" + s);
            // The short sleeve runs to 45% of the upper arm and the bare arm starts at 40%, so the
            // two overlap and no gap opens at the hem. In the overlap the sleeve is the wider one
            // (1.12 against 0.85 of armR), so the cloth lies on top.
            if (look.shortSleeves) {
                ArtShapes::Limb(ua, vec3(0), vec3(0, -L::UpperArm * 0.45f, 0), d.armR * 1.12f, look.primary);
                ArtShapes::Limb(ua, vec3(0, -L::UpperArm * 0.4f, 0), vec3(0, -L::UpperArm, 0), d.armR * 0.85f,
                                look.skin);
                ArtShapes::Limb(la, vec3(0), vec3(0, -L::LowerArm, 0), d.armR * 0.8f, look.skin);
            } else {
                ArtShapes::Limb(ua, vec3(0), vec3(0, -L::UpperArm, 0), d.armR, look.primary);
                ArtShapes::Limb(la, vec3(0), vec3(0, -L::LowerArm, 0), d.armR * 0.9f, look.primary);
            }
            ArtShapes::Ellipsoid(hand, vec3(0, -0.018f, 0), vec3(d.handR), Glove(), 8, 5);
            ArtShapes::Limb(ul, vec3(0), vec3(0, -L::UpperLeg, 0), d.legR, look.secondary);
            // Shorts turn the lower leg to skin. Its radius of 0.85 legR is what the tier 4 light
            // strips in Trim() are placed against, so change the two together.
            ArtShapes::Limb(ll, vec3(0), vec3(0, -L::LowerLeg, 0), d.legR * 0.85f,
                            look.shorts ? look.skin : look.secondary);
            if (look.shorts)
                ArtShapes::Limb(ul, vec3(0, -L::UpperLeg * 0.7f, 0), vec3(0, -L::UpperLeg, 0), d.legR * 0.8f,
                                look.skin);
            // The shoe's centre is 0.025 ahead of the Foot bone, so the toe reaches 0.0675 forward
            // and the heel 0.0175 back. Its underside is at y -0.036, where the tier 3 sole in
            // Trim() attaches.
            ArtShapes::Box(foot, vec3(0.025f, -0.016f, 0), vec3(0.085f, 0.04f, 0.055f), Shoe());
        }
    }

    // Picks one headgear by exact name and builds it around the finished head. Sizes written as
    // multiples of R grow with the body type, while plain numbers stay the same, so thin parts
    // such as brims keep their thickness on a small or a large head.
    void Headgear() {
        qv::MeshBuilder& h = B("Head");
        const std::string& g = look.headgear;
        const vec4 gear = look.gear, acc = look.accent;
        const vec3 c = headC;
        if (g == "Helmet") {
            // The dome is flatter than the head (0.86R) but raised by 0.028, so with R 0.098 its
            // top is at 0.112, above the skull's 0.1. The cap and beanie domes are raised in the
            // same way; lowering the offset lets skin show through.
            ArtShapes::Ellipsoid(h, c + vec3(-0.006f, 0.028f, 0), vec3(R * 1.13f, R * 0.86f, R * 1.08f), gear,
                                 12, 6);
            ArtShapes::Box(h, c + vec3(R * 1.02f, 0.04f, 0), vec3(0.05f, 0.012f, R * 1.5f), Shade(gear, 0.7f),
                           vec3(0, 0, -12));
            ArtShapes::Box(h, c + vec3(-R * 0.2f, R * 0.9f, 0), vec3(R * 1.2f, 0.012f, 0.02f), acc);
        } else if (g == "Cap" || g == "CapBack" || g == "CapHeadphones") {
            // dir puts the peak in front or behind. It flips both the offset and the tilt, so the
            // reversed cap mirrors the normal one: the tilt becomes +6 instead of -6 and the outer
            // edge still points down.
            const float dir = g == "CapBack" ? -1.0f : 1.0f;
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.028f, 0), vec3(R * 1.05f, R * 0.74f, R * 1.05f), gear, 12,
                                 6);
            ArtShapes::Box(h, c + vec3(dir * R * 1.05f, 0.03f, 0), vec3(0.09f, 0.012f, R * 1.35f),
                           Shade(gear, 0.8f), vec3(0, 0, dir * -6));
            ArtShapes::Ellipsoid(h, c + vec3(0, R * 0.78f + 0.005f, 0), vec3(0.012f), acc, 6, 4);
            if (g == "CapHeadphones") {
                // The cups centre on 0.98R, just outside the head's half-width of 0.95R, and the
                // band of 1.9R spans the distance between them over the top.
                for (float z : {R * 0.98f, -R * 0.98f})
                    ArtShapes::Disc(h, c + vec3(-0.005f, 0, z), vec3(0, 0, 1), 0.035f, 0.022f, acc, 10);
                ArtShapes::Box(h, c + vec3(-0.01f, R * 0.95f, 0), vec3(0.016f, 0.012f, R * 1.9f), kDark);
            }
        } else if (g == "Beanie") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.03f, 0), vec3(R * 1.07f, R * 0.82f, R * 1.07f), gear, 12,
                                 6);
            // The cuff's radius of 1.09R is slightly more than the dome's 1.07R, so its colour
            // shows instead of being buried. The bands on several other hats use the same small
            // margin.
            ArtShapes::Rod(h, c + vec3(0, 0.0f, 0), c + vec3(0, 0.03f, 0), R * 1.09f, acc, 12);
            ArtShapes::Ellipsoid(h, c + vec3(-0.01f, R * 0.95f + 0.02f, 0), vec3(0.028f), acc, 8, 5);
        } else if (g == "NinjaMask") {
            // The mask covers the skin and the face's own eyes, so a strip of skin and a new pair
            // of eyes are laid over it. With R 0.098 the strip's side lies at 0.83R = 0.081 and
            // the eyes reach 0.82R + 0.008 = 0.088, so they stand out from it.
            ArtShapes::Ellipsoid(h, c, vec3(R * 1.05f, R * 1.06f, R * 1.0f), gear, 12, 8);
            ArtShapes::Box(h, c + vec3(R * 0.55f, R * 0.08f, 0), vec3(R * 0.7f, 0.036f, R * 1.66f),
                           look.skin);
            for (float z : {1.0f, -1.0f})
                ArtShapes::Box(h, c + vec3(R * 0.55f, R * 0.08f, z * R * 0.82f), vec3(0.02f, 0.026f, 0.016f),
                               kEye);
            ArtShapes::Rod(h, c + vec3(0, 0.03f, 0), c + vec3(0, 0.05f, 0), R * 1.08f, acc, 12);
            ArtShapes::Box(h, c + vec3(-R * 1.3f, 0.02f, 0.015f), vec3(0.09f, 0.016f, 0.008f), acc,
                           vec3(0, 0, -25));
            ArtShapes::Box(h, c + vec3(-R * 1.25f, 0.0f, -0.015f), vec3(0.08f, 0.016f, 0.008f), acc,
                           vec3(0, 0, -40));
        } else if (g == "Tricorn") {
            // With 3 segments the disc becomes a triangle, which gives the hat its three corners.
            ArtShapes::Disc(h, c + vec3(0, 0.065f, 0), vec3(0, 1, 0), R * 1.55f, 0.018f, gear, 3);
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.075f, 0), vec3(R * 0.92f, R * 0.55f, R * 0.92f), gear, 10,
                                 5);
            ArtShapes::Ellipsoid(h, c + vec3(R * 0.55f, 0.1f, 0), vec3(0.016f, 0.016f, 0.016f), kWhite, 6, 4);
            ArtShapes::Box(h, c + vec3(0, 0.06f, 0), vec3(R * 1.9f, 0.012f, 0.012f), acc, vec3(0, 30, 0));
            // eye patch on the near eye and its strap
            ArtShapes::Box(h, c + vec3(R * 0.92f, 0.008f, -0.032f), vec3(0.016f, 0.03f, 0.026f), kDark);
            ArtShapes::Box(h, c + vec3(0, 0.03f, -R * 0.9f), vec3(R * 2.0f, 0.008f, 0.01f), kDark,
                           vec3(0, 0, -15));
        } else if (g == "SpaceHelmet") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.005f, 0), vec3(R * 1.42f), kWhite, 12, 8);
            // The visor is a second ellipsoid pushed forward through the white shell. Its front
            // reaches 0.55R + 0.95R = 1.5R, past the shell's 1.42R, while its sides (1.05R) stay
            // inside, so the gear colour appears as a window in front.
            ArtShapes::Ellipsoid(h, c + vec3(R * 0.55f, 0.008f, 0), vec3(R * 0.95f, R * 0.85f, R * 1.05f),
                                 gear, 12, 7);
            ArtShapes::Rod(h, c + vec3(0, -R * 1.45f, 0), c + vec3(0, -R * 1.15f, 0), R * 0.95f, acc, 12);
        } else if (g == "KnightHelm") {
            // Cylinder and dome share the radius 1.1R and meet at height 0.55R, so they read as
            // one shell. The dark slit and nose bar are centred at 1.08R, and half their
            // thickness, 0.006, brings them out through the front.
            ArtShapes::Rod(h, c + vec3(0, -R * 0.9f, 0), c + vec3(0, R * 0.55f, 0), R * 1.1f, gear, 10);
            ArtShapes::Ellipsoid(h, c + vec3(0, R * 0.55f, 0), vec3(R * 1.1f, R * 0.6f, R * 1.1f), gear, 10,
                                 5);
            ArtShapes::Box(h, c + vec3(R * 1.08f, 0.008f, 0), vec3(0.012f, 0.014f, R * 1.6f), kDark);
            ArtShapes::Box(h, c + vec3(R * 1.08f, -0.03f, 0), vec3(0.012f, 0.03f, 0.012f), kDark);
            ArtShapes::Spike(h, c + vec3(-0.01f, R * 1.05f, 0), c + vec3(-R * 1.4f, R * 1.9f, 0), 0.025f, acc,
                             6);
            ArtShapes::Ellipsoid(h, c + vec3(-R * 0.2f, R * 1.2f, 0), vec3(0.04f, 0.03f, 0.02f), acc, 8, 4);
        } else if (g == "RobotHead") {
            ArtShapes::Box(h, c, vec3(R * 2.1f, R * 1.95f, R * 2.0f), gear);
            ArtShapes::Box(h, c + vec3(R * 1.02f, 0.006f, 0), vec3(0.012f, 0.03f, R * 1.7f), kDark);
            ArtShapes::Box(h, c + vec3(0, 0.0f, 0), vec3(R * 1.2f, 0.03f, R * 2.08f), Shade(gear, 0.7f));
            ArtShapes::Rod(h, c + vec3(-0.01f, R * 0.95f, 0), c + vec3(-0.02f, R * 1.6f, 0), 0.006f, kSteel,
                           6);
            // From tier 3 on, the antenna tip and the eye strip go into the glow mesh. Below that
            // they go into the body mesh, which keeps the head complete and the glow mesh empty.
            // WizardHat and CyborgVisor choose in the same way.
            ArtShapes::Ellipsoid(look.tier >= 3 ? G("Head") : h, c + vec3(-0.02f, R * 1.65f, 0), vec3(0.016f),
                                 acc, 8, 5);
            ArtShapes::Box(look.tier >= 3 ? G("Head") : h, c + vec3(R * 1.05f, 0.006f, 0),
                           vec3(0.006f, 0.016f, R * 1.5f), acc);
        } else if (g == "DragonHood") {
            ArtShapes::Ellipsoid(h, c + vec3(-0.004f, 0.012f, 0), vec3(R * 1.14f, R * 1.12f, R * 1.08f), gear,
                                 12, 7);
            ArtShapes::Box(h, c + vec3(R * 0.75f, R * 0.8f, 0), vec3(0.07f, 0.04f, 0.075f), gear,
                           vec3(0, 0, -10));
            for (float z : {0.03f, -0.03f})
                ArtShapes::Spike(h, c + vec3(R * 0.95f, R * 0.65f, z), c + vec3(R * 1.05f, R * 0.5f, z),
                                 0.007f, kWhite, 4);
            // The factor 1.3 on z spreads the horns: they start 0.045 from the middle and end
            // 0.0585 from it.
            for (float z : {0.045f, -0.045f})
                ArtShapes::Spike(h, c + vec3(-0.01f, R * 0.9f, z), c + vec3(-R * 1.2f, R * 1.7f, z * 1.3f),
                                 0.018f, acc, 6);
            // A ridge of three spikes down the back of the head. The bases step from (-0.5R,
            // 0.95R) to (-R, 0.25R), and each tip lies further back and 0.25R higher than its
            // base.
            for (int i = 0; i < 3; ++i)
                ArtShapes::Spike(h,
                                 c + vec3(-R * (0.5f + 0.25f * float(i)), R * (0.95f - 0.35f * float(i)), 0),
                                 c + vec3(-R * (0.85f + 0.3f * float(i)), R * (1.2f - 0.35f * float(i)), 0),
                                 0.014f, acc, 4);
        } else if (g == "ScoutHat" || g == "StrawHat" || g == "PithHelmet") {
            // The three hats share a brim that differs in width alone: 1.9R, 1.55R or 1.4R.
            // PithHelmet then gets a dome and the other two a cylinder with a low cap. The band's
            // radius follows that choice (1.1R or 0.88R), so that it hugs the crown instead of
            // vanishing inside it.
            const float brim = g == "StrawHat" ? 1.9f : (g == "ScoutHat" ? 1.55f : 1.4f);
            ArtShapes::Disc(h, c + vec3(0, 0.04f, 0), vec3(0, 1, 0), R * brim, 0.012f, gear, 14);
            if (g == "PithHelmet") {
                ArtShapes::Ellipsoid(h, c + vec3(0, 0.035f, 0), vec3(R * 1.1f, R * 0.95f, R * 1.08f), gear,
                                     12, 6);
            } else {
                ArtShapes::Rod(h, c + vec3(0, 0.04f, 0), c + vec3(0, 0.11f, 0), R * 0.85f, gear, 10);
                ArtShapes::Ellipsoid(h, c + vec3(0, 0.11f, 0), vec3(R * 0.85f, R * 0.25f, R * 0.85f), gear,
                                     10, 4);
            }
            ArtShapes::Rod(h, c + vec3(0, 0.045f, 0), c + vec3(0, 0.06f, 0),
                           R * (g == "PithHelmet" ? 1.1f : 0.88f), acc, 12);
        } else if (g == "Beret") {
            ArtShapes::Ellipsoid(h, c + vec3(-0.01f, 0.065f, 0), vec3(R * 1.18f, R * 0.38f, R * 1.12f), gear,
                                 12, 5);
            ArtShapes::Spike(h, c + vec3(-0.01f, 0.09f, 0), c + vec3(-0.01f, 0.11f, 0), 0.006f,
                             Shade(gear, 0.6f), 4);
        } else if (g == "ChefHat") {
            ArtShapes::Rod(h, c + vec3(0, 0.04f, 0), c + vec3(0, 0.1f, 0), R * 0.95f, gear, 12);
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.14f, 0), vec3(R * 1.15f, R * 0.72f, R * 1.15f), gear, 10,
                                 6);
            ArtShapes::Rod(h, c + vec3(0, 0.04f, 0), c + vec3(0, 0.05f, 0), R * 0.97f, acc, 12);
        } else if (g == "SunVisor") {
            ArtShapes::Rod(h, c + vec3(0, 0.035f, 0), c + vec3(0, 0.055f, 0), R * 1.04f, gear, 12);
            ArtShapes::Box(h, c + vec3(R * 1.05f, 0.04f, 0), vec3(0.08f, 0.01f, R * 1.5f), gear,
                           vec3(0, 0, -8));
            ArtShapes::Box(h, c + vec3(R * 0.93f, 0.008f, 0), vec3(0.02f, 0.026f, R * 1.5f), kDark);
            // The band leaves the top of the head open, so this ellipsoid closes it: it peaks at
            // 0.7R + 0.4R = 1.1R, above the skull's 1.02R.
            ArtShapes::Ellipsoid(h, c + vec3(-0.01f, R * 0.7f, 0), vec3(R * 0.9f, R * 0.4f, R * 0.9f), acc,
                                 10, 5);
        } else if (g == "FireHelmet") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.03f, 0), vec3(R * 1.12f, R * 0.9f, R * 1.08f), gear, 12, 6);
            // The brim sits at the back here, and the tilt of +15 lowers its outer edge toward the
            // neck.
            ArtShapes::Box(h, c + vec3(-R * 1.1f, 0.0f, 0), vec3(0.1f, 0.012f, R * 1.9f), gear,
                           vec3(0, 0, 15));
            ArtShapes::Box(h, c + vec3(R * 0.95f, R * 0.7f, 0), vec3(0.012f, 0.06f, 0.05f), kGold);
            ArtShapes::Box(h, c + vec3(0, R * 0.92f, 0), vec3(R * 1.8f, 0.014f, 0.016f), acc);
        } else if (g == "DiveHelmet") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.0f, 0), vec3(R * 1.45f), gear, 12, 8);
            // The window frame is placed to meet the sphere: at 0.7R from the axis a sphere of
            // 1.45R has its surface at sqrt(1.45² - 0.7²) = 1.27R, close to the 1.28R used. The
            // smaller glass sits further out, at 1.36R, so that it is not lost behind the frame.
            ArtShapes::Disc(h, c + vec3(R * 1.28f, 0.004f, 0), vec3(1, 0, 0), R * 0.7f, 0.03f, kSteel, 12);
            ArtShapes::Disc(h, c + vec3(R * 1.36f, 0.004f, 0), vec3(1, 0, 0), R * 0.55f, 0.02f,
                            vec4(0.2f, 0.45f, 0.55f, 1), 12);
            for (float z : {R * 1.3f, -R * 1.3f})
                ArtShapes::Disc(h, c + vec3(0, 0.0f, z), vec3(0, 0, 1), R * 0.42f, 0.03f, kSteel, 10);
            ArtShapes::Rod(h, c + vec3(0, -R * 1.5f, 0), c + vec3(0, -R * 1.2f, 0), R * 1.3f, acc, 12);
        } else if (g == "WizardHat") {
            ArtShapes::Disc(h, c + vec3(0, 0.05f, 0), vec3(0, 1, 0), R * 1.55f, 0.012f, gear, 14);
            ArtShapes::Spike(h, c + vec3(0, 0.05f, 0), c + vec3(-0.07f, 0.28f, 0), R * 0.95f, gear, 10);
            // Both stars lie on the cone's -z side, close to its surface. The cone narrows from
            // 0.95R at the brim to a point, so the lower star sits at 0.6R and the higher one,
            // where the radius is about 0.37R, at 0.35R. Moving a star up or down needs a new z as
            // well.
            qv::MeshBuilder& star = look.tier >= 3 ? G("Head") : h;
            ArtShapes::Box(star, c + vec3(0.0f, 0.12f, -R * 0.6f), vec3(0.026f, 0.026f, 0.01f), acc,
                           vec3(0, 0, 45));
            ArtShapes::Box(star, c + vec3(-0.035f, 0.19f, -R * 0.35f), vec3(0.018f, 0.018f, 0.01f), acc,
                           vec3(0, 0, 45));
            ArtShapes::Rod(h, c + vec3(0, 0.05f, 0), c + vec3(0, 0.068f, 0), R * 0.97f, acc, 12);
        } else if (g == "Kabuto") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.03f, 0), vec3(R * 1.12f, R * 0.88f, R * 1.1f), gear, 12, 6);
            // The neck guard is three overlapping plates. Going down, each is 0.022 lower, 0.01
            // further back, 0.12R wider and darker than the last: radii 1.2R, 1.32R and 1.44R with
            // shades 1, 0.88 and 0.76, so the layers can be told apart.
            for (int i = 0; i < 3; ++i)
                ArtShapes::Disc(h, c + vec3(-0.02f - 0.01f * float(i), -0.005f - 0.022f * float(i), 0),
                                vec3(0.3f, 1, 0), R * (1.2f + 0.12f * float(i)), 0.024f,
                                Shade(gear, 1.0f - 0.12f * float(i)), 10);
            // The two crest bars take opposite tilts of 25 and -25 about x, which spreads them
            // into a V.
            ArtShapes::Box(h, c + vec3(R * 1.05f, R * 0.9f, 0.03f), vec3(0.012f, 0.1f, 0.012f), kGold,
                           vec3(25, 0, -20));
            ArtShapes::Box(h, c + vec3(R * 1.05f, R * 0.9f, -0.03f), vec3(0.012f, 0.1f, 0.012f), kGold,
                           vec3(-25, 0, -20));
            ArtShapes::Box(h, c + vec3(R * 0.88f, -0.035f, 0), vec3(0.03f, 0.035f, R * 1.5f), kDark);
        } else if (g == "FurHood") {
            ArtShapes::Ellipsoid(h, c + vec3(-0.008f, 0.008f, 0), vec3(R * 1.25f, R * 1.22f, R * 1.2f), gear,
                                 10, 6);
            ArtShapes::Ellipsoid(h, c + vec3(R * 0.62f, -0.002f, 0), vec3(R * 0.55f, R * 0.7f, R * 0.85f),
                                 look.skin, 10, 6);
            // The hood swallows the base eyes, so this pair is placed further forward for the face
            // patch, at x 0.85R instead of 0.52R.
            for (float z : {1.0f, -1.0f})
                ArtShapes::Box(h, c + vec3(R * 0.85f, R * 0.1f, z * R * 0.62f), vec3(0.02f, 0.026f, 0.016f),
                               kEye);
            // Five tufts along the crown, from 0.6R behind the centre to 0.52R in front of it. The
            // bases step by 0.28R and the tips by 0.3R, so the backward lean shrinks from 0.2R to
            // 0.12R toward the forehead.
            for (int i = 0; i < 5; ++i)
                ArtShapes::Spike(h, c + vec3(-R * 0.6f + R * 0.28f * float(i), R * 1.05f, 0),
                                 c + vec3(-R * 0.8f + R * 0.3f * float(i), R * 1.45f, 0), 0.02f, gear, 4);
            for (float z : {0.05f, -0.05f})
                ArtShapes::Spike(h, c + vec3(0.0f, R * 1.0f, z), c + vec3(0.02f, R * 1.6f, z * 1.4f), 0.014f,
                                 acc, 5);
        } else if (g == "CyborgVisor") {
            ArtShapes::Ellipsoid(h, c + vec3(-0.012f, 0.01f, 0), vec3(R * 1.08f, R * 1.08f, R * 1.04f), gear,
                                 12, 6);
            ArtShapes::Box(h, c + vec3(R * 0.55f, 0.01f, 0), vec3(R * 0.9f, 0.034f, R * 2.1f), kDark);
            // The accent bar is lower than the dark one (0.016 against 0.034) but reaches further:
            // 1.05R in front against 1.0R, and 0.03R more on either side. It therefore shows as a
            // bright line framed in dark.
            ArtShapes::Box(look.tier >= 3 ? G("Head") : h, c + vec3(R * 0.65f, 0.01f, 0),
                           vec3(R * 0.8f, 0.016f, R * 2.16f), acc);
            ArtShapes::Spike(h, c + vec3(-0.01f, R * 0.6f, -R * 0.9f),
                             c + vec3(-R * 0.9f, R * 1.5f, -R * 1.0f), 0.012f, kSteel, 4);
        } else if (g == "Bandana") {
            ArtShapes::Ellipsoid(h, c + vec3(0, 0.03f, 0), vec3(R * 1.05f, R * 0.76f, R * 1.05f), gear, 12,
                                 6);
            ArtShapes::Box(h, c + vec3(-R * 1.15f, 0.0f, 0), vec3(0.06f, 0.014f, 0.02f), gear,
                           vec3(0, 0, -30));
            ArtShapes::Rod(h, c + vec3(0, 0.038f, 0), c + vec3(0, 0.05f, 0), R * 1.07f, kDark, 12);
            for (float z : {0.03f, -0.03f})
                ArtShapes::Disc(h, c + vec3(R * 0.85f, 0.055f, z), vec3(1, 0.6f, 0), 0.02f, 0.016f, acc, 8);
        } else {
            // An unmatched name leaves the bare head from HeadBase(). This chain has no "None"
            // branch, unlike Accessory(), so that name is reported here too.
            qv::Log::Warning("CharacterLook '" + qv::Log::Printable(name) + "': unknown headgear '" +
                             qv::Log::Printable(g) + "'; none drawn");
        }
    }

    // Adds one accessory, chosen by exact name. The bone decides what a part follows: a backpack
    // or cape moves with Chest, a bag or belt with Hips. Single items worn at the side use
    // negative z, which keeps them in the camera's view.
    void Accessory() {
        const std::string& a = look.accessory;
        const vec4 gear = look.gear, acc = look.accent;
        qv::MeshBuilder& ch = B("Chest");
        qv::MeshBuilder& hip = B("Hips");
        const float back = Back();
        // The empty branch keeps the default "None" away from the unknown-name warning at the end
        // of the chain.
        if (a == "None") {
        } else if (a == "Backpack") {
            // The pack is 0.06 deep and centred 0.03 behind the back, so its front face touches
            // the chest. The pocket, centred at 0.058, sticks out 0.004 past the pack's rear face,
            // and the lid is slightly larger than the pack so that their faces do not coincide.
            ArtShapes::Box(ch, vec3(back - 0.03f, 0.04f, 0), vec3(0.06f, 0.11f, d.tw * 0.85f), gear);
            ArtShapes::Box(ch, vec3(back - 0.058f, 0.05f, 0), vec3(0.012f, 0.06f, d.tw * 0.6f), acc);
            ArtShapes::Box(ch, vec3(back - 0.03f, 0.1f, 0), vec3(0.064f, 0.02f, d.tw * 0.87f),
                           Shade(gear, 0.8f));
        } else if (a == "MessengerBag") {
            // The bag is 0.035 thick and centred 0.022 outside the hip, which leaves 0.0045
            // between its inner face and the body. The flap, centred 0.041 out, straddles the
            // bag's outer face at 0.0395 and so shows on top of it.
            ArtShapes::Box(hip, vec3(-0.02f, 0.0f, -(d.tw * 0.5f + 0.022f)), vec3(0.11f, 0.075f, 0.035f),
                           gear);
            ArtShapes::Box(hip, vec3(-0.02f, 0.02f, -(d.tw * 0.5f + 0.041f)), vec3(0.11f, 0.03f, 0.006f),
                           acc);
            ArtShapes::Box(ch, vec3(0, 0.04f, -(d.tw * 0.5f + 0.004f)), vec3(0.018f, 0.17f, 0.006f),
                           Shade(gear, 0.6f), vec3(0, 0, 40));
        } else if (a == "Skateboard") {
            ArtShapes::Box(ch, vec3(back - 0.02f, 0.04f, 0), vec3(0.012f, 0.26f, 0.075f), gear,
                           vec3(0, 0, 18));
            ArtShapes::Box(ch, vec3(back - 0.027f, 0.04f, 0), vec3(0.002f, 0.2f, 0.03f), acc, vec3(0, 0, 18));
            // The board leans back by 18 degrees, so the wheels' x depends on their height: 0.017
            // behind the back at y -0.06 and 0.077 at y 0.14. The slope 0.3 stands in for tan 18°
            // = 0.32 and has to change with the tilt.
            for (float y : {-0.06f, 0.14f})
                for (float z : {0.03f, -0.03f})
                    ArtShapes::Disc(ch, vec3(back - 0.035f - y * 0.3f, y, z), vec3(0, 0, 1), 0.014f, 0.012f,
                                    kWhite, 6);
        } else if (a == "Toolbelt") {
            ArtShapes::Box(hip, vec3(0, 0.02f, 0), vec3(d.tx * 1.1f, 0.025f, d.tw * 1.1f), Shade(gear, 0.7f));
            // The belt's half-width is 0.55 tw, so the pouches are centred on its outer faces and
            // stick out on both sides.
            for (float z : {d.tw * 0.55f, -d.tw * 0.55f})
                ArtShapes::Box(hip, vec3(0.01f, -0.01f, z), vec3(0.05f, 0.05f, 0.025f), gear);
            ArtShapes::Box(ch, vec3(back - 0.012f, 0.06f, -0.02f), vec3(0.012f, 0.16f, 0.016f), kSteel,
                           vec3(0, 0, -25));
            ArtShapes::Disc(ch, vec3(back + 0.022f, 0.135f, -0.02f), vec3(0, 0, 1), 0.022f, 0.014f, kSteel,
                            6);
        } else if (a == "Katana") {
            ArtShapes::Box(ch, vec3(back - 0.015f, 0.05f, 0), vec3(0.012f, 0.3f, 0.018f), kDark,
                           vec3(0, 0, 40));
            ArtShapes::Box(ch, vec3(back - 0.015f + 0.075f, 0.05f + 0.09f, 0), vec3(0.03f, 0.006f, 0.03f),
                           kGold, vec3(0, 0, 40));
            ArtShapes::Box(ch, vec3(back - 0.015f + 0.1f, 0.05f + 0.12f, 0), vec3(0.012f, 0.05f, 0.016f), acc,
                           vec3(0, 0, 40));
        } else if (a == "Parrot") {
            // The perch, on top of the shoulder on the camera's side. The bird's parts are offsets
            // from p, so changing p moves it as a whole. It hangs on Chest, so a swinging arm does
            // not carry it along.
            const vec3 p(0.0f, L::ShoulderY + 0.045f, -(L::ShoulderZ + 0.005f));
            // a parrot's own colours: it must read against any coat
            const vec4 red(0.92f, 0.16f, 0.12f, 1), blue(0.15f, 0.4f, 0.95f, 1);
            ArtShapes::Ellipsoid(ch, p, vec3(0.028f, 0.036f, 0.024f), red, 8, 5);
            ArtShapes::Ellipsoid(ch, p + vec3(0.014f, 0.036f, 0), vec3(0.02f), red, 8, 5);
            ArtShapes::Spike(ch, p + vec3(0.03f, 0.036f, 0), p + vec3(0.05f, 0.028f, 0), 0.008f, kGold, 4);
            ArtShapes::Box(ch, p + vec3(-0.03f, -0.03f, 0), vec3(0.05f, 0.012f, 0.016f), blue,
                           vec3(0, 0, 50));
            ArtShapes::Box(ch, p + vec3(-0.005f, 0.0f, -0.02f), vec3(0.03f, 0.03f, 0.006f), blue,
                           vec3(0, 0, 30));
            ArtShapes::Box(ch, p + vec3(0.02f, 0.04f, -0.014f), vec3(0.006f, 0.006f, 0.004f), kEye);
        } else if (a == "OxygenPack") {
            ArtShapes::Box(ch, vec3(back - 0.03f, 0.05f, 0), vec3(0.06f, 0.13f, d.tw * 0.8f), kWhite);
            // The tanks' axes lie 0.065 behind the back, just past the pack's rear face at 0.06.
            // With a radius of 0.02 they are partly sunk into the pack and look attached to it.
            for (float z : {0.03f, -0.03f})
                ArtShapes::Rod(ch, vec3(back - 0.065f, -0.01f, z), vec3(back - 0.065f, 0.11f, z), 0.02f,
                               kSteel, 8);
            ArtShapes::Box(ch, vec3(back - 0.061f, 0.07f, 0), vec3(0.004f, 0.03f, 0.05f), acc);
        } else if (a == "Shield") {
            // Slung on the flank the camera sees, its face (and its cross) toward the viewer.
            const float z = -(d.tw * 0.5f + 0.02f);
            ArtShapes::Disc(ch, vec3(back * 0.4f, 0.03f, z), vec3(0, 0, 1), 0.085f, 0.016f, gear, 12);
            ArtShapes::Ring(ch, vec3(back * 0.4f, 0.03f, z), vec3(0, 0, 1), 0.085f, 0.012f, 0.02f, acc, 14);
            // The cross is shifted by -0.01 because -z points to the viewer: it reaches 0.013 in
            // front of the disc's centre, while the disc's own face is at 0.008.
            ArtShapes::Box(ch, vec3(back * 0.4f, 0.03f, z - 0.01f), vec3(0.025f, 0.12f, 0.006f), acc);
            ArtShapes::Box(ch, vec3(back * 0.4f, 0.05f, z - 0.01f), vec3(0.1f, 0.025f, 0.006f), acc);
        } else if (a == "Cape") {
            // Billowing behind the back, so that its outline reads side on: a narrow top, a wide hem.
            ArtShapes::Box(ch, vec3(back - 0.02f, 0.03f, 0), vec3(0.03f, 0.12f, d.tw * 1.02f), gear,
                           vec3(0, 0, -15));
            ArtShapes::Box(ch, vec3(back - 0.06f, -0.07f, 0), vec3(0.07f, 0.13f, d.tw * 1.08f), gear,
                           vec3(0, 0, -35));
            ArtShapes::Box(ch, vec3(back - 0.09f, -0.12f, 0), vec3(0.05f, 0.02f, d.tw * 1.1f), acc,
                           vec3(0, 0, -35));
            ArtShapes::Rod(ch, vec3(0, L::ShoulderY + 0.01f, -d.tw * 0.55f),
                           vec3(0, L::ShoulderY + 0.01f, d.tw * 0.55f), 0.014f, acc, 8);
        } else if (a == "WingsTail") {
            for (float z : {0.04f, -0.04f}) {
                ArtShapes::Box(ch, vec3(back - 0.06f, 0.1f, z), vec3(0.12f, 0.09f, 0.008f), gear,
                               vec3(0, 0, -35));
                ArtShapes::Spike(ch, vec3(back - 0.06f, 0.1f, z), vec3(back - 0.15f, 0.2f, z), 0.012f, acc,
                                 4);
            }
            // The tail hangs on Hips and the wings on Chest, so they move apart when the torso
            // bends. The tail's root follows the body's depth, but its tip and the three spines
            // are at fixed places; the spines step 0.055 back and 0.018 down to follow its slope.
            ArtShapes::Spike(hip, vec3(-d.tx * 0.4f, -0.01f, 0), vec3(-0.26f, -0.08f, 0), 0.038f, gear, 6);
            for (int i = 0; i < 3; ++i)
                ArtShapes::Spike(hip, vec3(-0.08f - 0.055f * float(i), 0.005f - 0.018f * float(i), 0),
                                 vec3(-0.09f - 0.055f * float(i), 0.04f - 0.02f * float(i), 0), 0.012f, acc,
                                 4);
        } else if (a == "Scarf") {
            ArtShapes::Rod(ch, vec3(0.005f, 0.1f, 0), vec3(0.005f, 0.13f, 0), d.tw * 0.38f, gear, 10);
            ArtShapes::Box(ch, vec3(back - 0.05f, 0.1f, -0.02f), vec3(0.11f, 0.025f, 0.01f), gear,
                           vec3(0, 0, 12));
            ArtShapes::Box(ch, vec3(back - 0.04f, 0.085f, 0.02f), vec3(0.09f, 0.025f, 0.01f), acc,
                           vec3(0, 0, 25));
        } else if (a == "Palette") {
            ArtShapes::Disc(hip, vec3(-0.01f, 0.0f, -(d.tw * 0.5f + 0.012f)), vec3(0, 0, 1), 0.05f, 0.01f,
                            gear, 10);
            const vec4 dots[3] = {{0.95f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.95f, 1}, {1.0f, 0.85f, 0.1f, 1}};
            for (int i = 0; i < 3; ++i)
                ArtShapes::Ellipsoid(
                    hip, vec3(-0.03f + 0.022f * float(i), 0.02f - 0.006f * float(i), -(d.tw * 0.5f + 0.02f)),
                    vec3(0.01f), dots[i], 6, 4);
            // This last piece goes on the Head bone, beside the head on the camera's side, so it
            // turns with the head while the palette stays at the hip.
            ArtShapes::Box(B("Head"), headC + vec3(-0.02f, 0.02f, -R * 0.98f), vec3(0.1f, 0.008f, 0.008f),
                           acc, vec3(0, 0, 30));
        } else if (a == "Lifebuoy") {
            ArtShapes::Ring(ch, vec3(back - 0.02f, 0.04f, 0), vec3(1, 0, 0), 0.07f, 0.03f, 0.032f, kWhite,
                            12);
            // Four blocks on the ring at 45, 135, 225 and 315 degrees. For the first, sin and cos
            // of 45° times 0.07 give 0.0495, so it sits at y 0.0895 and z 0.0495. Their edge of
            // 0.034 exceeds the ring's 0.03 and 0.032, so they show as bands around it.
            for (int i = 0; i < 4; ++i) {
                const float ang = glm::radians(45.0f + 90.0f * float(i));
                ArtShapes::Box(ch, vec3(back - 0.02f, 0.04f + std::sin(ang) * 0.07f, std::cos(ang) * 0.07f),
                               vec3(0.034f, 0.034f, 0.034f), acc);
            }
        } else if (a == "AirTank" || a == "DiveTank") {
            // Both tank names give the same shape. The ellipsoid shares the cylinder's radius of
            // 0.038 and rounds its top, and the band at 0.04 is just wide enough to show.
            ArtShapes::Rod(ch, vec3(back - 0.04f, -0.03f, 0), vec3(back - 0.04f, 0.12f, 0), 0.038f, gear, 10);
            ArtShapes::Ellipsoid(ch, vec3(back - 0.04f, 0.12f, 0), vec3(0.038f, 0.02f, 0.038f), gear, 10, 4);
            ArtShapes::Rod(ch, vec3(back - 0.04f, 0.03f, 0), vec3(back - 0.04f, 0.05f, 0), 0.04f, acc, 10);
            ArtShapes::Rod(ch, vec3(back - 0.04f, 0.14f, 0), vec3(back - 0.04f, 0.16f, 0), 0.01f, kSteel, 6);
        } else if (a == "Binoculars") {
            for (float z : {0.02f, -0.02f})
                ArtShapes::Rod(ch, vec3(d.tx * 0.5f + 0.005f, 0.03f, z), vec3(d.tx * 0.5f + 0.045f, 0.03f, z),
                               0.016f, kDark, 8);
            ArtShapes::Box(ch, vec3(0, 0.07f, -(d.tw * 0.5f + 0.003f)), vec3(0.01f, 0.1f, 0.004f), kDark,
                           vec3(0, 0, -30));
            ArtShapes::Box(hip, vec3(-0.01f, 0.0f, -(d.tw * 0.5f + 0.018f)), vec3(0.07f, 0.06f, 0.03f), gear);
        } else if (a == "Apron") {
            // The apron is split over two bones, the upper panel on Spine and the lower on Hips,
            // so that it bends at the waist with the body. The accent belt covers the seam.
            ArtShapes::Box(B("Spine"), vec3(d.tx * 0.5f + 0.004f, 0.05f, 0), vec3(0.008f, 0.12f, d.tw * 0.8f),
                           gear);
            ArtShapes::Box(hip, vec3(d.tx * 0.5f + 0.01f, -0.05f, 0), vec3(0.008f, 0.11f, d.tw * 0.8f), gear,
                           vec3(0, 0, 10));
            ArtShapes::Box(hip, vec3(0, 0.025f, 0), vec3(d.tx * 1.06f, 0.014f, d.tw * 1.06f), acc);
        } else if (a == "Overalls") {
            // The bib and straps take the trousers' colour, not the gear colour, so that they read
            // as one garment. At 1.04 tx the straps stand out 2% of the depth in front and behind.
            for (float z : {0.035f, -0.035f})
                ArtShapes::Box(ch, vec3(0, 0.05f, z), vec3(d.tx * 1.04f, 0.12f, 0.018f), look.secondary);
            ArtShapes::Box(ch, vec3(d.tx * 0.5f + 0.003f, 0.02f, 0), vec3(0.006f, 0.07f, d.tw * 0.6f),
                           look.secondary);
            for (float z : {0.035f, -0.035f})
                ArtShapes::Ellipsoid(ch, vec3(d.tx * 0.5f + 0.006f, 0.06f, z), vec3(0.008f), acc, 6, 4);
        } else if (a == "ArmorPlates") {
            // The sign of z sets both the side and the tilt, so the two shoulder plates mirror
            // each other.
            for (float z : {L::ShoulderZ, -L::ShoulderZ})
                ArtShapes::Box(ch, vec3(0, L::ShoulderY + 0.01f, z * 1.15f), vec3(0.07f, 0.03f, 0.05f), gear,
                               vec3(z > 0 ? 15.0f : -15.0f, 0, 0));
            ArtShapes::Box(ch, vec3(d.tx * 0.5f + 0.005f, 0.05f, 0), vec3(0.01f, 0.08f, d.tw * 0.7f), gear);
        } else if (a == "Satchel") {
            ArtShapes::Box(hip, vec3(-0.015f, 0.0f, -(d.tw * 0.5f + 0.02f)), vec3(0.08f, 0.07f, 0.03f), gear);
            ArtShapes::Rod(ch, vec3(back - 0.02f, -0.02f, -0.05f), vec3(back - 0.02f, 0.14f, 0.05f), 0.018f,
                           acc, 8);
        } else {
            qv::Log::Warning("CharacterLook '" + qv::Log::Printable(name) + "': unknown accessory '" +
                             qv::Log::Printable(a) + "'; none drawn");
        }
    }

    // Adds what the tier brings. The tests are thresholds and add up, so tier 4 also gets the trim
    // of tiers 2 and 3, a tier above 4 looks like 4, and one below 2 gets nothing here.
    void Trim() {
        const vec4 acc = look.accent;
        if (look.tier >= 2) {
            ArtShapes::Box(B("Hips"), vec3(0, 0.028f, 0), vec3(d.tx * 1.05f, 0.018f, d.tw * 1.05f), acc);
            ArtShapes::Box(B("Chest"), vec3(0, 0.095f, 0), vec3(d.tx * 1.04f, 0.014f, d.tw * 1.04f), acc);
            for (const char* side : {"L", "R"}) {
                const std::string s(side);
                // The cuff follows the sleeve's end: the upper arm at 42% for short sleeves, the
                // forearm at 88% for long ones. Its radius is the sleeve's own times 1.15, so it
                // stands out. With armR 0.031 that is 0.040 short and 0.032 long. The factors 1.12
                // and 0.9 repeat those in Limbs() and must match them.
                const float cuffR = (look.shortSleeves ? d.armR * 1.12f : d.armR * 0.9f) * 1.15f;
                qv::MeshBuilder& cuffBone = body.Bone((look.shortSleeves ? "UpperArm_" : "LowerArm_") + s);
                const float y = look.shortSleeves ? -L::UpperArm * 0.42f : -L::LowerArm * 0.88f;
                ArtShapes::Rod(cuffBone, vec3(0, y, 0), vec3(0, y - 0.014f, 0), cuffR, acc, 8);
                // The stripe runs down the +z face of the left leg and the -z face of the right
                // one, set at 0.98 legR so that it lies half in the surface.
                const float z = side[0] == 'L' ? d.legR : -d.legR;
                ArtShapes::Box(body.Bone("UpperLeg_" + s), vec3(0, -L::UpperLeg * 0.5f, z * 0.98f),
                               vec3(0.012f, L::UpperLeg * 0.9f, 0.006f), acc);
            }
        }
        if (look.tier >= 3) {
            // A diamond badge on each side of the chest (the side the camera sees), with a glowing core.
            for (float z : {d.tw * 0.5f + 0.003f, -(d.tw * 0.5f + 0.003f)}) {
                ArtShapes::Box(B("Chest"), vec3(0.0f, 0.045f, z), vec3(0.046f, 0.046f, 0.006f), acc,
                               vec3(0, 0, 45));
                // The factor 1.04 moves the core outward on either side, since z carries the sign.
                // With tw 0.15 the badge is centred at 0.078 and ends at 0.081, while the core is
                // centred at 0.0811 and ends at 0.084, so it is not hidden.
                ArtShapes::Box(G("Chest"), vec3(0.0f, 0.045f, z * 1.04f), vec3(0.024f, 0.024f, 0.006f),
                               Shade(acc, 1.3f), vec3(0, 0, 45));
            }
            // The glowing sole spans y -0.042 to -0.034 and the shoe ends at -0.036, so it
            // overlaps the shoe and shows 0.006 below it. It is also 0.003 longer and wider, which
            // leaves a thin bright edge.
            for (const char* side : {"L", "R"})
                ArtShapes::Box(glow.Bone(std::string("Foot_") + side), vec3(0.025f, -0.038f, 0),
                               vec3(0.088f, 0.008f, 0.058f), Shade(acc, 1.3f));
        }
        if (look.tier >= 4) {
            for (float z : {L::ShoulderZ, -L::ShoulderZ}) {
                // The caps use the fixed gold, not the accent. At 1.75 by 1.6 armR they are wider
                // than the 1.35 armR shoulder balls from Torso() and lie over them.
                ArtShapes::Ellipsoid(B("Chest"), vec3(0, L::ShoulderY + 0.012f, z * 1.08f),
                                     vec3(d.armR * 1.75f, d.armR * 1.2f, d.armR * 1.6f), kGold, 8, 4);
            }
            for (const char* side : {"L", "R"}) {
                const std::string s(side);
                const float z = side[0] == 'L' ? 1.0f : -1.0f;
                // The strips are laid on the limb's surface, so their factors follow the radii in
                // Limbs(): 1.02 for the long-sleeved upper arm of radius armR, and 0.88 for the
                // lower leg of 0.85 legR. A thicker limb would swallow them.
                ArtShapes::Box(glow.Bone("UpperArm_" + s), vec3(0, -L::UpperArm * 0.5f, z * d.armR * 1.02f),
                               vec3(0.008f, L::UpperArm * 0.8f, 0.004f), Shade(acc, 1.3f));
                ArtShapes::Box(glow.Bone("LowerLeg_" + s), vec3(0, -L::LowerLeg * 0.5f, z * d.legR * 0.88f),
                               vec3(0.008f, L::LowerLeg * 0.8f, 0.004f), Shade(acc, 1.3f));
            }
            // The spike's place does not depend on the headgear: it runs from 1.1R to 1.55R above
            // the head's centre, so a large helmet, such as the space helmet at 1.42R, hides its
            // lower part.
            ArtShapes::Spike(G("Head"), headC + vec3(0, R * 1.1f, 0), headC + vec3(0, R * 1.55f, 0), 0.018f,
                             Shade(acc, 1.3f), 4);
        }
    }

    const CharacterLook& look;
    std::string name;
    Dims d;
    SkinnedMeshBuilder body;
    SkinnedMeshBuilder glow;
    vec3 headC;
    float R;
};

}  // namespace

// The Builder is a temporary that lives until the end of the statement, so the look it refers to
// has to stay alive just for this call. The name ends up in the mesh names and in the warnings
// about unknown parts.
CharacterMeshBuilder::Meshes CharacterMeshBuilder::Build(const CharacterLook& look, const std::string& name) {
    return Builder(look, name).Build();
}

}  // namespace quorvex
