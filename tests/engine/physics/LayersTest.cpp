/*
 * Checks layer names, masks and the matrix that decides which layers touch, first as plain lookups
 * and then through real contacts. The layer settings are static and shared by all tests in the
 * process, so each test starts from the defaults, either by a direct reset or through the scene's
 * constructor. The last test changes the matrix and an object's layer between steps and reads the
 * effect from the current contacts.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/LogCapture.h"

TEST(Layers, NamedLayersAndDefaultMatrix) {
    qv::Layers::ResetToDefaults();
    EXPECT_EQ(qv::Layers::NameToLayer("Ground"), 10);
    EXPECT_EQ(qv::Layers::NameToLayer("AIHint"), 15);
    EXPECT_EQ(qv::Layers::LayerToName(qv::Layers::RacerTrigger), "RacerTrigger");
    EXPECT_EQ(qv::Layers::NameToLayer("ground"), -1) << "names are case-sensitive";
    EXPECT_EQ(qv::Layers::LayerToName(40), "");
    // A mask has one bit for each layer, so layer 10 gives 1 << 10 = 1024.
    EXPECT_EQ(qv::Layers::GetMask({"Ground"}), 1024u);
    struct Case {
        int a, b;
        bool touch;
    };
    using L = qv::Layers;
    // The last rows cover the edges: layer 20 touches Default without being set up here, and an
    // index out of range touches nothing.
    const Case cases[] = {
        {L::Racer, L::Ground, true},
        {L::Racer, L::Racer, false},
        {L::Racer, L::RacerTrigger, false},
        {L::RacerTrigger, L::Ground, true},
        {L::RacerTrigger, L::Trigger, true},
        {L::Trigger, L::Ground, false},
        {L::AIHint, L::RacerTrigger, true},
        {L::AIHint, L::Ground, false},
        {L::AIHint, L::Default, false},
        {L::Rope, L::Racer, true},
        {L::Rope, L::Rope, false},
        {L::UI, L::Default, false},
        {L::Default, L::Default, true},
        {L::Default, 20, true},
        {-1, L::Default, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L::GetCollision(c.a, c.b), c.touch) << c.a << " / " << c.b;
        EXPECT_EQ(L::GetCollision(c.b, c.a), c.touch) << "symmetric: " << c.b << " / " << c.a;
    }
}

TEST(Layers, RefusesBadChangesAndReportsUnknownNames) {
    qv::Layers::ResetToDefaults();
    qv::Log::SetQuiet(true);
    qv::LogCapture log;
    qv::Layers::SetLayerName(3, "Ground");  // taken by 10
    qv::Layers::SetLayerName(33, "Far");
    qv::Layers::SetCollision(0, 32, false);
    EXPECT_EQ(qv::Layers::GetMask({"Ground", "Nope"}), 1024u);
    // Three refused changes and the unknown name "Nope" give one warning each. The known name in
    // that mask still counts.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 4);
    EXPECT_EQ(qv::Layers::LayerToName(3), "Trigger");
    qv::Layers::SetLayerName(20, "Water");
    EXPECT_EQ(qv::Layers::NameToLayer("Water"), 20);
    qv::Log::SetQuiet(false);
    // Removes the name "Water", which would otherwise stay in the shared table for later tests.
    qv::Layers::ResetToDefaults();
}

TEST(Layers, MatrixChangeTakesEffectAtTheNextStep) {
    PhysicsTestScene s;
    s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 4));
    qv::RigidBody* ball = s.Ball("ball", glm::vec3(0, 0.49f, 0), 0.5f, qv::Layers::Racer);
    s.Step();
    ASSERT_EQ(s.physics->CurrentContacts().size(), 1u);
    qv::Layers::SetCollision(qv::Layers::Racer, qv::Layers::Ground, false);
    ball->SetUseGravity(true);
    // In 20 steps the ball falls about 0.82, from 0.49 to about -0.33, which is possible only if
    // the ground no longer holds it.
    s.Step(0.02f, 20);
    EXPECT_TRUE(s.physics->CurrentContacts().empty());
    EXPECT_LT(ball->Position().y, 0.0f) << "it falls through the ground it no longer touches";
    // Changing an object's layer also takes effect at the next step.
    ball->GetGameObject().SetLayer(qv::Layers::Default);
    // Puts the ball back into an overlap of 0.01. Racer and Ground are still set not to touch, so
    // a contact now can only come from the new layer.
    ball->GetTransform().SetPosition(glm::vec3(0, 0.49f, 0));
    ball->SetUseGravity(false);
    ball->SetVelocity(glm::vec3(0));
    s.Step();
    EXPECT_EQ(s.physics->CurrentContacts().size(), 1u);
}
