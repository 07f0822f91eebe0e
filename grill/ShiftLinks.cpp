#include "grill/ShiftLinks.h"

#include "platform/engine/World.h"

QuestLink& QuestLink::Singleton() { return engine::World::Current().Singleton<QuestLink>(); }
TempleLink& TempleLink::Singleton() { return engine::World::Current().Singleton<TempleLink>(); }
