#include "game/RegisterGame.h"

#include "app/RegisterApp.h"
#include "grill/RegisterGrill.h"
#include "lobby/RegisterLobby.h"
#include "temple/RegisterTemple.h"

namespace game {

void RegisterGame(engine::World& world) {
    app::RegisterApp(world);
    grill::RegisterGrill(world);
    lobby::RegisterLobby(world);
    temple::RegisterTemple(world);
}

}  // namespace game
