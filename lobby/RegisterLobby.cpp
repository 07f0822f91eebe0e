#include "lobby/RegisterLobby.h"

#include "lobby/AchievePage.h"
#include "lobby/Mail_Popup.h"
#include "lobby/ShopPage.h"
#include "lobby/UpgradePage.h"
#include "platform/engine/Templates.h"

namespace lobby {

void RegisterLobby(engine::World&) {
    static const bool registered = (engine::RegisterComponents<ShopPage, Shop_Buff_Box, PassItem, UpgradePage,
                                                               Mail_Popup, AchievePage>(),
                                    true);
    (void)registered;
}

}  // namespace lobby
