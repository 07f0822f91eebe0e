#include "app/QuestLink.h"

#include "platform/engine/World.h"

QuestLink& QuestLink::Singleton() { return engine::World::Current().Singleton<QuestLink>(); }
