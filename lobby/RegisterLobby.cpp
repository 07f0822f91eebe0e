#include "lobby/RegisterLobby.h"

#include "lobby/QuestPage.h"
#include "lobby/QuestSystem.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

namespace lobby {

namespace {
void RegisterComponents() { engine::RegisterComponents<QuestPage>(); }
}  // namespace

void RegisterLobby(engine::World& world) {
    // Registered here rather than from each file: a file of a static library that
    // nothing refers to is left out of the program with its registration.
    static const bool registered = (RegisterComponents(), true);
    (void)registered;
    (void)world;
}

}  // namespace lobby
