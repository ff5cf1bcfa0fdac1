// The singleton bases: who wins when two instances meet, and what the registry says after.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/Singleton.h"

namespace {

// Puts three small subclasses through the singleton bases: a scene component where the newcomer
// wins, a persistent component where the first one wins, and a plain object built on first access.
// The component bases register in Awake, so a derived Awake calls the base first and only then
// looks at the outcome. Destruction takes effect when a frame runs, so the tests look at the state
// both right after AddComponent and again after RunFrame.
class TestManager : public quorvex::SceneSingleton<TestManager> {
    QV_COMPONENT(TestManager)
  public:
    void Awake() override {
        ComponentSingleton::Awake();
        // A derived class extends the handler: by now the base has registered this one.
        sawSelfRegistered = Instance() == this;
    }
    bool sawSelfRegistered = false;
};

class TestService : public quorvex::PersistentSingleton<TestService> {
    QV_COMPONENT(TestService)
  public:
    void Awake() override {
        // The base decides first whether this instance is kept; IsInit() stays false for a
        // duplicate, which therefore skips its own set-up.
        ComponentSingleton::Awake();
        if (IsInit())
            ++setUps;
    }
    // Static, so it counts across instances and tests; the fixture sets it back to zero.
    static inline int setUps = 0;
};

class Counter : public quorvex::Singleton<Counter> {
    // The constructor is protected, so the base needs friendship to create the object.
    friend class quorvex::Singleton<Counter>;

  public:
    int initCalls = 0;
    bool instanceReachableFromInit = false;

  protected:
    Counter() = default;
    void Init() override {
        ++initCalls;
        // Runs while the first Instance() call is still in progress, so it holds only if the
        // object is published before Init is called.
        instanceReachableFromInit = &Instance() == this;
    }
};

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Replacing a singleton logs a warning on purpose. LogCapture still sees it while the log
        // is quiet, as the first test shows.
        qv::Log::SetQuiet(true);
        TestService::setUps = 0;
    }
    void TearDown() override { qv::Log::SetQuiet(false); }
    qv::World world;
};

TEST_F(SingletonTest, SecondSceneSingletonReplacesTheFirstWithAWarning) {
    qv::LogCapture log;
    qv::GameObject* a = world.CreateObject("A");
    TestManager* first = a->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_TRUE(first->sawSelfRegistered);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 0);

    qv::GameObject* b = world.CreateObject("B");
    TestManager* second = b->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), second);
    // The text is matched as it stands, with no space before the class name.
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "Two InstanceTestManager"));
    // Taken while the component still exists; after the frame the reference reads as empty,
    // whereas the raw pointer may no longer be followed.
    qv::Ref<TestManager> firstRef(first);
    // Marked at once, but removed only by the frame below.
    EXPECT_TRUE(first->IsDestroying());

    world.RunFrame(1.0 / 60);
    // Only the component goes; its object stays, and the first one's teardown does not unregister
    // the newcomer.
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(a->GetComponent<TestManager>(), nullptr);
    EXPECT_EQ(world.Find("A"), a);
    EXPECT_EQ(TestManager::Instance(), second);

    qv::GameObject::Destroy(b);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST_F(SingletonTest, SceneSingletonOnAnInactiveObjectRegistersOnlyWhenActivated) {
    qv::GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    TestManager* manager = holder->AddComponent<TestManager>();
    // Awake waits for the object to become active, and registration waits with it.
    EXPECT_EQ(TestManager::Instance(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(TestManager::Instance(), manager);
}

TEST_F(SingletonTest, SecondPersistentSingletonDestroysItsWholeObject) {
    qv::LogCapture log;
    qv::GameObject* a = world.CreateObject("ServiceA");
    TestService* first = a->AddComponent<TestService>();
    EXPECT_TRUE(first->IsInit());
    EXPECT_TRUE(a->IsPersistent());
    EXPECT_EQ(TestService::Instance(), first);

    qv::GameObject* b = world.CreateObject("ServiceB");
    qv::GameObject* child = world.CreateObject("Child", b);
    // Both references are made before the duplicate arrives, so that they can report the loss of
    // the object and its child after the frame.
    qv::Ref<qv::GameObject> bRef(b), childRef(child);
    TestService* second = b->AddComponent<TestService>();
    // Until the frame runs, the losing component can still be queried: it is neither initialised
    // nor persistent, and the set-up count stays at 1.
    EXPECT_FALSE(second->IsInit());
    EXPECT_FALSE(b->IsPersistent());
    EXPECT_EQ(TestService::Instance(), first);
    EXPECT_EQ(TestService::setUps, 1);

    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(TestService::Instance(), first);
    // Unlike the scene singleton, dropping a persistent duplicate is silent.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 0);

    // The persistent one survives unloading its scene and unregisters only when destroyed.
    world.UnloadScene(a->SceneId());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(TestService::Instance(), first);
    qv::GameObject::Destroy(a);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(TestService::Instance(), nullptr);
}

TEST(PlainSingletonTest, FirstAccessConstructsAndInitsOnce) {
    Counter& first = Counter::Instance();
    Counter& again = Counter::Instance();
    EXPECT_EQ(&first, &again);
    // Still 1 after two calls to Instance(), so the second access did not run Init again.
    EXPECT_EQ(first.initCalls, 1);
    EXPECT_TRUE(first.instanceReachableFromInit);
}

}  // namespace
