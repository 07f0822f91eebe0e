#include "grill/RegisterGrill.h"

#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/OrderInfo.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/InstanceMessage.h"
#include "grill/PauseMenuPopup.h"
#include "grill/ReadyOrEnd.h"
#include "grill/SalesEndPopup.h"
#include "grill/UIRewardPool.h"
#include "platform/engine/Templates.h"

namespace grill {

namespace {
template <class T>
void Component(const char* name) {
    engine::ComponentRegistry::Register<T>(name, [](T& c, const nlohmann::json& j) { return engine::ReadTemplateFields(c, j); });
}
}  // namespace

void RegisterComponents() {
    Component<InGame>("InGame");
    Component<PlateSystem>("PlateSystem");
    Component<PlateItem>("PlateItem");
    Component<CustomerSystem>("CustomerSystem");
    Component<Customer>("Customer");
    Component<OrderInfo>("OrderInfo");
    Component<UIRewardPool>("UIRewardPool");
    Component<UIReward>("UIReward");
    Component<ReadyOrEnd>("ReadyOrEnd");
    Component<SalesEndPopup>("SalesEndPopup");
    Component<PauseMenuPopup>("PauseMenuPopup");
    Component<InstanceMessage>("InstanceMessage");
}

}  // namespace grill
