#include "game/RegisterGame.h"

#include "app/RegisterApp.h"
#include "grill/RegisterGrill.h"
#include "lobby/QuestSystem.h"
#include "lobby/RegisterLobby.h"
#include "platform/engine/World.h"
#include "temple/RegisterTemple.h"

namespace game {

void RegisterGame(engine::World& world) {
    app::RegisterApp(world);
    grill::RegisterGrill(world);
    lobby::RegisterLobby(world);
    // The shift, the lobby and the temple report progress through the link in app;
    // the lobby layer's tracker answers it.
    world.slots.Bind<QuestLink>(&world.slots.Own<lobby::QuestSystem>());
    temple::RegisterTemple(world);
}

}  // namespace game
