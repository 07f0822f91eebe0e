#include "game/RegisterGame.h"

#include "app/RegisterApp.h"
#include "grill/RegisterGrill.h"

namespace game {

void RegisterGame(engine::World& world) {
    app::RegisterApp(world);
    grill::RegisterGrill(world);
}

}  // namespace game
