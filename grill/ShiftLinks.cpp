#include "grill/ShiftLinks.h"

#include "app/StoreReviewManager.h"
#include "platform/engine/World.h"

QuestLink& QuestLink::Singleton() { return engine::World::Current().Singleton<QuestLink>(); }
TempleLink& TempleLink::Singleton() { return engine::World::Current().Singleton<TempleLink>(); }
void ReviewLink::Open() { StoreReviewManager::Open(); }
