/*
 * Assembles a bike from rods, boxes, discs and rings into three skinned meshes: frame, wheels and
 * glow. A Builder first turns the frame name into a few key points, then adds the common tubes,
 * the extras of that frame style, handlebar, crank, wheels and finally the tier decorations. Each
 * shape is attached to a bone and given in that bone's space, so bar parts are shifted by InBar
 * while crank and wheels are drawn around the origin. +x is forwards, and left and right differ in
 * the sign of z.
 */
#include "game/presentation/art/BikeMeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "game/presentation/art/ArtShapes.h"
#include "game/presentation/art/BikeLook.h"
#include "game/presentation/art/RiderRigLayout.h"
#include "game/presentation/art/SkinnedMeshBuilder.h"

namespace quorvex {

namespace {

using glm::vec3;
using glm::vec4;
using L = RiderRigLayout;

const vec4 kDark{0.13f, 0.13f, 0.15f, 1.0f};
const vec4 kChrome{0.85f, 0.87f, 0.9f, 1.0f};
const vec4 kSaddle{0.18f, 0.14f, 0.12f, 1.0f};
const vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};

// Scales the colour but not the alpha, and clamps so that a factor above 1 cannot leave the range:
// 0.12 at 1.4 becomes 0.168, while 1.0 at 1.3 stays 1.0.
vec4 Shade(const vec4& c, float f) {
    return vec4(glm::clamp(vec3(c) * f, vec3(0.0f), vec3(1.0f)), c.a);
}

// Frame points, Bike-local (the axle line is y = 0; the crank sits at the origin).
struct Geometry {
    vec3 rear{L::RearWheelX, 0, 0}, front{L::FrontWheelX, 0, 0};
    vec3 bb{0, 0, 0};
    // The values from here on are the Diamond frame's; GeometryOf overrides only what another
    // style changes.
    vec3 seatTop{-0.06f, 0.22f, 0};
    vec3 headTop{0.165f, 0.235f, 0};
    vec3 headBottom{0.185f, 0.14f, 0};
    float tube = 0.016f;
    // When false, FrameTubes leaves the tube out and Tiers runs its glowing line along the down
    // tube instead.
    bool topTube = true;
};

// Made for a single Build call. It keeps a reference to the look, which must outlive it, and one
// mesh builder per output mesh, each with its own bone list.
class Builder {
  public:
    Builder(const BikeLook& look, std::string name)
        : look(look),
          name(std::move(name)),
          frame(L::BikeFrameBones()),
          wheels(L::BikeWheelBones()),
          glow(L::BikeGlowBones()) {}

    BikeMeshBuilder::Meshes Build() {
        Geometry g = GeometryOf(look.frame);
        FrameTubes(g);
        Style(g);
        Bars();
        CrankSet();
        for (int i = 0; i < 2; ++i)
            Wheel(i);
        Tiers(g);
        // All three meshes are built whatever the look. Below tier 3 nothing has been added to the
        // glow one, except on a Rocket, which has a flame and a headlamp.
        return {frame.Build(name + " frame"), wheels.Build(name + " wheels"), glow.Build(name + " glow")};
    }

  private:
    // These helpers pick the bone that the shapes added next will follow. The glow mesh has its
    // own bone list, so GF names the frame bone again there.
    qv::MeshBuilder& F() { return frame.Bone(std::string("Bike_Frame")); }
    qv::MeshBuilder& Bar() { return frame.Bone(std::string("Bike_Bar")); }
    qv::MeshBuilder& Crank() { return frame.Bone(std::string("Bike_Crank")); }
    qv::MeshBuilder& GF() { return glow.Bone(std::string("Bike_Frame")); }
    const std::string& Style() const { return look.frame; }
    // Bar-local point of a Bike-local one.
    static vec3 InBar(const vec3& p) { return p - vec3(L::BarX, L::BarY, 0); }

    // Diamond and Gold have an empty branch because the defaults already fit them; without it they
    // would reach the warning at the end.
    Geometry GeometryOf(const std::string& f) {
        Geometry g;
        if (f == "Diamond" || f == "Gold") {
        } else if (f == "StepThrough") {
            g.topTube = false;
        } else if (f == "BMX") {
            g.seatTop = vec3(-0.07f, 0.17f, 0);
            g.headTop = vec3(0.17f, 0.21f, 0);
            g.headBottom = vec3(0.19f, 0.12f, 0);
            g.tube = 0.02f;
        } else if (f == "Fixie") {
            g.seatTop = vec3(-0.055f, 0.235f, 0);
            g.tube = 0.014f;
        } else if (f == "Mountain") {
            g.seatTop = vec3(-0.06f, 0.2f, 0);
            g.tube = 0.021f;
        } else if (f == "Cruiser") {
            g.topTube = false;
            g.tube = 0.018f;
        } else if (f == "Road") {
            g.seatTop = vec3(-0.055f, 0.23f, 0);
            g.tube = 0.012f;
        } else if (f == "FatTire") {
            g.tube = 0.024f;
        } else if (f == "Rocket") {
            g.seatTop = vec3(-0.07f, 0.21f, 0);
            g.tube = 0.02f;
        } else {
            // The default points are kept. The same name later matches no branch in Style and
            // takes the last one in Bars, so the bike comes out as a Diamond throughout.
            qv::Log::Warning("BikeLook '" + qv::Log::Printable(name) + "': unknown frame '" +
                             qv::Log::Printable(f) + "'; Diamond used");
        }
        return g;
    }

    // Adds the parts that each style has, scaled from the one tube radius so that a thick frame
    // gets thicker stays and fork too.
    void FrameTubes(const Geometry& g) {
        qv::MeshBuilder& f = F();
        const vec4 c = look.frameColor;
        const float t = g.tube;
        ArtShapes::Rod(f, g.bb, g.seatTop, t, c);             // seat tube
        ArtShapes::Rod(f, g.bb, g.headBottom, t * 1.15f, c);  // down tube
        if (g.topTube)
            ArtShapes::Rod(f, g.seatTop, g.headTop, t, c);  // top tube
        // One pass per side. The stays start close to the middle and spread towards the hub to
        // clear the wheel: the chain stays go from 0.011 to 0.022 off centre.
        for (float z : {0.022f, -0.022f}) {
            ArtShapes::Rod(f, g.bb + vec3(0, 0, z * 0.5f), g.rear + vec3(0, 0, z), t * 0.7f,
                           c);  // chain stays
            ArtShapes::Rod(f, g.seatTop + vec3(0, 0, z * 0.4f), g.rear + vec3(0, 0, z), t * 0.6f,
                           c);  // seat stays
        }
        ArtShapes::Rod(f, g.headBottom + vec3(0.004f, -0.01f, 0), g.headTop + vec3(-0.002f, 0.012f, 0),
                       t * 1.35f, Shade(c, 0.8f));  // head tube
        const vec4 fork = look.tier >= 3 ? kChrome : Shade(c, 0.85f);
        for (float z : {0.024f, -0.024f})
            ArtShapes::Rod(f, g.headBottom + vec3(0, 0, z * 0.5f), g.front + vec3(0, 0, z), t * 0.8f, fork);
        // seat post and saddle
        const vec3 saddle(L::SeatX, L::SeatY, 0);
        // The saddle point comes from the rig layout and not from the frame style, so the post
        // fills whatever gap a higher or lower seatTop leaves.
        ArtShapes::Rod(f, g.seatTop, saddle - vec3(0, 0.012f, 0), 0.009f, kChrome, 6);
        ArtShapes::Box(f, saddle - vec3(0.0f, 0.008f, 0), vec3(0.085f, 0.018f, 0.045f), kSaddle);
        ArtShapes::Box(f, saddle - vec3(-0.035f, 0.006f, 0), vec3(0.03f, 0.02f, 0.06f), kSaddle);
        // chain
        ArtShapes::Box(f, (g.bb + g.rear) * 0.5f + vec3(0, 0.0f, -0.026f),
                       vec3(glm::length(g.rear - g.bb), 0.006f, 0.004f), kDark);
    }

    // Adds what sets one style apart on top of the common tubes. Diamond has no branch and gets
    // nothing extra.
    void Style(const Geometry& g) {
        qv::MeshBuilder& f = F();
        const std::string& s = Style();
        const vec4 c = look.frameColor, acc = look.accent;
        if (s == "StepThrough") {
            // a low curved second tube and a front basket, fenders
            const vec3 mid(0.06f, 0.06f, 0);
            ArtShapes::Rod(f, g.headTop - vec3(0, 0.03f, 0), mid, g.tube, c);
            ArtShapes::Rod(f, mid, g.seatTop - vec3(0, 0.1f, 0), g.tube, c);
            qv::MeshBuilder& b = Bar();
            // The basket hangs on the bar bone and so moves with the handlebar, not the frame;
            // InBar converts its Bike-local position.
            ArtShapes::Box(b, InBar(vec3(0.27f, 0.2f, 0)), vec3(0.08f, 0.06f, 0.08f), acc);
            ArtShapes::Box(b, InBar(vec3(0.27f, 0.232f, 0)), vec3(0.084f, 0.008f, 0.084f), Shade(acc, 0.7f));
            Fenders(g, acc);
        } else if (s == "BMX") {
            // Pegs on both sides of both axles, reaching from 0.027 to 0.072 off centre.
            for (const vec3& axle : {g.rear, g.front})
                for (float z : {0.045f, -0.045f})
                    ArtShapes::Rod(f, axle + vec3(0, 0, z * 0.6f), axle + vec3(0, 0, z * 1.6f), 0.012f,
                                   kChrome, 6);
            ArtShapes::Rod(f, g.seatTop, g.headTop - vec3(0.02f, 0.04f, 0), g.tube * 0.8f, c);  // gusset
            qv::MeshBuilder& b = Bar();
            ArtShapes::Box(b, InBar(vec3(0.235f, 0.29f, 0)), vec3(0.008f, 0.07f, 0.08f), acc);
            ArtShapes::Ellipsoid(b, InBar(vec3(0.24f, 0.29f, -0.045f)), vec3(0.006f, 0.018f, 0.004f), kDark,
                                 6, 3);
        } else if (s == "Fixie") {
            // deep single colour, bright contrast at the joints
            for (const vec3& p : {g.seatTop, g.headTop, g.bb})
                ArtShapes::Ellipsoid(f, p, vec3(g.tube * 1.4f), acc, 6, 4);
        } else if (s == "Mountain") {
            // suspension fork legs and a rear shock
            for (float z : {0.028f, -0.028f})
                ArtShapes::Rod(f, g.headBottom + vec3(0.005f, -0.005f, z),
                               g.headBottom + vec3(0.03f, -0.07f, z), 0.016f, kDark, 8);
            ArtShapes::Rod(f, g.seatTop - vec3(0.0f, 0.06f, 0), g.seatTop + vec3(0.07f, -0.02f, 0), 0.014f,
                           acc, 8);
            // A shorter, thicker sleeve (radius 0.02 against 0.014) around the shock's rod.
            ArtShapes::Rod(f, g.seatTop + vec3(0.015f, -0.05f, 0), g.seatTop + vec3(0.055f, -0.03f, 0), 0.02f,
                           kDark, 6);
        } else if (s == "Cruiser") {
            // two swooping tubes, fenders, chain guard
            const vec3 low(0.05f, 0.03f, 0);
            // The upper line is two rods that meet at one low point, which gives the sagging
            // shape; the third rod runs below it.
            ArtShapes::Rod(f, g.headTop - vec3(0, 0.01f, 0), low + vec3(0, 0.07f, 0), g.tube, c);
            ArtShapes::Rod(f, low + vec3(0, 0.07f, 0), g.seatTop - vec3(0, 0.03f, 0), g.tube, c);
            ArtShapes::Rod(f, g.headTop - vec3(0, 0.05f, 0), low, g.tube, c);
            Fenders(g, acc);
            // Works as 45% of the way from crank to rear hub only because bb is the origin. The
            // negative z is the side the chain is on.
            ArtShapes::Box(f, (g.bb + g.rear) * 0.45f + vec3(0, 0.01f, -0.03f), vec3(0.16f, 0.035f, 0.006f),
                           acc);
        } else if (s == "Road") {
            // aero bottle and a slim pump
            ArtShapes::Rod(f, g.bb + (g.headBottom - g.bb) * 0.3f + vec3(0, 0.025f, 0),
                           g.bb + (g.headBottom - g.bb) * 0.62f + vec3(0, 0.025f, 0), 0.016f, acc, 8);
        } else if (s == "FatTire") {
            ArtShapes::Box(f, g.rear + vec3(0.03f, 0.17f, 0), vec3(0.14f, 0.01f, 0.07f), kDark);
            ArtShapes::Rod(f, g.rear + vec3(0.0f, 0.04f, 0), g.rear + vec3(0.03f, 0.165f, 0), 0.007f, kDark,
                           6);
        } else if (s == "Gold") {
            // gem studs and little wings on the head tube
            for (float tt : {0.25f, 0.5f, 0.75f})
                ArtShapes::Ellipsoid(f, g.seatTop + (g.headTop - g.seatTop) * tt + vec3(0, 0.0f, 0),
                                     vec3(0.013f), acc, 6, 4);
            // The boxes are turned 25 degrees about z, so the wings rise towards the front.
            for (float z : {0.03f, -0.03f})
                ArtShapes::Box(f, g.headTop + vec3(-0.01f, 0.0f, z), vec3(0.07f, 0.035f, 0.005f), kGold,
                               vec3(0, 0, 25));
        } else if (s == "Rocket") {
            // a booster under the saddle pointing back, with fins; its flame glows
            const vec3 a = g.seatTop + vec3(-0.02f, -0.04f, 0), b = a + vec3(-0.17f, 0.03f, 0);
            // The body runs from a back to b, 0.17 behind it. The nose cone starts at a and the
            // flames at b, so moving either point moves what is attached to it.
            ArtShapes::Rod(f, a, b, 0.032f, kChrome, 10);
            ArtShapes::Spike(f, a, a + vec3(0.06f, -0.01f, 0), 0.032f, acc, 10);
            for (float z : {0.03f, -0.03f})
                ArtShapes::Box(f, b + vec3(0.03f, 0.02f, z), vec3(0.05f, 0.04f, 0.006f), acc,
                               vec3(0, 0, -20));
            // Both flame cones go into the glow mesh, so a Rocket has glowing parts even at tier
            // 1.
            ArtShapes::Spike(GF(), b, b + vec3(-0.09f, 0.015f, 0), 0.026f, vec4(1.0f, 0.55f, 0.1f, 1), 8);
            ArtShapes::Spike(GF(), b, b + vec3(-0.05f, 0.01f, 0), 0.016f, vec4(1.0f, 0.95f, 0.5f, 1), 8);
        }
    }

    // Approximates each fender by five short plates, 25 degrees apart, on a circle 0.012 outside
    // the wheel.
    void Fenders(const Geometry& g, const vec4& color) {
        qv::MeshBuilder& f = F();
        const float r = L::WheelRadius + 0.012f;
        for (const vec3& axle : {g.rear, g.front}) {
            for (int i = 0; i < 5; ++i) {
                // Angles count from straight ahead, with 90 above the hub. The rear arc covers 40
                // to 140 degrees and the front one 20 to 120; the sign of the axle's x tells them
                // apart, so the rear hub has to stay at negative x.
                const float a =
                    glm::radians(axle.x < 0 ? 40.0f + 25.0f * float(i) : 20.0f + 25.0f * float(i));
                const vec3 p = axle + vec3(std::cos(a), std::sin(a), 0) * r;
                // Turned by the same angle, so the plate's thin side faces the hub and its 0.045
                // length follows the arc.
                ArtShapes::Box(f, p, vec3(0.008f, 0.045f, 0.05f), color, vec3(0, 0, glm::degrees(a)));
            }
        }
    }

    // All coordinates here are bar-local. Styles that end at the grips go through clamp; Road and
    // Fixie are laid out around the stem's top instead.
    void Bars() {
        qv::MeshBuilder& b = Bar();
        const std::string& s = Style();
        const vec3 clamp = InBar(vec3(0.17f, 0.28f, 0));  // where the grips sit
        ArtShapes::Rod(b, vec3(-0.012f, -0.04f, 0), vec3(-0.006f, 0.01f, 0), 0.012f, kChrome, 6);
        if (s == "Road") {
            ArtShapes::Rod(b, vec3(0.0f, 0.01f, -0.06f), vec3(0.0f, 0.01f, 0.06f), 0.009f, kDark, 6);
            for (float z : {0.06f, -0.06f}) {
                ArtShapes::Rod(b, vec3(0.0f, 0.01f, z), vec3(0.04f, -0.02f, z), 0.009f, kDark, 6);
                ArtShapes::Rod(b, vec3(0.04f, -0.02f, z), vec3(0.015f, -0.05f, z), 0.009f, kDark, 6);
            }
        } else if (s == "Cruiser" || s == "StepThrough") {
            ArtShapes::Rod(b, vec3(0.0f, 0.01f, -0.03f), vec3(0.0f, 0.01f, 0.03f), 0.009f, kChrome, 6);
            // Here z is only a sign, because the offset widens along the bar: 0.03 at the stem,
            // 0.08 at the bend and 0.085 at the end of the grip, which runs 0.05 backwards.
            for (float z : {1.0f, -1.0f}) {
                ArtShapes::Rod(b, vec3(0.0f, 0.01f, z * 0.03f), clamp + vec3(0, 0, z * 0.08f), 0.009f,
                               kChrome, 6);
                ArtShapes::Rod(b, clamp + vec3(0, 0, z * 0.08f), clamp + vec3(-0.05f, 0, z * 0.085f), 0.013f,
                               kDark, 6);
            }
        } else if (s == "BMX" || s == "Mountain") {
            // The risers lean outwards, from 0.014 to 0.035 off centre, up to a crossbar 0.03
            // above the grips.
            for (float z : {0.035f, -0.035f})
                ArtShapes::Rod(b, vec3(0.0f, 0.0f, z * 0.4f), clamp + vec3(0, 0.03f, z), 0.009f, kChrome, 6);
            ArtShapes::Rod(b, clamp + vec3(0, 0.03f, -0.08f), clamp + vec3(0, 0.03f, 0.08f), 0.01f, kDark, 6);
            ArtShapes::Rod(b, clamp + vec3(0.005f, 0.0f, -0.035f), clamp + vec3(0.005f, 0.0f, 0.035f), 0.008f,
                           kChrome, 6);
        } else if (s == "Fixie") {
            ArtShapes::Rod(b, vec3(0.0f, 0.01f, -0.055f), vec3(0.0f, 0.01f, 0.055f), 0.009f, kDark, 6);
            for (float z : {0.055f, -0.055f})
                ArtShapes::Rod(b, vec3(0.0f, 0.01f, z), vec3(0.06f, 0.02f, z), 0.01f, look.accent, 6);
        } else {
            // The plain straight bar, for Diamond, FatTire, Gold, Rocket and unknown names.
            ArtShapes::Rod(b, clamp + vec3(0.01f, 0.0f, -0.075f), clamp + vec3(0.01f, 0.0f, 0.075f), 0.01f,
                           kDark, 6);
            ArtShapes::Rod(b, vec3(-0.006f, 0.01f, 0), clamp + vec3(0.01f, 0.0f, 0), 0.01f, kChrome, 6);
        }
        // Uses the bar bone of the glow mesh, so the lamp turns with the handlebar although it
        // lies in another mesh.
        if (look.tier >= 4 || s == "Rocket")
            ArtShapes::Box(glow.Bone(std::string("Bike_Bar")), vec3(0.03f, -0.02f, 0),
                           vec3(0.016f, 0.022f, 0.03f), vec4(1.0f, 1.0f, 0.75f, 1));  // headlamp
    }

    // Drawn around the origin, which is the crank's turning point. The chainring is on the
    // negative z side, in line with the chain that FrameTubes adds.
    void CrankSet() {
        qv::MeshBuilder& c = Crank();
        const float r = 0.055f;
        ArtShapes::Disc(c, vec3(0, 0, -0.028f), vec3(0, 0, 1), 0.045f, 0.006f,
                        look.tier >= 3 ? kChrome : kDark, 12);
        // Slightly thicker than the chainring and set further out, so its face stands 0.002 in
        // front of the ring and does not coincide with it.
        ArtShapes::Disc(c, vec3(0, 0, -0.029f), vec3(0, 0, 1), 0.02f, 0.008f, look.frameColor, 8);
        // near arm forward-down, far arm back-up (the rest pose's pedal points)
        const vec3 nearPedal = vec3(std::cos(glm::radians(-40.0f)), std::sin(glm::radians(-40.0f)), 0) * r;
        // The near pedal lies at about (0.042, -0.035). The far one uses the negated vector, which
        // keeps the arms exactly opposite; changing the angle or the length also moves the pedals
        // away from the rest pose.
        ArtShapes::Rod(c, vec3(0, 0, -0.034f), nearPedal + vec3(0, 0, -0.034f), 0.007f, kChrome, 6);
        ArtShapes::Rod(c, vec3(0, 0, 0.034f), -nearPedal + vec3(0, 0, 0.034f), 0.007f, kChrome, 6);
        ArtShapes::Box(c, nearPedal + vec3(0, 0, -0.05f), vec3(0.035f, 0.01f, 0.03f), kDark);
        ArtShapes::Box(c, -nearPedal + vec3(0, 0, 0.05f), vec3(0.035f, 0.01f, 0.03f), kDark);
    }

    // Draws one wheel around its own hub; the bone moves it into place. Index 0 is the rear wheel
    // and 1 the front, as the glow bones below show.
    void Wheel(int i) {
        qv::MeshBuilder& w = wheels.Bone(i);
        const float outer = L::WheelRadius;
        // Both values are clamped, so an extreme field still gives a drawable tyre. The default
        // 0.03 gives a width of 0.033, while 0.01 would give 0.011 and is raised to 0.02.
        const float tyre = std::clamp(look.tyre, 0.01f, 0.07f);
        const float width = std::clamp(tyre * 1.1f, 0.02f, 0.08f);
        const vec3 axis(0, 0, 1);
        const int tread = 24;  // enough boxes that a fat tyre still reads round
        // Centred half a tyre inside the wheel radius, so a thicker tyre grows inwards and the
        // wheel's outer size stays the same.
        ArtShapes::Ring(w, vec3(0), axis, outer - tyre * 0.5f, tyre, width, look.tyreColor, tread);
        const bool knobbly = Style() == "BMX" || Style() == "Mountain" || Style() == "FatTire";
        if (knobbly) {  // off-road tread reads at phone size
            for (int k = 0; k < 12; ++k) {
                // The half step places the knobs at 15, 45, 75 degrees and so on, each on the
                // middle of every second tread box, as those are 15 degrees apart. They stick out
                // 0.002 past the tyre.
                const float a = glm::two_pi<float>() * (float(k) + 0.5f) / 12.0f;
                ArtShapes::Box(w, vec3(std::cos(a), std::sin(a), 0) * (outer - 0.004f),
                               vec3(0.012f, 0.016f, width * 1.05f), Shade(look.tyreColor, 1.4f),
                               vec3(0, 0, glm::degrees(a)));
            }
        }
        // Inner edge of the tyre; everything below is sized from it, so the rim always meets the
        // rubber.
        const float rimR = outer - tyre;
        const vec4 rim = look.rimColor;
        const std::string& ws = look.wheel;
        if (ws == "Disc") {
            for (float z : {0.008f, -0.008f})
                ArtShapes::Disc(w, vec3(0, 0, z), axis, rimR, 0.004f, rim, 14);
            // An off-centre bar on the near face; without such a mark a plain disc would show no
            // turning.
            ArtShapes::Box(w, vec3(0, rimR * 0.55f, -0.011f), vec3(rimR * 0.5f, 0.012f, 0.002f), look.accent);
        } else if (ws == "Mag") {
            ArtShapes::Ring(w, vec3(0), axis, rimR - 0.008f, 0.016f, 0.024f, rim, 14);
            for (int k = 0; k < 5; ++k) {
                const float a = glm::two_pi<float>() * float(k) / 5.0f;
                // As long as the rim radius and centred halfway out, so each spoke reaches from
                // the hub to the rim.
                ArtShapes::Box(w, vec3(std::cos(a), std::sin(a), 0) * (rimR * 0.5f),
                               vec3(rimR, 0.022f, 0.014f), rim, vec3(0, 0, glm::degrees(a)));
            }
        } else {
            // This branch also takes unknown names, which get the shallow rim and ten spokes.
            const bool deep = ws == "DeepRim";
            if (ws != "Spoked" && !deep)
                qv::Log::Warning("BikeLook '" + qv::Log::Printable(name) + "': unknown wheel '" +
                                 qv::Log::Printable(ws) + "'; Spoked used");
            const float depth = deep ? 0.04f : 0.012f;
            // The ring's outer edge touches the tyre and its inner edge is at rimR - depth, where
            // the spokes end.
            ArtShapes::Ring(w, vec3(0), axis, rimR - depth * 0.5f, depth, 0.018f, rim, 14);
            const int spokes = deep ? 6 : 10;
            for (int k = 0; k < spokes; ++k) {
                const float a = glm::two_pi<float>() * float(k) / float(spokes);
                // Neighbouring spokes alternate between two planes, 0.012 apart.
                const float z = (k % 2 == 0) ? 0.006f : -0.006f;
                ArtShapes::Rod(w, vec3(0, 0, z),
                               vec3(std::cos(a), std::sin(a), 0) * (rimR - depth) + vec3(0, 0, z), 0.0025f,
                               kChrome, 3);
            }
        }
        ArtShapes::Disc(w, vec3(0), axis, 0.018f, 0.034f, look.tier >= 3 ? look.accent : kChrome, 8);
        if (look.tier >= 4) {
            // Picks the wheel's bone in the glow mesh, so the ring spins with the wheel. At 1.15
            // times the tyre's width it shows on both sides.
            qv::MeshBuilder& gw = glow.Bone(std::string(i == 0 ? "Bike_WheelR" : "Bike_WheelF"));
            ArtShapes::Ring(gw, vec3(0, 0, 0), axis, rimR - 0.003f, 0.006f, width * 1.15f,
                            Shade(look.accent, 1.3f), 16);
        }
    }

    // The tests use >=, so the steps add up: tier 4 also gets the parts of tiers 2 and 3.
    void Tiers(const Geometry& g) {
        qv::MeshBuilder& f = F();
        const vec4 acc = look.accent;
        if (look.tier >= 2) {
            // decal stripe along the down tube, both sides
            const vec3 a = g.bb + (g.headBottom - g.bb) * 0.25f, b = g.bb + (g.headBottom - g.bb) * 0.8f;
            // Slope of the tube, so the flat stripe lies along it. For Diamond the stripe runs
            // from (0.046, 0.035) to (0.148, 0.112), which gives about 37 degrees.
            const float ang = glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
            for (float z : {g.tube * 1.1f, -g.tube * 1.1f})
                ArtShapes::Box(f, (a + b) * 0.5f + vec3(0, 0, z),
                               vec3(glm::length(b - a), g.tube * 1.3f, 0.004f), acc, vec3(0, 0, ang));
        }
        if (look.tier >= 3) {
            // a chequer of blocks along the seat tube and the glowing hub caps
            const vec3 a = g.bb, b = g.seatTop;
            // Odd steps only, so the blocks sit at 1/6, 3/6 and 5/6 of the seat tube with equal
            // gaps between them.
            for (int k = 1; k < 6; k += 2) {
                const vec3 p = a + (b - a) * (float(k) / 6.0f);
                for (float z : {g.tube * 1.05f, -g.tube * 1.05f})
                    ArtShapes::Box(f, p + vec3(0, 0, z), vec3(g.tube * 1.6f, 0.025f, 0.004f), acc);
            }
            // The caps sit on the near face of each hub and use the wheel bones of the glow mesh,
            // so they turn with the wheels.
            for (int i = 0; i < 2; ++i)
                ArtShapes::Disc(glow.Bone(std::string(i == 0 ? "Bike_WheelR" : "Bike_WheelF")),
                                vec3(0, 0, -0.019f), vec3(0, 0, 1), 0.012f, 0.004f, Shade(acc, 1.3f), 8);
        }
        if (look.tier >= 4) {
            // glowing line under the top tube
            const vec3 a = g.topTube ? g.seatTop : g.bb, b = g.topTube ? g.headTop : g.headBottom;
            // Computed from whichever tube was chosen above. A frame without a top tube uses the
            // line from the crank to the bottom of the head tube.
            const float ang = glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
            for (float z : {g.tube * 1.15f, -g.tube * 1.15f})
                ArtShapes::Box(GF(), (a + b) * 0.5f + vec3(0, -g.tube * 0.3f, z),
                               vec3(glm::length(b - a) * 0.8f, 0.006f, 0.004f), Shade(acc, 1.3f),
                               vec3(0, 0, ang));
        }
    }

    const BikeLook& look;
    std::string name;
    SkinnedMeshBuilder frame, wheels, glow;
};

}  // namespace

BikeMeshBuilder::Meshes BikeMeshBuilder::Build(const BikeLook& look, const std::string& name) {
    // The temporary Builder is gone when this statement ends, so its reference to the look never
    // outlasts the argument.
    return Builder(look, name).Build();
}

}  // namespace quorvex
