#include "grill/RegisterGrill.h"

#include "app/InputManager.h"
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
    // A shift left running in a window in the background pauses itself.
    InputManager::Singleton().focusLostAction = [] { InGame::OnFocusLost(); };
    // Closing the game in a shift keeps what it earned: the shift is settled first.
    InputManager::Singleton().quitAction = [] { InGame::OnQuit(); };
    // The shift's keys (plates, seats, items, auto switches, pause).
    ShiftKeys::Install(world);
    engine::World::SetCurrent(previous);
}

}  // namespace grill
