/*
 * Checks when a world calls component hooks and when its objects really go away. Counted adds each
 * hook call to a Calls record owned by the test, so the counts can still be read after the
 * component is deleted. Activation acts at once, so Awake and OnEnable are checked without a
 * frame, while Start, Update and destruction need a RunFrame. The later tests cover hierarchy,
 * scene unloading and application focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
struct Calls {
    int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
};
class Counted : public qv::Component {
    QV_COMPONENT(Counted)
  public:
    Calls* calls = nullptr;
    // The hooks use `calls` unchecked, and AddComponent on an active object runs Awake before it
    // returns, so the pointer has to come in through the constructor.
    explicit Counted(Calls* c = nullptr) : calls(c) {}
    void Awake() override { ++calls->awake; }
    void OnEnable() override { ++calls->enable; }
    void Start() override { ++calls->start; }
    void Update() override { ++calls->update; }
    void OnDisable() override { ++calls->disable; }
    void OnDestroy() override { ++calls->destroy; }
};
class Other : public qv::Component {
    QV_COMPONENT(Other)
};
}  // namespace

TEST(ObjectLifecycle, RefReadsNullOnlyOnceTheObjectIsGone) {
    qv::World world;
    qv::GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Other>();
    qv::Ref<qv::GameObject> ro(o);
    qv::Ref<qv::Component> rc(c);
    qv::GameObject::Destroy(o);
    EXPECT_TRUE(ro) << "destruction is deferred to the end of the frame";
    EXPECT_TRUE(o->IsDestroying());
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(ro.Get(), nullptr);
}

TEST(ObjectLifecycle, InactiveObjectsAwakeWhenFirstActivated) {
    qv::World world;
    Calls calls;
    qv::GameObject* parent = world.CreateObject("p");
    // Switched off before the component is added; otherwise Awake would run inside AddComponent.
    parent->SetActive(false);
    qv::GameObject* child = world.CreateObject("c", parent);
    child->AddComponent<Counted>(&calls);
    EXPECT_EQ(calls.awake, 0);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays on; only the parent holds it inactive.
    EXPECT_TRUE(child->ActiveSelf());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(calls.update, 0);

    parent->SetActive(true);
    EXPECT_EQ(calls.awake, 1);
    EXPECT_EQ(calls.enable, 1);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.update, 1);

    // Off and on again between two frames still counts as a full disable and enable, but Awake and
    // Start run once in a component's life: awake 1, enable 2, start 1, disable 1.
    parent->SetActive(false);
    parent->SetActive(true);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ((std::vector<int>{calls.awake, calls.enable, calls.start, calls.disable}),
              (std::vector<int>{1, 2, 1, 1}));
}

TEST(ObjectLifecycle, DestroyRunsDisableAndDestroyForTheWholeSubtree) {
    qv::World world;
    Calls a, b;
    qv::GameObject* parent = world.CreateObject("p");
    qv::GameObject* child = world.CreateObject("c", parent);
    parent->AddComponent<Counted>(&a);
    child->AddComponent<Counted>(&b);
    // The child is never destroyed directly, so this reference reading null shows that the
    // parent's destruction reached it.
    qv::Ref<qv::GameObject> rchild(child);
    qv::GameObject::Destroy(parent);
    qv::GameObject::Destroy(parent);  // twice is harmless
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(a.update, 0) << "no Update after Destroy";
    EXPECT_EQ((std::vector<int>{a.disable, a.destroy, b.disable, b.destroy}), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(rchild);
    EXPECT_TRUE(world.Objects().empty());
}

TEST(ObjectLifecycle, NeverAwakeObjectsGetNoOnDestroy) {
    qv::World world;
    Calls calls;
    qv::GameObject* o = world.CreateObject("o");
    // Inactive before the component arrives, so Awake never runs, and a component that never woke
    // gets no OnDestroy.
    o->SetActive(false);
    o->AddComponent<Counted>(&calls);
    qv::GameObject::Destroy(o);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(calls.destroy, 0);
}

TEST(ObjectLifecycle, ComponentDestroyLeavesTheObject) {
    qv::World world;
    Calls calls;
    qv::GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Counted>(&calls);
    o->AddComponent<Other>();
    // Passing a component instead of its object removes that component alone, again at the end of
    // the frame.
    qv::GameObject::Destroy(c);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(calls.destroy, 1);
    EXPECT_EQ(o->GetComponent<Counted>(), nullptr);
    EXPECT_NE(o->GetComponent<Other>(), nullptr);
}

TEST(ObjectLifecycle, DeferredActivationRunsAwakeAfterConstruction) {
    qv::World world;
    Calls calls;
    qv::GameObject* o = world.CreateObject("o");
    {
        // While this guard lives, new components are built but not woken. Its destructor at the
        // closing brace runs the held-back Awake and OnEnable.
        qv::World::DeferActivation defer(world);
        o->AddComponent<Counted>(&calls);
        EXPECT_EQ(calls.awake, 0);
    }
    EXPECT_EQ(calls.awake, 1);
    EXPECT_EQ(calls.enable, 1);
}

TEST(ObjectLifecycle, WorldTeardownRunsOnDestroy) {
    // Declared outside the block so the count can be read after the world's destructor has run.
    Calls calls;
    {
        qv::World world;
        world.CreateObject("o")->AddComponent<Counted>(&calls);
    }
    EXPECT_EQ(calls.destroy, 1);
}

TEST(ObjectLifecycle, HierarchyFindAndReparent) {
    qv::World world;
    qv::GameObject* root = world.CreateObject("Root");
    qv::GameObject* body = world.CreateObject("Body", root);
    qv::GameObject* head = world.CreateObject("Head", body);
    EXPECT_EQ(root->Find("Body/Head"), head);
    EXPECT_EQ(world.Find("Root/Body/Head"), head);
    EXPECT_EQ(head->Path(), "Root/Body/Head");
    qv::LogCapture log;
    // Root under its own grandchild would close the hierarchy into a loop, so the call is refused
    // with a warning and root keeps no parent.
    root->GetTransform().SetParent(&head->GetTransform());
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "descendant"));
    EXPECT_EQ(root->Parent(), nullptr);
    body->SetActive(false);
    EXPECT_EQ(world.Find("Head"), nullptr) << "Find only sees active objects";
    // Head was inactive only through Body, so its new active parent makes it active at once.
    head->GetTransform().SetParent(&root->GetTransform());
    EXPECT_TRUE(head->ActiveInHierarchy()) << "moving out from under an inactive parent activates";
}

TEST(ObjectLifecycle, UnloadSceneKeepsPersistentRoots) {
    qv::World world;
    // Objects belong to the scene id that is current when they are created: Platform and Bar to 0,
    // GameManager to 1.
    world.SetCurrentSceneId(0);
    qv::GameObject* keep = world.CreateObject("Platform");
    keep->MarkPersistent();
    qv::Ref<qv::GameObject> gone(world.CreateObject("Bar"));
    world.SetCurrentSceneId(1);
    world.CreateObject("GameManager");
    world.UnloadScene(0);
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(gone);
    // Platform survives because it is persistent, GameManager because its scene was not unloaded.
    EXPECT_EQ(world.Objects().size(), 2u);
}

TEST(ObjectLifecycle, FocusReachesComponentsBeforeTheirFirstStart) {
    // Writes 0 for Start, 1 for focus gained and -1 for focus lost, so one list shows their order.
    struct Focus : qv::Component {
        QV_COMPONENT(Focus)
      public:
        std::vector<int> seen;
        void Start() override { seen.push_back(0); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? 1 : -1); }
    };
    qv::World world;
    auto* f = world.CreateObject("o")->AddComponent<Focus>();
    // Input is polled before Start runs, and FrameCount is already 1 during the first frame, so
    // the broadcast arrives while the component has not started yet.
    world.GetHooks().pollInput = [&] {
        if (qv::Time::FrameCount() == 1)
            world.BroadcastFocus(true);
    };
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(f->seen, (std::vector<int>{1, 0}));
}
