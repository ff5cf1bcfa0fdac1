/*
 * Checks raycasts, box casts and box overlaps against small scenes whose faces lie at known
 * coordinates, so the expected hits and distances can be worked out by hand. Each test fills a
 * PhysicsTestScene, directly or through the shared Lane layout, runs a physics step, and then
 * compares the name, distance or normal that a query reports. Some tests then move, re-parent or
 * re-layer objects and query again without a step in between, because a query must see the scene
 * as it is now. Distances in the tables are world units travelled from the start of the ray or
 * from the box's starting position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"

namespace {

// Along +x from the origin: the caster (a ball around the origin), a trigger volume, a Ground wall,
// a Default wall. Faces at x = 2.5, 5.5 and 8.5.
struct Lane {
    PhysicsTestScene s;
    qv::RigidBody* caster;
    qv::BoxCollider *trigger, *wallA, *wallB;
    Lane() {
        // Rays from the origin start inside this sphere, which is what brings the rules about the
        // caster into play. Ball switches gravity off, so the step below does not let it drop off
        // the axis.
        caster = s.Ball("caster", glm::vec3(0), 0.5f, qv::Layers::Racer);
        trigger = s.StaticBox("trigger", glm::vec3(3, 0, 0), glm::vec3(1), qv::Layers::Trigger, true);
        wallA = s.StaticBox("wallA", glm::vec3(6, 0, 0), glm::vec3(1), qv::Layers::Ground);
        wallB = s.StaticBox("wallB", glm::vec3(9, 0, 0), glm::vec3(1), qv::Layers::Default);
        s.Step();
    }
};

// Joins the object names in hit order, so a single string comparison covers which colliders were
// hit, their order and any duplicates. No hits give an empty string.
std::string Names(const std::vector<qv::RaycastHit>& hits) {
    std::string out;
    for (const auto& h : hits)
        out += (out.empty() ? "" : ",") + h.collider->GetGameObject().Name();
    return out;
}

}  // namespace

TEST(Raycast, NearestHitUnderMaskTriggerAndSelfRules) {
    Lane lane;
    struct Case {
        const char* name;
        qv::LayerMask mask;
        qv::QueryTriggers triggers;
        bool ignoreCaster;
        float maxDistance;
        const char* want;  // nullptr: no hit
        float distance;
    };
    const qv::LayerMask all = qv::Layers::AllLayers;
    // A near face is the centre minus half the size: 6 - 0.5 = 5.5 for wallA. The "too short" ray
    // of length 5 ends just before that face. In the "starting inside the caster" row nobody is
    // ignored, yet the sphere around the origin must not be reported. The empty mask must beat
    // even the most permissive trigger and caster settings.
    const Case cases[] = {
        {"solid only, caster skipped", all, qv::QueryTriggers::Ignore, true, 100, "wallA", 5.5f},
        {"triggers asked for", all, qv::QueryTriggers::Collide, true, 100, "trigger", 2.5f},
        {"starting inside the caster", all, qv::QueryTriggers::Ignore, false, 100, "wallA", 5.5f},
        {"Default layer only", qv::Layers::MaskOf(qv::Layers::Default), qv::QueryTriggers::Ignore, true, 100,
         "wallB", 8.5f},
        {"too short", qv::Layers::MaskOf(qv::Layers::Ground), qv::QueryTriggers::Ignore, true, 5, nullptr, 0},
        {"only the caster's layer", qv::Layers::MaskOf(qv::Layers::Racer), qv::QueryTriggers::Ignore, true,
         100, nullptr, 0},
        {"empty mask", 0, qv::QueryTriggers::Collide, false, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        qv::RaycastHit hit;
        // The direction has length 2, but the expected distances are in world units. Were it not
        // normalised, wallA would come out at 2.75 instead of 5.5.
        bool got =
            lane.s.physics->Raycast(glm::vec3(0), glm::vec3(2, 0, 0), c.maxDistance, c.mask, &hit, c.triggers,
                                    c.ignoreCaster ? &lane.caster->GetGameObject() : nullptr);
        // Fatal on a mismatch, because the checks below follow hit.collider, which means something
        // only after a real hit. The row name in the message tells which case stopped the test.
        ASSERT_EQ(got, c.want != nullptr) << c.name;
        if (!got)
            continue;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.want) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // The ray starts at the origin and runs along +x, so the x of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f) << c.name;
        // The lane's boxes are colliders without a RigidBody, so the hit has no body to name.
        EXPECT_EQ(hit.rigidbody, nullptr) << c.name;
    }
}

TEST(Raycast, AllHitsNearestFirstOncePerCollider) {
    Lane lane;
    auto hits = lane.s.physics->RaycastAll(glm::vec3(0), glm::vec3(1, 0, 0), 100, qv::Layers::AllLayers,
                                           qv::QueryTriggers::Collide, &lane.caster->GetGameObject());
    EXPECT_EQ(Names(hits), "trigger,wallA,wallB");
    // With the trigger and ignore arguments left at their defaults, the trigger is missing and the
    // caster is present. Seen from x = 20 the faces are met at 9.5, 6.5 and 0.5, which reverses
    // the order of the walls.
    auto fromFar =
        lane.s.physics->RaycastAll(glm::vec3(20, 0, 0), glm::vec3(-1, 0, 0), 100, qv::Layers::AllLayers);
    EXPECT_EQ(Names(fromFar), "wallB,wallA,caster");
    // The EXPECT above does not stop the test, so the size must be certain before element 2 is
    // read.
    ASSERT_EQ(fromFar.size(), 3u);
    EXPECT_EQ(fromFar[2].rigidbody, lane.caster);
    // The static facade asks the active World's physics.
    qv::RaycastHit hit;
    // Nothing here names the Lane's world, so this call relies on that world being the active one.
    ASSERT_TRUE(qv::Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100, qv::Layers::AllLayers, &hit,
                                     qv::QueryTriggers::Ignore, &lane.caster->GetGameObject()));
    EXPECT_EQ(hit.collider, lane.wallA);
}

TEST(Raycast, SeesTransformsMovedSinceTheLastStepAndEachPartsLayer) {
    Lane lane;
    lane.wallA->GetTransform().SetPosition(glm::vec3(4, 0, 0));  // moved in a frame, before any step
    qv::RaycastHit hit;
    ASSERT_TRUE(lane.s.physics->Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100,
                                        qv::Layers::MaskOf(qv::Layers::Ground), &hit));
    // The near face is now at 4 - 0.5 = 3.5. An answer of 5.5 would mean the query still used the
    // pose from the last step.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A body whose parts lie on different layers: a mask picks the part, not the whole body.
    qv::GameObject* cart = lane.s.world.CreateObject("cart");
    // Ten units above the lane, so a ray at this height meets only the cart's parts.
    cart->GetTransform().SetPosition(glm::vec3(0, 10, 0));
    cart->AddComponent<qv::RigidBody>()->SetKinematic(true);
    qv::GameObject* near = lane.s.world.CreateObject("near", cart);
    near->SetLayer(qv::Layers::Default);
    // This part stands in front of "far" on the ray, with its face at x = 2.5 against 5.5. A mask
    // applied to the body as a whole would report this one.
    near->GetTransform().SetLocalPosition(glm::vec3(3, 0, 0));
    near->AddComponent<qv::BoxCollider>();
    qv::GameObject* far = lane.s.world.CreateObject("far", cart);
    far->SetLayer(qv::Layers::Ground);
    far->GetTransform().SetLocalPosition(glm::vec3(6, 0, 0));
    far->AddComponent<qv::BoxCollider>();
    ASSERT_TRUE(lane.s.physics->Raycast(glm::vec3(0, 10, 0), glm::vec3(1, 0, 0), 100,
                                        qv::Layers::MaskOf(qv::Layers::Ground), &hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
    // The collider sits on a child without a body of its own, so the hit must name the body of the
    // parent.
    EXPECT_EQ(hit.rigidbody, cart->GetComponent<qv::RigidBody>());
}

// Static colliders are re-read only when a transform up their chain was set since the last
// look; a move or rescale of an ancestor must still be seen.
TEST(Raycast, SeesStaticCollidersMovedThroughTheirAncestors) {
    PhysicsTestScene s;
    qv::GameObject* root = s.world.CreateObject("root");
    qv::GameObject* mid = s.world.CreateObject("mid", root);
    qv::GameObject* wall = s.world.CreateObject("wall", mid);
    wall->SetLayer(qv::Layers::Ground);
    wall->GetTransform().SetLocalPosition(glm::vec3(5, 0, 0));
    wall->AddComponent<qv::BoxCollider>();  // 1 x 1 x 1
    // Distance from the origin along +x to the nearest Ground collider, or -1 for a miss, a value
    // no real hit can have.
    auto distance = [&] {
        qv::RaycastHit hit;
        return s.physics->Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100,
                                  qv::Layers::MaskOf(qv::Layers::Ground), &hit)
                   ? hit.distance
                   : -1.0f;
    };
    // Steps stand between the changes so that each one starts from a scene the physics has already
    // taken in. A missed change then can't hide behind an earlier one that was still pending.
    s.Step();
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    s.Step();
    root->GetTransform().SetPosition(glm::vec3(3, 0, 0));
    // The wall's centre is now at 3 + 5 = 8 and its near face at 7.5.
    EXPECT_NEAR(distance(), 7.5f, 1e-3f) << "the root moved";
    s.Step();
    mid->GetTransform().SetLocalScale(glm::vec3(2, 2, 2));  // wall at 3 + 10, 2 wide
    // The scale stretches the offset as well as the box: the centre is at 13, half the width is 1,
    // so the face is at 12.
    EXPECT_NEAR(distance(), 12.0f, 1e-3f) << "the middle rescaled";
    s.Step();
    s.Step();
    EXPECT_NEAR(distance(), 12.0f, 1e-3f) << "nothing moved since";

    // A wall that stood still for many steps and is then taken to another parent, or off the
    // ground layer, is found where and as it now is.
    qv::GameObject* other = s.world.CreateObject("other");
    // Placed before the steps below, so that by the time the wall arrives the only news is the
    // change of parent, not a move of the new parent.
    other->GetTransform().SetPosition(glm::vec3(-2, 0, 0));
    s.Step(0.02f, 5);
    wall->GetTransform().SetParent(&other->GetTransform(), false);  // local (5, 0, 0) under (-2, 0, 0)
    // The centre is at -2 + 5 = 3 and the doubled scale is gone, so the face is at 2.5. Had the
    // wall kept its world pose, the answer would still be 12.
    EXPECT_NEAR(distance(), 2.5f, 1e-3f) << "re-parented";
    s.Step();
    // A change of layer writes no transform, so a check that looks only for moved transforms would
    // miss it.
    wall->SetLayer(qv::Layers::Default);
    EXPECT_FLOAT_EQ(distance(), -1.0f) << "left the ground layer";
}

TEST(BoxCast, GroundAndWallSweepsOfARacer) {
    PhysicsTestScene s;
    s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 4));
    s.StaticBox("wall", glm::vec3(3, 5, 0), glm::vec3(2, 10, 4));  // face at x = 2
    s.StaticBox("zone", glm::vec3(1, 1, 0), glm::vec3(0.5f), qv::Layers::Trigger, true);
    qv::RigidBody* racer = s.Ball("racer", glm::vec3(0, 1.2f, 0), 0.5f, qv::Layers::Racer);
    s.Step();
    const qv::LayerMask ground = qv::Layers::MaskOf(qv::Layers::Ground);
    const qv::GameObject* self = &racer->GetGameObject();
    struct Case {
        const char* name;
        glm::vec3 center, half, dir;
        float dist;
        qv::LayerMask mask;
        const char* want;
        float distance;  // how far the box travels
        glm::vec3 normal;
    };
    // A box with no thickness along the sweep is expected to stop 0.005 early: 1.2 - 0.005 = 1.195
    // above the ground and 2 - 0.005 = 1.995 before the wall. A real half extent is subtracted as
    // it is, as in the last row: 2 - (-1) - 0.1 = 2.9. That row starts overlapping the ground,
    // which must be passed over in favour of the wall.
    const Case cases[] = {
        {"ground sweep, flat box", glm::vec3(0, 1.2f, 0), glm::vec3(0.9f, 0, 0), glm::vec3(0, -1, 0), 1.3f,
         ground, "ground", 1.195f, glm::vec3(0, 1, 0)},
        {"ground sweep too short", glm::vec3(0, 1.2f, 0), glm::vec3(0.9f, 0, 0), glm::vec3(0, -1, 0), 1.0f,
         ground, nullptr, 0, glm::vec3(0)},
        {"wall sweep", glm::vec3(0, 1.2f, 0), glm::vec3(0, 0.1f, 0), glm::vec3(1, 0, 0), 1.68f + 1.0f, ground,
         "wall", 1.995f, glm::vec3(-1, 0, 0)},
        {"wall out of the mask", glm::vec3(0, 1.2f, 0), glm::vec3(0, 0.1f, 0), glm::vec3(1, 0, 0), 3.0f,
         qv::Layers::MaskOf(qv::Layers::Default), nullptr, 0, glm::vec3(0)},
        {"starting inside the ground: the wall behind it", glm::vec3(-1, 0, 0), glm::vec3(0.1f),
         glm::vec3(1, 0, 0), 10, ground, "wall", 2.9f, glm::vec3(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        qv::RaycastHit hit;
        bool got = s.physics->BoxCast(c.center, c.half, glm::quat(1, 0, 0, 0), c.dir, c.dist, c.mask, &hit,
                                      qv::QueryTriggers::Ignore, self);
        ASSERT_EQ(got, c.want != nullptr) << c.name;
        if (!got)
            continue;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.want) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.name;
        // For unit vectors a dot product of 1 means the same direction, so one check covers the
        // whole normal.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.name;
    }
    qv::RaycastHit hit;
    // The zone's face at x = 0.75 comes before the wall's at x = 2. The rows above swept the same
    // space with triggers ignored and had to pass through it.
    ASSERT_TRUE(s.physics->BoxCast(glm::vec3(0, 1.2f, 0), glm::vec3(0.2f), glm::quat(1, 0, 0, 0),
                                   glm::vec3(1, 0, 0), 5, qv::Layers::AllLayers, &hit,
                                   qv::QueryTriggers::Collide, self));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "zone") << "triggers only when asked";
}

TEST(OverlapBox, ListsOverlappingCollidersInCreationOrder) {
    Lane lane;
    auto names = [](const std::vector<qv::Collider*>& cs) {
        std::string out;
        for (qv::Collider* c : cs)
            out += (out.empty() ? "" : ",") + c->GetGameObject().Name();
        return out;
    };
    const glm::quat id(1, 0, 0, 0);
    // The second argument holds half extents, so the box covers x from 2.5 to 6.5. That takes in
    // the trigger and wallA but neither the caster, which ends at 0.5, nor wallB, which starts at
    // 8.5.
    EXPECT_EQ(names(lane.s.physics->OverlapBox(glm::vec3(4.5f, 0, 0), glm::vec3(2, 1, 1), id,
                                               qv::Layers::AllLayers)),
              "wallA");
    EXPECT_EQ(names(lane.s.physics->OverlapBox(glm::vec3(4.5f, 0, 0), glm::vec3(2, 1, 1), id,
                                               qv::Layers::AllLayers, qv::QueryTriggers::Collide)),
              "trigger,wallA");
    // This box covers the whole lane. The caster was created first and would lead the list if it
    // were not ignored.
    EXPECT_EQ(names(lane.s.physics->OverlapBox(glm::vec3(0), glm::vec3(20, 1, 1), id, qv::Layers::AllLayers,
                                               qv::QueryTriggers::Ignore, &lane.caster->GetGameObject())),
              "wallA,wallB");
}

TEST(Queries, ExactAgainstLongAndSlopedTrackPieces) {
    // Bullet's own convex casts miss a flat sweep box over a 420-unit piece about one time in ten;
    // every position along the piece must find it at the right distance.
    PhysicsTestScene s;
    // Covers x from -20 to 400 with its top at y = 0. The loop below stays between -15 and 395, so
    // the sweep box, 0.9 to each side, never hangs over an end.
    s.StaticBox("ground", glm::vec3(190, -0.5f, 0), glm::vec3(420, 1, 4));
    qv::BoxCollider* slope = s.StaticBox("slope", glm::vec3(0, 50, 0), glm::vec3(40, 1, 4));
    slope->GetTransform().SetEulerAngles(glm::vec3(0, 0, 30));
    s.Step();
    const qv::LayerMask ground = qv::Layers::MaskOf(qv::Layers::Ground);
    const glm::quat id(1, 0, 0, 0);
    // Counts misses and wrong distances over roughly 1,100 positions instead of reporting each.
    // One position can add two, one for the box and one for the ray.
    int bad = 0;
    for (float x = -15; x < 395; x += 0.37f) {
        qv::RaycastHit hit;
        if (!s.physics->BoxCast(glm::vec3(x, 1.2f, 0), glm::vec3(0.9f, 0, 0), id, glm::vec3(0, -1, 0), 1.3f,
                                ground, &hit) ||
            std::abs(hit.distance - 1.195f) > 1e-3f)
            ++bad;
        if (!s.physics->Raycast(glm::vec3(x, 1.2f, 0.3f), glm::vec3(0, -1, 0), 1.3f, ground, &hit) ||
            std::abs(hit.distance - 1.2f) > 1e-3f)
            ++bad;
    }
    EXPECT_EQ(bad, 0);
    // The top face of the slope rises by tan 30° per unit; a ray down from y = 60 meets it there.
    const float top = 50 + 0.5f / std::cos(glm::radians(30.0f));
    for (float x : {-12.0f, -3.5f, 0.0f, 7.25f, 15.0f}) {
        qv::RaycastHit hit;
        ASSERT_TRUE(s.physics->Raycast(glm::vec3(x, 60, 0), glm::vec3(0, -1, 0), 20, ground, &hit)) << x;
        EXPECT_NEAR(hit.point.y, top + x * std::tan(glm::radians(30.0f)), 1e-3f) << x;
        // Turning the upward normal by 30° about z gives (-sin 30°, cos 30°), hence -0.5 in x.
        EXPECT_NEAR(hit.normal.x, -0.5f, 1e-4f) << x;
        ASSERT_TRUE(s.physics->BoxCast(glm::vec3(x, 60, 0), glm::vec3(0.2f), id, glm::vec3(0, -1, 0), 20,
                                       ground, &hit))
            << x;
        // The box's lower corner on the uphill side touches first.
        float corner = x + 0.2f;
        EXPECT_NEAR(60 - 0.2f - hit.distance, top + corner * std::tan(glm::radians(30.0f)), 1e-3f) << x;
    }
    // Shapes other than boxes go through Bullet: a ball in the way of a sweep.
    qv::RigidBody* ball = s.Ball("ball", glm::vec3(0, 10, 0), 1.0f);
    // Brings the new ball into a stepped scene before the sweep.
    s.Step();
    qv::RaycastHit hit;
    ASSERT_TRUE(s.physics->BoxCast(glm::vec3(-5, 10, 0), glm::vec3(0.5f), id, glm::vec3(1, 0, 0), 10,
                                   qv::Layers::AllLayers, &hit));
    EXPECT_EQ(hit.rigidbody, ball);
    // The ball's surface is at x = -1 and the box's leading face starts at -4.5, which leaves 3.5.
    // The tolerance is ten times wider than for the rays above.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
}
