#include "lobby/RegisterLobby.h"

#include "lobby/AchievePage.h"
#include "lobby/BuyMeatPopup.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyInfoPage.h"
#include "lobby/LobbyPageFrame.h"
#include "lobby/Mail_Popup.h"
#include "lobby/NestedScrollManager.h"
#include "lobby/Option_Popup.h"
#include "lobby/QuestPage.h"
#include "lobby/QuestSystem.h"
#include "lobby/Records_Popup.h"
#include "lobby/SaveFilePicker_Popup.h"
#include "lobby/SaveFile_Popup.h"
#include "lobby/ShopPage.h"
#include "lobby/UpgradePage.h"
#include "platform/engine/Templates.h"

namespace lobby {

namespace {
void RegisterComponents() {
    engine::RegisterComponents<Lobby, NestedScrollManager, LobbyPageFrame, LobbyInfoPage, QuestPage,
                               BuyMeatPopup, Option_Popup, ShopPage, Shop_Buff_Box, PassItem, UpgradePage,
                               Mail_Popup, AchievePage, Records_Popup, RecordsRow, SaveFile_Popup,
                               SaveFilePicker_Popup>();
}
}  // namespace

void RegisterLobby(engine::World&) {
    // Registered from code, not from each file: a file of the static library that
    // nothing calls would be left out of the program with its registration.
    static const bool registered = (RegisterComponents(), true);
    (void)registered;
}

}  // namespace lobby
