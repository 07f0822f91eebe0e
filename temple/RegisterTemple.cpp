#include "temple/RegisterTemple.h"

#include "app/TempleLink.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "temple/TemplePage.h"
#include "temple/Temple_Buff_System.h"

namespace temple {

namespace {
void RegisterComponents() { engine::RegisterComponents<TemplePage>(); }
}  // namespace

void RegisterTemple(engine::World& world) {
    // Registered from code, not from each file: a file of the static library that
    // nothing calls would be left out of the program with its registration.
    static const bool registered = (RegisterComponents(), true);
    (void)registered;
    // The shift asks the link; the link asks the temple. The world given here is the
    // one whose objects the link reaches, so two worlds stay apart.
    world.slots.Own<TempleLink>().compute = [&world](TempleLink& link) {
        auto& b = world.slots.Own<Temple_Buff_System>();
        b.Initialize();
        link.total_Time_Bonus = b.total_Time_Bonus;
        link.total_Coin_Bonus = b.total_Coin_Bonus;
        link.total_Ruby_Bonus = b.total_Ruby_Bonus;
    };
}

}  // namespace temple
