/*
 * Chooses on each call between the current world's bound quest tracker and one that counts
 * nothing.
 */
#include "app/QuestLink.h"

#include "platform/engine/World.h"

namespace {
struct QuestSilence {
    bool on = false;
};
}  // namespace

QuestLink& QuestLink::Singleton() {
    auto& world = engine::World::Current();
    auto& slots = world.slots;
    // Tested before the lookup, so a bound tracker keeps its slot while silenced.
    if (world.Singleton<QuestSilence>().on) return slots.Own<NoQuestTracker>();
    if (QuestLink* bound = slots.Find<QuestLink>()) return *bound;
    return slots.Own<NoQuestTracker>();
}

// A reference taken from Singleton() before the switch still reaches the earlier tracker.
void QuestLink::Silence(engine::World& world, bool on) { world.Singleton<QuestSilence>().on = on; }
bool QuestLink::Silenced(engine::World& world) { return world.Singleton<QuestSilence>().on; }
