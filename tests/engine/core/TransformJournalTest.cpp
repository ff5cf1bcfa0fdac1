#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TransformJournal.h"
#include "engine/core/World.h"

namespace {

// The names of what `reader` finds changed, in journal order; "<missed>" first when the journal
// says the reader must look at everything.
std::vector<std::string> Read(qv::World& world, qv::TransformJournal::Reader& reader) {
    std::vector<std::string> names;
    const bool complete =
        world.Journal().Read(reader, [&](qv::Transform& t) { names.push_back(t.GetGameObject().Name()); });
    if (!complete)
        names.insert(names.begin(), "<missed>");
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

// Each reader must see every change made since its own last look, whichever reader looked
// in between, and a transform set many times between looks is listed once.
TEST(TransformJournal, EachReaderSeesEveryChangeSinceItsOwnLastLook) {
    qv::World world;
    qv::GameObject* a = world.CreateObject("a");
    qv::GameObject* b = world.CreateObject("b", a);
    qv::TransformJournal::Reader fast, slow;
    world.Journal().Attach(fast);
    world.Journal().Attach(slow);
    EXPECT_EQ(Read(world, fast), Names{"<missed>"}) << "a new reader starts with a full look";
    EXPECT_EQ(Read(world, slow), Names{"<missed>"});

    a->GetTransform().SetLocalPosition({1, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(Read(world, fast), Names{"a"});
    b->GetTransform().SetLocalEulerAngles({0, 90, 0});
    a->GetTransform().SetLocalPosition({3, 0, 0});  // read by `fast` once already
    EXPECT_EQ(Read(world, fast), (Names{"b", "a"}));
    EXPECT_EQ(Read(world, fast), Names{});
    EXPECT_EQ(Read(world, slow), (Names{"a", "b", "a"}));
    EXPECT_EQ(Read(world, slow), Names{});
    EXPECT_EQ(world.Journal().Size(), 0u) << "entries every reader has read are let go";

    // A new parent and a new layer change what copies of the object hold, too; an equal layer does not.
    b->GetTransform().SetParent(nullptr);
    a->SetLayer(a->Layer());
    EXPECT_EQ(Read(world, fast), Names{"b"});
    a->SetLayer(5);
    EXPECT_EQ(Read(world, fast), Names{"a"});
}

// An object destroyed after it was noted must not reach a reader (it is freed by then), and a
// reader outliving its world or its journal's readers leaving must be harmless.
TEST(TransformJournal, ForgetsFreedObjectsAndSurvivesEitherSideGoingFirst) {
    auto reader = std::make_unique<qv::TransformJournal::Reader>();
    {
        qv::World world;
        qv::GameObject* keep = world.CreateObject("keep");
        qv::GameObject* gone = world.CreateObject("gone");
        qv::GameObject* child = world.CreateObject("child", gone);
        world.Journal().Attach(*reader);
        Read(world, *reader);
        gone->GetTransform().SetPosition({1, 2, 3});
        child->GetTransform().SetPosition({1, 2, 3});
        keep->GetTransform().SetPosition({1, 2, 3});
        qv::GameObject::Destroy(gone);
        world.FlushDestroyed();
        EXPECT_EQ(Read(world, *reader), Names{"keep"});

        // Nothing is kept while nobody reads.
        world.Journal().Detach(*reader);
        keep->GetTransform().SetPosition({0, 0, 0});
        EXPECT_EQ(world.Journal().Size(), 0u);
        world.Journal().Attach(*reader);
    }
    EXPECT_FALSE(reader->Attached()) << "the world went first";
    reader.reset();

    qv::World world;
    {
        qv::TransformJournal::Reader shortLived;
        world.Journal().Attach(shortLived);
    }
    world.CreateObject("x")->GetTransform().SetPosition({1, 0, 0});
    EXPECT_EQ(world.Journal().Size(), 0u) << "the reader went first and detached itself";
}
