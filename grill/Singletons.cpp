/*
 * Looks the shop system's singleton up in the current engine world.
 */
#include "grill/AD_Shop_System.h"
#include "platform/engine/World.h"

AD_Shop_System& AD_Shop_System::Singleton() { return engine::World::Current().Singleton<AD_Shop_System>(); }
