/*
 * Turns a row of the guest table into a guest at the counter, runs its patience down and ends its
 * stay with a sale or a timeout. Guest objects are pooled by type: the container hands out a
 * hidden one or builds a new one, and Initialize has to fill it again before each stay. After
 * that, frame steps and taps drive the guest, and both do nothing while isSpawn is false. The
 * outcome goes to the callbacks first and the guest hides itself afterwards, which also makes it
 * free for the pool.
 */
#include "grill/Customer.h"

#include <algorithm>
#include <cstdio>

#include "app/AD_Shop_System.h"
#include "app/GameManager.h"
#include "app/ShiftReplay.h"
#include "data/Codes.h"
#include "data/GlobalDefine.h"
#include "grill/NewBuffSystem.h"
#include "grill/OrderInfo.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "profile/Chef_Save_Item.h"

using Define::CustomerAniState;

// Each bonus is a percentage of the base W, so they add up and do not compound: W 20 with a pass
// of 10 and an interior of 25 gives 20 + 2 + 5 = 27.
float CustomerBase::Patience(float W, int passWait, int interiorStat, int box6, int dailyPassWait) {
    return W + W * passWait / 100.f + W * interiorStat / 100.f + W * box6 / 100.f + W * dailyPassWait / 100.f;
}

void CustomerBase::Initialize(const CustomerSetup& setup) {
    isSpawn = false;
    type = setup.type;
    const app::ShiftSetup& shiftSetup = setup.shift ? setup.shift->setup : ShiftContext::ActiveSetup();
    // A type without a row keeps whatever data the object already holds.
    if (const auto* row = shiftSetup.Guests().GetData(type)) data = *row;
    temple_Level = data.temple_Level;
    minus_Time = data.minus_Time;
    plus_Time = data.plus_Time;

    float W = data.waitTime;
    waitTime = Patience(W, shiftSetup.buffs.passWait, shiftSetup.stats.patiencePercent,
                        shiftSetup.buffs.Running(6), shiftSetup.buffs.dailyPassWait);

    // This has to come before the anger thresholds below, which are shares of waitTime and so
    // stretch with it.
    if (setup.shift && setup.shift->assisted) waitTime *= settings::kAssistFactor;

    auto& random = setup.shift ? setup.shift->GuestChance() : engine::World::Current().random;
    // The table counts order types from 1 and keeps 0 for a random one: 3 becomes 2 here, and 0
    // draws 0, 1 or 2.
    orderType = data.orderType != 0 ? data.orderType - 1 : random.Range(0, 3);

    const ShiftContext* game = setup.shift;
    bool fever = game && game->feverTimeFlag;
    float played = game ? game->now_Playtime : 0.f;
    int lo = data.orderCountMin, hi = data.orderCountMax;
    if (!fever && played < 180) {
        orderCount = random.Range(lo, hi + 1);
        // angryTime is compared with the patience still left, so a larger share means earlier
        // anger: with waitTime 30, a share of 0.3 turns the guest angry at 9 left, and 0.2 at 6.
        angryTime = 0.3f * waitTime;
        spawnCooldTime = data.spawnCooldTime;
        int q = shiftSetup.questLevel;
        bool eased = true;
        if (q <= 5) {
            // The low quest levels cut large rolls only: here a roll of 5 becomes 2, while a roll
            // of 3 stays 3.
            if (orderCount > 3) orderCount = 2;
        } else if (q <= 10) {
            if (orderCount > 4) orderCount = 3;
        } else if (q <= 15) {
            if (orderCount > 5) orderCount = 4;
        } else if (q <= 20) {
            // This band subtracts instead of setting a fixed count, so 5 becomes 3 and 7 becomes
            // 5.
            if (orderCount > 4) orderCount -= 2;
        } else
            eased = false;
        if (eased) angryTime = 0.2f * waitTime;
    } else if (!fever && played > 180) {
        // The upper end of Range is exclusive, and max keeps the range from being empty: a row of
        // 2 to 2 draws from Range(3, 4) and gives 3, a row of 1 to 3 gives 2 or 3.
        orderCount = random.Range(lo + 1, std::max(lo + 1, hi) + 1);
        angryTime = 0.4f * waitTime;
        spawnCooldTime = data.spawnCooldTime * 0.9f;
    } else {
        // Both ends move up by one: a row of 1 to 3 gives 2 to 4.
        orderCount = random.Range(lo + 1, hi + 2);
        angryTime = 0.5f * waitTime;
        spawnCooldTime = data.spawnCooldTime * 0.8f;
    }
    repueUpPoint = data.repueUpPoint;
    repueDownPoint = data.repueDownPoint;
    returnMeatCount = data.returnMeatCount;
    buffCode = data.buffCode;
    node()->rect.localScale = {0.8f, 0.8f};
}

// Runs no callback, so nothing is sold or lost. The caller must drop the guest from its own list
// and free the seat.
void CustomerBase::Reset() {
    isSpawn = false;
    node()->SetActive(false);
}

void Customer::Awake() {
    animator_ = node()->GetComponent<engine::Animator>();
    if (auto* b = node()->GetComponent<engine::Button>())
        b->onClick.AddListener([this] { OnClickCustomer(); });
}

void Customer::Initialize(const CustomerSetup& setup) {
    // The base goes first: the order, the patience and the buff code used below come from it.
    CustomerBase::Initialize(setup);
    shift = setup.shift;
    events = setup.events;
    if (!animator_) animator_ = node()->GetComponent<engine::Animator>();
    // On a reused guest this also clears the anger mark left on its bubble; on a new one the
    // bubble does not exist yet.
    ChangeAniState(CustomerAniState::Normal);
    if (engine::Node* slot = setup.seat) {
        node()->SetParent(slot);
        node()->rect.anchoredPosition = {0, 0};
    }
    index = setup.index;
    satisfiedCallBack = setup.satisfied;
    timeOutCallBack = setup.timeOut;
    // The full patience, kept as the divisor for the bubble's bar while waitTime runs down.
    allWaitTime = waitTime;
    // The bubble is built once per guest object and then reused on later stays.
    if (!orderInfo) {
        engine::Node* bubble =
            engine::Templates::Instantiate(GameManager::Singleton().GetUIPrefab("OrderInfo"), node());
        if (bubble) {
            bubble->SetName("OrderInfo");
            orderInfo = bubble->GetComponent<OrderInfo>();
        } else {
            engine::Log::Error("===> no order bubble template; the guest is served by tapping it");
        }
    }
    if (orderInfo) orderInfo->Initialize(orderType, orderCount, data.buffCode, [this] { OnClickCustomer(); });
    sound = SoundContainer::Singleton().PlayVoice(type, static_cast<SoundType>(200 + orderType));
    // Set last, so that steps and taps are ignored until the guest is fully set up.
    isSpawn = true;
}

void Customer::ChangeAniState(CustomerAniState state) {
    curState = state;
    if (animator_) animator_->SetInteger("State", static_cast<int>(state));
    // Besides the face: the bubble's bar turns chili and striped, with the anger mark.
    if (orderInfo) orderInfo->ShowAngry(state == CustomerAniState::Angry);
    HoldStill();
}

// With reduced motion a guest stands at rest: its clip stays on the first frame, and
// the face still follows its mood (the state changes; only the bobbing stops).
void Customer::HoldStill() {
    if (!animator_) return;
    const bool still = settings::ReducedMotion();
    animator_->speed = still ? 0.f : 1.f;
    // Rewinds only when the clip has moved off its start, so a guest already at rest is not
    // restarted every frame.
    if (still && !animator_->currentState().empty() && animator_->normalizedTime() != 0)
        animator_->Play(animator_->currentState(), 0);
}

void Customer::UpdateStep() {
    if (!isSpawn) return;
    // Repeated each frame so that a change of the motion setting reaches guests already seated.
    HoldStill();
    waitTime -= engine::World::Current().time.deltaTime;
    if (orderInfo) orderInfo->UpdateStep(allWaitTime > 0 ? waitTime / allWaitTime : 0.f);
    if (waitTime < 0) {
        TimeOut();
        // The guest has left and is hidden by now, so the anger check below must not touch it.
        return;
    }
    if (curState != CustomerAniState::Angry && waitTime <= angryTime) ChangeAniState(CustomerAniState::Angry);
}

void Customer::OnClickCustomer() {
    if (!isSpawn) return;
    // Recorded before the checks below, so a tap that gets refused is in the record too.
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Guest, index);
    const ShiftContext* game = shift;
    if (!game || !game->plateSystem || game->isEndGame) return;
    // The contrary guest takes the next type, wrapping round: 0 becomes 1 and 2 becomes 0. Both
    // buff values must be set before the callback, which receives this guest.
    buff_orederType = buffCode == Data::GuestBuff::Contrary ? (orderType + 1) % 3 : orderType;
    buff_orederCount = NewBuffSystem::Singleton().Buff_Order_Count(*this);
    // The sale checks the store; a short one keeps the guest waiting.
    if (satisfiedCallBack && !satisfiedCallBack(*this)) {
        if (events) events->OpenIngameMessage(Localization::getString("InGame11"), 0.5f);
        if (orderInfo) orderInfo->PlayLackMeat();
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_Order_Lack);
        return;
    }
    auto& sounds = SoundContainer::Singleton();
    // The greeting may still be playing, so it is stopped before the farewell voice starts.
    if (sound) sounds.StopSound(sound);
    sound = sounds.PlayVoice(type, SoundType::Service_Good);
    isSpawn = false;
    node()->SetActive(false);
}

void Customer::TimeOut() {
    // The callback still sees a spawned, visible guest; only the lines after it make the object
    // free for reuse.
    if (timeOutCallBack) timeOutCallBack(*this);
    auto& sounds = SoundContainer::Singleton();
    if (sound) sounds.StopSound(sound);
    sound = sounds.PlayVoice(type, SoundType::Service_Bad);
    isSpawn = false;
    node()->SetActive(false);
}

void CustomerContainer::Awake() { world()->slots.Bind(this); }

CustomerContainer& CustomerContainer::Singleton() {
    auto& w = engine::World::Current();
    // A container whose node was destroyed is passed over, and a new one is built below.
    if (auto* c = w.slots.Find<CustomerContainer>(); c && !c->node()->destroyed()) return *c;
    engine::Node* safe = w.Find("Canvas/SafeArea");
    engine::Node* parent = safe ? safe : &w.sceneRoot();
    engine::Node* made = parent->AddChild("CustomerContainer");
    made->SetSiblingIndex(1);
    made->Stretch();
    made->rect.localScale = {1, 1};
    return *made->AddComponent<CustomerContainer>();
}

std::vector<CustomerBase*>& CustomerContainer::GetCustomerObjectList(int type) {
    if (type < 0) type = 0;
    // Growing the outer list can move the inner ones, so a returned reference holds only until a
    // higher type is asked for. Type 5 on an empty pool makes six lists, and index 0 also takes
    // negative types.
    if (static_cast<int>(lists.size()) <= type) lists.resize(type + 1);
    return lists[type];
}

CustomerBase* CustomerContainer::GetCustomerObject(int type) {
    for (CustomerBase* c : GetCustomerObjectList(type))
        if (c && !c->isSpawn && !c->node()->activeSelf()) return c;
    return CreateCustomer(type);
}

CustomerBase* CustomerContainer::CreateCustomer(int type) {
    engine::TemplatePtr t = GameManager::Singleton().GetCustomer(type);
    engine::Node* made = t ? engine::Templates::Instantiate(t, node()) : nullptr;
    if (!made) {
        // A guest without its picture still comes: the shift must not lose a guest
        // (or crash) over one missing file.
        made = node()->AddChild("ch_missing");
        made->rect.sizeDelta = {160, 200};
        made->AddComponent<engine::Image>()->color = engine::Color::Hex(0x6cb84a);
        // Added before the Customer component, whose Awake looks for a button to attach the tap
        // to.
        made->AddComponent<engine::Button>();
    }
    Customer* c = made->GetComponent<Customer>();
    if (!c) c = made->AddComponent<Customer>();
    GetCustomerObjectList(type).push_back(c);
    return c;
}
