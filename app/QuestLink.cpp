/*
 * Returns the current world's bound tracker, or has the world own an empty one.
 */
#include "app/QuestLink.h"

#include "platform/engine/World.h"

QuestLink& QuestLink::Singleton() {
    auto& slots = engine::World::Current().slots;
    if (QuestLink* bound = slots.Find<QuestLink>()) return *bound;
    return slots.Own<NoQuestTracker>();
}
