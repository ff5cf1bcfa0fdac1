/*
 * Builds a hanging rope from a JSON template and checks that its joints hold while it swings. The
 * physics component types are registered first, since the template refers to them by name; then
 * the template is parsed and instantiated in the scene's World. The test looks up the segments by
 * name, pushes the lowest one and measures the spacing after every step. At the end it disables
 * one joint to show that the joint was what held the segment.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestScene.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsComponents.h"

namespace {

// A rope of four segments 1.5 apart, built from a template the way a level would carry it: the top
// segment kinematic, each lower one hanging from the one above by a joint at its top end.
const char* kRope = R"({
  "name": "rope", "transform": {"position": [0, 10, 0]},
  "children": [
    {"name": "s0", "id": "s0", "layer": 4, "components": [
      {"type": "RigidBody", "fields": {"isKinematic": true, "freezePositionZ": true}},
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}]},
    {"name": "s1", "id": "s1", "layer": 4, "transform": {"position": [0, -1.5, 0]}, "components": [
      {"type": "RigidBody", "fields": {"mass": 0.5, "drag": 0.2, "freezePositionZ": true}},
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
      {"type": "CharacterJoint", "fields": {"connectedBody": "#s0", "anchor": [0, 0.75, 0]}}]},
    {"name": "s2", "id": "s2", "layer": 4, "transform": {"position": [0, -3, 0]}, "components": [
      {"type": "RigidBody", "fields": {"mass": 0.5, "drag": 0.2, "freezePositionZ": true}},
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
      {"type": "CharacterJoint", "fields": {"connectedBody": "#s1", "anchor": [0, 0.75, 0]}}]},
    {"name": "s3", "id": "s3", "layer": 4, "transform": {"position": [0, -4.5, 0]}, "components": [
      {"type": "RigidBody", "fields": {"mass": 0.5, "drag": 0.2, "freezePositionZ": true}},
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
      {"type": "CharacterJoint", "fields": {"connectedBody": "#s2", "anchor": [0, 0.75, 0]}}]}
  ]})";

}  // namespace

TEST(CharacterJoint, RopeSegmentsKeepTheirSpacingWhileSwinging) {
    ASSERT_TRUE(qv::PhysicsComponents::Register());
    PhysicsTestScene s;
    auto tpl = qv::TemplateLoader::Parse(kRope, "rope test");
    ASSERT_TRUE(tpl);
    qv::GameObject* rope = tpl->Instantiate(s.world);
    ASSERT_TRUE(rope);
    qv::RigidBody* seg[4];
    for (int i = 0; i < 4; ++i) {
        seg[i] = rope->Find("s" + std::to_string(i))->GetComponent<qv::RigidBody>();
        ASSERT_TRUE(seg[i]);
    }
    // Shows that references such as "#s0" in the template were resolved to real bodies. Without
    // this check a broken reference would only appear later as a wrong distance.
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(seg[i]->GetComponent<qv::CharacterJoint>()->IsConnected()) << i;
    ASSERT_TRUE(seg[0]->IsKinematic());
    EXPECT_FLOAT_EQ(seg[1]->Drag(), 0.2f);

    // This is a force of 54 for one step. On a mass of 0.5 that alone would give 54 * 0.02 / 0.5 =
    // 2.16 units per second, before the joint and drag act on it.
    seg[3]->AddForce(glm::vec3(1, 0, 0) * 4.5f * 12.0f);  // set it swinging
    float maxSwing = 0;
    for (int step = 0; step < 300; ++step) {
        s.Step();
        // Starts at 1 because each segment is measured against the one above it. The check runs
        // after every step, so a brief stretch can't go unnoticed.
        for (int i = 1; i < 4; ++i) {
            float d = glm::distance(seg[i]->Position(), seg[i - 1]->Position());
            ASSERT_NEAR(d, 1.5f, 0.05f) << "segment " << i << " at step " << step;
            // The comparison is exact: a frozen axis must not drift at all, even by rounding.
            ASSERT_EQ(seg[i]->Position().z, 0.0f);
        }
        // The rope hangs at x = 0, so the absolute x of the lowest segment is its sideways swing.
        maxSwing = std::max(maxSwing, std::abs(seg[3]->Position().x));
    }
    EXPECT_GT(maxSwing, 0.3f) << "the rope did swing";
    EXPECT_EQ(seg[0]->Position(), glm::vec3(0, 10, 0)) << "the kinematic anchor stays";

    // Without its joint the lowest segment falls away.
    seg[3]->GetComponent<qv::CharacterJoint>()->SetEnabled(false);
    // One second of free fall covers about 4.9 units, a little less with drag, so the gap of 1.5
    // grows well past 3.
    s.Step(0.02f, 50);
    EXPECT_GT(glm::distance(seg[3]->Position(), seg[2]->Position()), 3.0f);
}
