#include "game/RegisterGame.h"

#include "app/RegisterApp.h"
#include "grill/RegisterGrill.h"
#include "lobby/RegisterLobby.h"

namespace game {

void RegisterGame(engine::World& world) {
    app::RegisterApp(world);
    grill::RegisterGrill(world);
    lobby::RegisterLobby(world);
}

}  // namespace game
