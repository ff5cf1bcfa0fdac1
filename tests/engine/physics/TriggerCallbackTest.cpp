/*
 * Runs small physics scenes and checks which trigger and contact callbacks arrive, in what order
 * and how often. Recorders on the objects append lines such as "sense enter zone" to one log owned
 * by the test, so comparing that log checks receiver, event and sequence together. A typical test
 * builds a scene, steps it until a pair exists, clears the log, changes something and compares
 * what was added. Clearing at the right moment matters, because the counts and whole-log
 * comparisons would otherwise include earlier events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "PhysicsTestScene.h"

namespace {

using Log = std::vector<std::string>;

// A racer-like body: a solid ball on the Racer layer with a trigger ball "sense" on a child.
struct Rider {
    // Both are plain pointers to components that live in the scene's world, so a Rider is of no
    // use once that scene or the racer object is gone.
    qv::RigidBody* body;
    qv::SphereCollider* sense;
};

// Builds the body first, since the child needs its object as parent. With a recorder on the child
// and another on the body's object, one overlap with a zone logs three lines: the zone's, the
// sense's and the racer's.
Rider MakeRider(PhysicsTestScene& s, Log& log, glm::vec3 pos) {
    qv::RigidBody* body = s.Ball("racer", pos, 0.5f, qv::Layers::Racer);
    body->GetGameObject().AddComponent<EventRecorder>(&log, "racer");
    qv::GameObject* child = s.world.CreateObject("sense", &body->GetGameObject());
    // The child has its own layer, so a test can switch off Racer against Trigger for the solid
    // ball and still have the sense volume meet the zones.
    child->SetLayer(qv::Layers::RacerTrigger);
    auto* sense = child->AddComponent<qv::SphereCollider>();
    // Slightly larger than the ball's 0.5, and no local offset is set, so the volume surrounds the
    // ball.
    sense->SetRadius(0.6f);
    sense->SetTrigger(true);
    child->AddComponent<EventRecorder>(&log, "sense");
    return {body, sense};
}

// The name serves twice: it labels the object, which a handler can compare against, and it is the
// word the zone's recorder writes into the log.
qv::BoxCollider* Zone(PhysicsTestScene& s, Log& log, const char* name, glm::vec3 pos, glm::vec3 size) {
    qv::BoxCollider* z = s.StaticBox(name, pos, size, qv::Layers::Trigger, true);
    z->GetGameObject().AddComponent<EventRecorder>(&log, name);
    return z;
}

// Matches whole lines, so "sense enter T1" does not count "racer enter T1" for the same pair.
int CountOf(const Log& log, const std::string& line) {
    return int(std::count(log.begin(), log.end(), line));
}

}  // namespace

TEST(TriggerCallbacks, EnterStayExitInStableOrderOncePerPair) {
    PhysicsTestScene s;
    qv::Layers::SetCollision(qv::Layers::Racer, qv::Layers::Trigger, false);  // only the sense volume counts
    Log log;
    // The two zones have the same place and size, so both overlaps begin in the same step and the
    // order in the log can come only from how pairs are ordered.
    Zone(s, log, "T1", glm::vec3(5, 0, 0), glm::vec3(2, 2, 2));
    Zone(s, log, "T2", glm::vec3(5, 0, 0), glm::vec3(2, 2, 2));
    Rider r = MakeRider(s, log, glm::vec3(0, 0, 0));
    // With steps of 0.02 this is 0.2 units a step. The zones' near face is at x = 4 and the sense
    // radius is 0.6, so the overlap starts near x = 3.4, about 17 such steps in.
    r.body->SetVelocity(glm::vec3(10, 0, 0));

    int steps = 0;
    // Stops on the step that logs something, so the log holds that step's events and nothing
    // later. The limit of 100 ends the loop if no enter comes, and the comparison below then fails
    // on an empty log.
    while (log.empty() && steps < 100) {
        s.Step();
        ++steps;
    }
    const Log enters = {"T1 enter sense", "sense enter T1", "racer enter T1",
                        "T2 enter sense", "sense enter T2", "racer enter T2"};
    ASSERT_EQ(log, enters) << "each side hears it, the body's object too; pairs in creation order";
    log.clear();
    s.Step();
    const Log stays = {"T1 stay sense", "sense stay T1", "racer stay T1",
                       "T2 stay sense", "sense stay T2", "racer stay T2"};
    EXPECT_EQ(log, stays);

    log.clear();
    s.Step(0.02f, 100);  // through and out: 2 + 1.2 wide at 0.2 per step
    for (const char* pair : {"T1 enter sense", "sense enter T2"})
        EXPECT_EQ(CountOf(log, pair), 0) << "no second enter while inside: " << pair;
    const Log exits = {"T1 exit sense", "sense exit T1", "racer exit T1",
                       "T2 exit sense", "sense exit T2", "racer exit T2"};
    // By now the log mixes stays with exits. The copy keeps the exits in their original order, so
    // their sequence can still be compared exactly.
    Log gotExits;
    std::copy_if(log.begin(), log.end(), std::back_inserter(gotExits),
                 [](const std::string& l) { return l.find(" exit ") != std::string::npos; });
    EXPECT_EQ(gotExits, exits);
    int stayed = CountOf(log, "sense stay T1");
    // The overlap is 3.2 units long, or about 16 steps of 0.2. The enter step and the first stay
    // were cleared away, which leaves about 14, so 10 allows for rounding at the edges.
    EXPECT_GT(stayed, 10);
    EXPECT_EQ(CountOf(log, "T1 stay sense"), stayed) << "one stay per pair and step on each side";
}

// Each case ends the same overlap by another route and compares the log before any further step,
// so the exits have to come from the call itself. The expected lists also show who still hears:
// deactivating the sense object silences the sense but not the racer, while deactivating the racer
// silences its child too and leaves the zone's line alone.
TEST(TriggerCallbacks, LeavingTheWorldExitsAtOnce) {
    struct Case {
        const char* name;
        std::function<void(qv::World&, Rider&, qv::BoxCollider*)> act;
        Log expected;              // the exits, in order
        bool entersAgain = false;  // what is left still overlaps as a new pair
    };
    const Case cases[] = {
        {"sense collider disabled",
         [](qv::World&, Rider& r, qv::BoxCollider*) { r.sense->SetEnabled(false); },
         {"zone exit sense", "sense exit zone", "racer exit zone"}},
        {"sense object deactivated",
         [](qv::World&, Rider& r, qv::BoxCollider*) { r.sense->GetGameObject().SetActive(false); },
         {"zone exit sense", "racer exit zone"}},
        {"racer deactivated",
         [](qv::World&, Rider& r, qv::BoxCollider*) { r.body->GetGameObject().SetActive(false); },
         {"zone exit sense"}},
        {"racer destroyed",
         [](qv::World& w, Rider& r, qv::BoxCollider*) {
             qv::GameObject::Destroy(&r.body->GetGameObject());
             // Flushing here completes the destruction inside the action, so its exits are in the
             // log when the comparison runs.
             w.FlushDestroyed();
         },
         {"zone exit sense"}},
        {"sense trigger turned solid",
         [](qv::World&, Rider& r, qv::BoxCollider*) { r.sense->SetTrigger(false); },
         {"zone exit sense", "sense exit zone", "racer exit zone"},
         true},
        {"zone disabled",
         [](qv::World&, Rider&, qv::BoxCollider* z) { z->SetEnabled(false); },
         {"zone exit sense", "sense exit zone", "racer exit zone"}},
        {"zone destroyed",
         [](qv::World& w, Rider&, qv::BoxCollider* z) {
             qv::GameObject::Destroy(&z->GetGameObject());
             w.FlushDestroyed();
         },
         {"sense exit zone", "racer exit zone"}},
    };
    for (const Case& c : cases) {
        // A new scene and log for each case, because the actions disable or destroy objects that
        // the next case needs.
        PhysicsTestScene s;
        qv::Layers::SetCollision(qv::Layers::Racer, qv::Layers::Trigger, false);
        Log log;
        qv::BoxCollider* zone = Zone(s, log, "zone", glm::vec3(0, 0, 0), glm::vec3(4, 4, 4));
        Rider r = MakeRider(s, log, glm::vec3(0, 0, 0));
        s.Step();
        // Without this first enter the exit checks would prove nothing, so a failure here ends the
        // whole test, remaining cases included.
        ASSERT_EQ(CountOf(log, "sense enter zone"), 1) << c.name;
        log.clear();
        c.act(s.world, r, zone);
        EXPECT_EQ(log, c.expected) << c.name;
        log.clear();
        // More than one step, so that a repeated enter or a late second exit would show up in the
        // counts.
        s.Step(0.02f, 3);
        // A sense turned solid still overlaps a zone that is a trigger, so the pair forms again
        // and enters once. In the other cases one side has left the world and no enter may follow.
        EXPECT_EQ(CountOf(log, "sense enter zone"), c.entersAgain ? 1 : 0) << c.name;
        EXPECT_EQ(CountOf(log, "zone exit sense"), 0) << c.name << ": exits are not repeated";
    }
}

// Off and on again between two steps: the sense never moves, yet disabling it ended the pair, so
// the next step has to report an enter and not a stay.
TEST(TriggerCallbacks, ComingBackEntersAgain) {
    PhysicsTestScene s;
    Log log;
    Zone(s, log, "zone", glm::vec3(0, 0, 0), glm::vec3(4, 4, 4));
    Rider r = MakeRider(s, log, glm::vec3(0, 0, 0));
    s.Step();
    r.sense->SetEnabled(false);
    r.sense->SetEnabled(true);
    // Drops the first enter and the exit from disabling, so the count of 1 below can only be the
    // second enter.
    log.clear();
    s.Step();
    EXPECT_EQ(CountOf(log, "sense enter zone"), 1);
    EXPECT_EQ(CountOf(log, "sense stay zone"), 0);
}

// Both zones are entered in one step and T1's pair is delivered first. The sense's handler
// disables T2 at that point, while T2's enter is still waiting in the same dispatch.
TEST(TriggerCallbacks, HandlerThatSwitchesAnotherColliderOffMidDispatchIsSafe) {
    PhysicsTestScene s;
    qv::Layers::SetCollision(qv::Layers::Racer, qv::Layers::Trigger, false);
    Log log;
    Zone(s, log, "T1", glm::vec3(0, 0, 0), glm::vec3(4, 4, 4));
    qv::BoxCollider* t2 = Zone(s, log, "T2", glm::vec3(0, 0, 0), glm::vec3(4, 4, 4));
    Rider r = MakeRider(s, log, glm::vec3(0, 0, 0));
    auto* senseRec = r.sense->GetGameObject().GetComponent<EventRecorder>();
    senseRec->onEnter = [&](qv::Collider& other) {
        if (other.GetGameObject().Name() == "T1")
            t2->SetEnabled(false);
    };
    s.Step();
    // The racer's line for T1 still arrives after the handler has run, so the current pair is
    // finished and only T2's is dropped.
    const Log want = {"T1 enter sense", "sense enter T1", "racer enter T1"};
    EXPECT_EQ(log, want) << "T2 left before its enter was delivered: neither enter nor exit";
}

TEST(CollisionCallbacks, ContactEntersOnceWithPointsAndExitsWhenApart) {
    PhysicsTestScene s;
    Log log;
    // Centred at -0.5 with a height of 1, which puts the top face at y = 0.
    qv::BoxCollider* ground = s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    ground->GetGameObject().AddComponent<EventRecorder>(&log, "ground");
    // A box resting flat: four contact points, one pair.
    qv::GameObject* crate = s.world.CreateObject("crate");
    crate->GetTransform().SetPosition(glm::vec3(0, 0.6f, 0));
    auto* rb = crate->AddComponent<qv::RigidBody>();
    crate->AddComponent<qv::BoxCollider>();
    auto* rec = crate->AddComponent<EventRecorder>(&log, "crate");
    // A kinematic body and a static box overlapping: they report nothing.
    qv::RigidBody* ghost = s.Ball("ghost", glm::vec3(5, 0, 0));
    ghost->SetKinematic(true);
    ghost->GetGameObject().AddComponent<EventRecorder>(&log, "ghost");

    s.Step(0.02f, 30);
    // Comparing the whole log covers three things: 30 steps give one hit per side, several contact
    // points do not multiply it, and the ghost adds no line.
    EXPECT_EQ(log, (Log{"ground hit crate", "crate hit ground"})) << "the ground was made first";
    ASSERT_FALSE(rec->lastCollision.contacts.empty());
    EXPECT_EQ(rec->lastCollision.collider, ground);
    // The crate's recorder sees the other side of the contact, and the ground is a static box
    // without a body.
    EXPECT_EQ(rec->lastCollision.rigidbody, nullptr);
    for (const qv::ContactPoint& p : rec->lastCollision.contacts) {
        EXPECT_GT(p.normal.y, 0.99f) << "the normal points from the ground toward the crate";
        EXPECT_LE(p.separation, 0.0f);
    }
    log.clear();
    // Lifts the crate well clear; with gravity off and no velocity it cannot come back into
    // contact during the step.
    rb->GetTransform().SetPosition(glm::vec3(0, 5, 0));
    rb->SetUseGravity(false);
    rb->SetVelocity(glm::vec3(0));
    s.Step();
    EXPECT_EQ(log, (Log{"ground unhit crate", "crate unhit ground"}));
}

TEST(CollisionCallbacks, ChildColliderOfABodyReportsToItsObjectAndTheBody) {
    PhysicsTestScene s;
    Log log;
    s.StaticBox("ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    qv::RigidBody* rb = s.Ball("racer", glm::vec3(0, 3, 0), 0.5f, qv::Layers::Racer);
    rb->SetUseGravity(true);
    rb->GetGameObject().AddComponent<EventRecorder>(&log, "racer");
    qv::GameObject* bike = s.world.CreateObject("bike", &rb->GetGameObject());
    bike->SetLayer(qv::Layers::Racer);
    // The box is 0.4 high, so its underside is 1.2 below the body's centre while the ball reaches
    // only 0.5 down. The bike therefore lands when the centre is at y = 1.2, with the ball still
    // 0.7 above the ground.
    bike->GetTransform().SetLocalPosition(glm::vec3(0, -1.0f, 0));
    auto* bikeBox = bike->AddComponent<qv::BoxCollider>();
    bikeBox->SetSize(glm::vec3(2, 0.4f, 0.5f));
    bike->AddComponent<EventRecorder>(&log, "bike");
    s.Step(0.02f, 60);
    EXPECT_EQ(log, (Log{"bike hit ground", "racer hit ground"})) << "the bike, not the ball, lands";
    // The bike object has no body of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(bikeBox->AttachedRigidBody(), rb);
    log.clear();
    bikeBox->SetEnabled(false);
    EXPECT_EQ(log, (Log{"bike unhit ground", "racer unhit ground"}))
        << "switching the bike collider off ends its contact now";
}

TEST(TriggerCallbacks, ATriggerMovedOnItsBodyIsFollowed) {
    PhysicsTestScene s;
    qv::Layers::SetCollision(qv::Layers::Racer, qv::Layers::Trigger, false);
    Log log;
    Zone(s, log, "zone", glm::vec3(0, 10, 0), glm::vec3(2, 2, 2));
    Rider r = MakeRider(s, log, glm::vec3(0, 0, 0));
    s.Step();
    EXPECT_TRUE(log.empty());
    // The zone spans y = 9 to 11. The body stays at the origin and only the child moves, so the
    // overlap is found only if the collider's place on its body is read again.
    r.sense->GetTransform().SetLocalPosition(
        glm::vec3(0, 10, 0));  // the racer's volume raised, as on a reset
    s.Step();
    EXPECT_EQ(CountOf(log, "sense enter zone"), 1);
    r.sense->GetTransform().SetLocalPosition(glm::vec3(0));
    s.Step();
    EXPECT_EQ(CountOf(log, "sense exit zone"), 1);
}

TEST(CollisionCallbacks, MorePairsThanTheContactPoolsHoldAllReport) {
    // The world's contact pools hold 512 pairs; a crowded scene takes the rest from the heap.
    PhysicsTestScene s;
    constexpr int kBalls = 700;
    std::vector<EventRecorder*> recorders;
    Log log;
    for (int i = 0; i < kBalls; ++i) {
        // Rows of 30, two units apart both ways: ball 31 sits at (2, 2).
        const glm::vec3 at(2.0f * static_cast<float>(i % 30), 2.0f * static_cast<float>(i / 30), 0);
        // The block's top is 0.4 below the ball's centre, so a ball of radius 0.5 starts 0.1 deep
        // in it. The block of the row above begins 0.6 over that centre, which leaves a gap of
        // 0.1, so each ball has one partner.
        s.StaticBox("block", at - glm::vec3(0, 0.9f, 0), glm::vec3(1, 1, 1));
        qv::RigidBody* ball = s.Ball("ball", at, 0.5f);
        ball->SetUseGravity(true);
        recorders.push_back(ball->GetGameObject().AddComponent<EventRecorder>(&log, "ball"));
    }
    s.Step(0.02f, 10);
    // Counted per recorder because the log lines are identical and could not show that one ball
    // reported twice and another not at all.
    int touching = 0;
    for (EventRecorder* r : recorders)
        touching += r->lastCollision.collider != nullptr ? 1 : 0;
    EXPECT_EQ(touching, kBalls);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ball hit block"), kBalls) << "one enter per pair";
    int resting = 0;
    for (int i = 0; i < kBalls; ++i) {
        // Recorders were added in creation order, so the index gives back the row and with it the
        // starting height.
        const float startY = 2.0f * static_cast<float>(i / 30);
        resting +=
            recorders[static_cast<std::size_t>(i)]->GetTransform().Position().y > startY - 0.2f ? 1 : 0;
    }
    EXPECT_EQ(resting, kBalls) << "every ball is held up by its block";
}
