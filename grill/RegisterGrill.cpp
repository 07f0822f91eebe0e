#include "grill/RegisterGrill.h"

#include "app/InputManager.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/InstanceMessage.h"
#include "grill/OrderInfo.h"
#include "grill/PauseMenuPopup.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/ReadyOrEnd.h"
#include "grill/ResultsHistory.h"
#include "grill/SalesEndPopup.h"
#include "grill/ShiftHints.h"
#include "grill/ShiftKeys.h"
#include "grill/UIRewardPool.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

namespace grill {

namespace {
void RegisterComponents() {
    engine::RegisterComponents<InGame, PlateSystem, PlateItem, CustomerSystem, Customer, OrderInfo,
                               UIRewardPool, UIReward, ReadyOrEnd, SalesEndPopup, PauseMenuPopup,
                               InstanceMessage, ShiftHints, ResultsHistory>();
}
}  // namespace

void RegisterGrill(engine::World& world) {
    // Registered here rather than from each file: the game is a static library, and a
    // file nothing else refers to would be left out of the program with its
    // registration.
    static const bool registered = (RegisterComponents(), true);
    (void)registered;
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(&world);
    // A replay does what the player did, through the same calls a tap makes.
    world.Singleton<app::ReplayLink>().apply = [](const app::ReplayInput& in) {
        InGame* shift = InGame::Singleton();
        PlateSystem* rack = PlateSystem::Singleton();
        CustomerSystem* guests = CustomerSystem::Singleton();
        if (!shift) return false;
        using K = app::ReplayInput;
        switch (in.kind) {
            case K::Plate:
                if (!rack || in.index >= static_cast<int>(rack->plateItemList.size())) return false;
                rack->plateItemList[static_cast<size_t>(in.index)]->OnClickPlate(true);
                return true;
            case K::Guest:
                if (!guests) return false;
                for (Customer* c : guests->SpawnList())
                    if (c && c->isSpawn && c->index == in.index) {
                        c->OnClickCustomer();
                        return true;
                    }
                return false;
            case K::Item:
                shift->OnClickUseItem(in.index);
                return true;
            case K::AutoOn:
            case K::AutoOff:
                if (!rack) return false;
                rack->SetAutoSwitch(in.index, in.kind == K::AutoOn);
                return true;
            case K::Close:
                if (shift->state.isEndGame) return false;
                shift->SetEndGame();
                return true;
            case K::Pause:
                return InGame::OpenPauseMenu();
            case K::Resume:
            case K::StopSales: {
                auto* menu = UIManager::Singleton().FindUI<PauseMenuPopup>();
                if (!menu || !menu->shown()) return false;
                if (in.kind == K::Resume)
                    menu->OnClickClose();
                else
                    menu->OnClickStopSales();
                return true;
            }
        }
        return false;
    };
    // A shift left running in a window in the background pauses itself.
    InputManager::Singleton().focusLostAction = [] { InGame::OnFocusLost(); };
    // The back key in a shift opens its pause menu.
    InputManager::Singleton().inShiftBackAction = [] { InGame::OpenPauseMenu(); };
    // Closing the game in a shift keeps what it earned: the shift is settled first.
    InputManager::Singleton().quitAction = [] { InGame::OnQuit(); };
    // The shift's keys (plates, seats, items, auto switches, pause).
    ShiftKeys::Install(world);
    engine::World::SetCurrent(previous);
}

}  // namespace grill
