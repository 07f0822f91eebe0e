// The world's typed slots: shared objects made once and freed with their world, in
// reverse order of making; behaviours bound while they live and gone with their node;
// nothing shared between two worlds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace {

std::vector<std::string>* g_freed = nullptr;  // where the test objects note their end

struct First {
    ~First() {
        if (g_freed) g_freed->push_back("first");
    }
    int value = 0;
};
struct Second {
    ~Second() {
        if (g_freed) g_freed->push_back("second");
    }
};
// Makes other shared objects while it is being made, as a table that reads the
// quest level does: the slot list grows under it.
template <int N>
struct Filler {};
struct MakesOthers {
    MakesOthers() {
        auto& s = engine::World::Current().slots;
        s.Own<Filler<1>>();
        s.Own<Filler<2>>();
        s.Own<Filler<3>>();
        s.Own<Filler<4>>();
        first = &s.Own<First>();
    }
    First* first = nullptr;
    int mark = 42;
};

class Manager : public engine::Behaviour {
public:
    void Awake() override { world()->slots.Bind(this); }
};

TEST(WorldSlots, SharedObjectsAreMadeOnceAndFreedInReverseOrder) {
    std::vector<std::string> freed;
    g_freed = &freed;
    {
        engine::World w({});
        engine::World::SetCurrent(&w);
        EXPECT_EQ(w.slots.Find<First>(), nullptr);
        First& a = w.slots.Own<First>();
        a.value = 7;
        w.slots.Own<Second>();
        EXPECT_EQ(&w.slots.Own<First>(), &a);
        EXPECT_EQ(w.slots.Find<First>()->value, 7);
        EXPECT_EQ(&w.Singleton<First>(), &a);  // the world's accessor is the same slot

        w.slots.Drop<First>();
        EXPECT_EQ(freed, std::vector<std::string>{"first"});
        EXPECT_EQ(w.slots.Own<First>().value, 0);  // made afresh
        freed.clear();
    }
    // Made second (after the drop), freed first.
    EXPECT_EQ(freed, (std::vector<std::string>{"first", "second"}));
    g_freed = nullptr;
    engine::World::SetCurrent(nullptr);
}

TEST(WorldSlots, AConstructorMayMakeOtherSharedObjects) {
    engine::World w({});
    engine::World::SetCurrent(&w);
    MakesOthers& m = w.slots.Own<MakesOthers>();
    EXPECT_EQ(m.mark, 42);
    EXPECT_EQ(w.slots.Find<MakesOthers>(), &m);
    EXPECT_EQ(m.first, w.slots.Find<First>());
    EXPECT_NE(w.slots.Find<Filler<4>>(), nullptr);
    engine::World::SetCurrent(nullptr);
}

TEST(WorldSlots, BehavioursAreBoundWhileTheyLive) {
    engine::World w({});
    engine::World::SetCurrent(&w);
    auto* first = w.CreateNode("first")->AddComponent<Manager>();
    EXPECT_EQ(w.slots.Find<Manager>(), first);

    // A second one takes the slot; the first one's unbinding leaves it alone.
    auto* second = w.CreateNode("second")->AddComponent<Manager>();
    EXPECT_EQ(w.slots.Find<Manager>(), second);
    w.slots.Unbind(first);
    EXPECT_EQ(w.slots.Find<Manager>(), second);

    // Destroyed with its node: the slot is empty, never dangling.
    second->node()->Destroy();
    w.Step(1.f / 60);
    EXPECT_EQ(w.slots.Find<Manager>(), nullptr);

    // An owned type is not taken over by a binding.
    First& owned = w.slots.Own<First>();
    First other;
    w.slots.Bind(&other);
    EXPECT_EQ(w.slots.Find<First>(), &owned);
    engine::World::SetCurrent(nullptr);
}

TEST(WorldSlots, TwoWorldsShareNothing) {
    engine::World a({}), b({});
    engine::World::SetCurrent(&a);
    auto* inA = a.CreateNode("m")->AddComponent<Manager>();
    engine::World::SetCurrent(&b);
    EXPECT_EQ(b.slots.Find<Manager>(), nullptr);
    auto* inB = b.CreateNode("m")->AddComponent<Manager>();
    EXPECT_EQ(a.slots.Find<Manager>(), inA);
    EXPECT_EQ(b.slots.Find<Manager>(), inB);
    EXPECT_NE(&a.slots.Own<First>(), &b.slots.Own<First>());
    a.slots.Own<First>().value = 1;
    EXPECT_EQ(b.slots.Own<First>().value, 0);
    engine::World::SetCurrent(nullptr);
}

}  // namespace
