#include "grill/ShiftLinks.h"

#include "platform/engine/World.h"

TempleLink& TempleLink::Singleton() { return engine::World::Current().Singleton<TempleLink>(); }
