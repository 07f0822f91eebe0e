/*
 * Runs the flow of guests through four seats, from the countdown to the next arrival up to the
 * freeing of the seat. Initialize ties it to a shift; after that each UpdateStep may seat one
 * guest, ages those present and runs the cooldowns of absent types. Seated guests report back
 * through the callbacks handed to them, which settle the sale or the loss and drop them from the
 * list. Their seat bit in spawn stays set until the reward icon lands, so a seat can be taken with
 * nobody on it. Type tables are indexed by type minus one.
 */
#include "grill/CustomerSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AD_Shop_System.h"
#include "app/QuestLink.h"
#include "data/Codes.h"
#include "data/GameplayTables.h"
#include "grill/Customer.h"
#include "grill/HpGuage.h"
#include "grill/NewBuffSystem.h"
#include "grill/ShiftContext.h"
#include "grill/ShiftLinks.h"
#include "grill/UIRewardPool.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"

namespace {
float Dt() { return engine::World::Current().time.deltaTime; }
}  // namespace

// Null when there is no current world as well as when the world has no such system, so callers
// have to check.
CustomerSystem* CustomerSystem::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<CustomerSystem>() : nullptr;
}

void CustomerSystem::Awake() {
    world()->slots.Bind(this);
    for (int i = 0; i < 4; ++i) spawnPos[i] = view::Child(node(), "Customer" + std::to_string(i));
}

void CustomerSystem::OnDestroy() { world()->slots.Unbind(this); }

const app::ShiftSetup& CustomerSystem::Setup() const {
    return shift_ ? shift_->setup : ShiftContext::ActiveSetup();
}

bool CustomerSystem::CastsSpell(const Customer& customer) {
    return customer.buffCode == Data::GuestBuff::Beggar || customer.buffCode == Data::GuestBuff::Twins ||
           customer.buffCode == Data::GuestBuff::Beauty;
}

void CustomerSystem::Initialize(ShiftContext& shift, ShiftEvents& events) {
    shift_ = &shift;
    quest_ = &QuestLink::Singleton();
    events_ = &events;
    spawn = 0;
    spawnCount = satisfiedCount = total_BonusMeat = total_BonusMoney = 0;
    timeOutCount = sentAwayCount = closedCount = 0;
    // -1 means no guest has come yet; the first arrival raises it to 0.
    timeStep = -1;
    stepTime = 0;
    spawnTime = startSpawnTime;
    // One entry per row, for types 1 to n. Accesses elsewhere check that range first, since a type
    // number may lie outside it.
    int n = shift.setup.Guests().Count();
    spawnCooldTime.assign(n, 0.f);
    isUseType.assign(n, false);
    spawnCustomerList.clear();
    UIRewardPool::Singleton().seats = spawnPos;
}

void CustomerSystem::UpdateStep() {
    SpawnProcess();
    if (spawn != 0) {
        // A guest leaving removes itself from the list, so walk a copy.
        auto present = spawnCustomerList;
        // The isSpawn check skips a guest in the copy who left earlier in this same walk.
        for (Customer* c : present)
            if (c && c->isSpawn) c->UpdateStep();
    }
    UpdateSpawnCooldTime();
}

// Draws until the type is neither present nor cooling down. The candidates must not be empty,
// which SpawnProcess makes sure of.
int CustomerSystem::DrawType(const std::vector<int>& candidates) {
    auto& random = shift_ ? shift_->GuestChance() : engine::World::Current().random;
    auto draw = [&] { return candidates[random.Range(0, static_cast<int>(candidates.size()))]; };
    auto used = [&](int t) { return t >= 1 && t <= static_cast<int>(isUseType.size()) && isUseType[t - 1]; };
    auto cooling = [&](int t) {
        return t >= 1 && t <= static_cast<int>(spawnCooldTime.size()) && spawnCooldTime[t - 1] > 0;
    };
    int type = draw();
    for (int tries = 0; used(type); ++tries) {
        // Gives up after 1001 redraws and takes what comes; without the limit, a shift whose
        // candidates are all seated would loop forever.
        if (tries >= 1001) {
            type = draw();
            break;
        }
        type = draw();
    }
    // This loop tests the cooldown only, but the cooldown of a seated type stands still, so such a
    // type is still avoided as long as its row gives it one.
    for (int tries = 0; cooling(type); ++tries) {
        if (tries >= 1001) {
            type = draw();
            break;
        }
        type = draw();
    }
    return type;
}

void CustomerSystem::SpawnProcess() {
    auto& buffs = NewBuffSystem::Singleton();
    // With all four seat bits set, or guests held off by the buff, both clocks below stand still:
    // neither the countdown nor the difficulty step moves on.
    if (buffs.buff_NoGuest_OFF || (spawn & 0xF) == 0xF) return;
    spawnTime -= Dt();
    stepTime += Dt();
    // Each 20 units of running time raise the difficulty step by one; SetSpawnTime turns the step
    // into an interval.
    if (stepTime >= 20) {
        timeStep += 1;
        stepTime = 0;
    }
    if (spawnTime > 0) return;

    const app::ShiftSetup& shiftSetup = Setup();
    const auto& rows = shiftSetup.Guests().GetList();
    std::vector<int> candidates;
    for (const auto& row : rows) {
        if (row.guest_Spawn_QuestLevel > shiftSetup.questLevel) continue;
        // Ordinary rows carry a negative temple level and pass each of these tests. A row of level
        // 10 is left out at templeGuests 0 and 1 and let in at 2; above 2 nothing is filtered.
        if (shiftSetup.templeGuests <= 0) {
            if (row.temple_Level >= 0) continue;
        } else if (shiftSetup.templeGuests == 1) {
            if (row.temple_Level > 8) continue;
        } else if (shiftSetup.templeGuests == 2) {
            if (row.temple_Level > 18) continue;
        }
        candidates.push_back(row.type);
    }
    if (candidates.empty()) {
        // Nobody may come at this level: wait a while rather than asking every frame.
        spawnTime = 1;
        return;
    }
    int type = DrawType(candidates);
    // The twins' train brings big guests; a table without that type keeps the
    // ordinary guests coming rather than leaving the counter empty.
    if (buffs.buff_Big_ReOrder_On && shiftSetup.Guests().GetData(Data::GuestType::Brachiosaurus))
        type = Data::GuestType::Brachiosaurus;

    auto& random = engine::World::Current().random;
    // The redraw below ends because the check at the top left at least one seat free: with spawn
    // at 5 (seats 0 and 2 taken) it goes on until it hits 1 or 3.
    int slot = random.Range(0, 4);
    while (spawn & (1 << slot)) slot = random.Range(0, 4);

    auto* base = CustomerContainer::Singleton().GetCustomer(type);
    auto* customer = dynamic_cast<Customer*>(base);
    if (!customer) return;
    customer->node()->SetActive(true);
    CustomerSetup setup;
    setup.type = type;
    setup.seat = spawnPos[slot];
    setup.index = slot;
    // Both callbacks hold this system by pointer, so it has to outlive the guests it seats.
    setup.satisfied = [this](Customer& c) { return Satisfied(c); };
    setup.timeOut = [this](Customer& c) { TimeOut(c); };
    setup.shift = shift_;
    setup.events = events_;
    customer->Initialize(setup);
    customer->node()->SetName("guest");
    spawnCustomerList.push_back(customer);
    // True before Buff_Process on arrival and false before it on leaving, so that one call can
    // tell the two apart.
    customer->guestEnter = true;
    if (CastsSpell(*customer)) {
        buffs.Buff_Process(*customer);
        const char* key = customer->buffCode == Data::GuestBuff::Beggar  ? "Guest_Begger"
                          : customer->buffCode == Data::GuestBuff::Twins ? "Guest_Twins"
                                                                         : "Guest_Beauty";
        if (events_)
            events_->OpenGuestMessage(
                Localization::getStringFormat("GuestMessage10", Localization::getString(key)), 0.5f);
    }
    spawn |= 1 << slot;
    // A new turn makes any older landing callback for this seat void.
    ++seatTurn[slot];
    spawnCount += 1;
    auto& quest = QuestLink::Singleton();
    quest.Check_Quest_ShiftRecord(Data::QuestCode::ShiftGuestsCame, 1);
    // Taken from the guest and not from the row, because Initialize may have shortened it for a
    // late or fever arrival.
    if (type >= 1 && type <= static_cast<int>(spawnCooldTime.size()))
        spawnCooldTime[type - 1] = customer->spawnCooldTime;
    // Must come before SetSpawnTime, which sets no interval from a negative step.
    if (timeStep < 0) timeStep += 1;
    // Late guests start with part of their patience gone. allWaitTime was fixed in Initialize, so
    // the share passed to the bubble opens at 0.9, or 0.8 in fever.
    if (ShiftContext* g = shift_; g && g->now_Playtime > 120)
        customer->waitTime *= g->feverTimeFlag ? 0.8f : 0.9f;
    SetSpawnTime();
    if (type >= 1 && type <= static_cast<int>(isUseType.size())) isUseType[type - 1] = true;
}

std::pair<float, float> CustomerSystem::StepRange(int step) {
    static const std::pair<float, float> kRanges[] = {{4, 7}, {2, 7}, {2, 6}, {2, 5}, {1, 4}, {1, 3}, {1, 2}};
    // Steps outside the table take its nearest end: -1 gives 4 to 7, and 9 gives 1 to 2.
    return kRanges[std::clamp(step, 0, 6)];
}

void CustomerSystem::SetSpawnTime() {
    ShiftContext* g = shift_;
    // This rule comes first and overrides a countdown that is still running.
    if (NewBuffSystem::Singleton().buff_Girl || (g && g->feverTimeFlag)) {
        spawnTime = 1;
        return;
    }
    // Otherwise a running countdown is left alone; a new interval is drawn only once the old one
    // has run out.
    if (timeStep < 0 || spawnTime > 0) return;
    // Past the last step the difficulty circles through 4, 5 and 6 instead of staying at the
    // tightest range.
    if (timeStep >= 7) timeStep = 4;
    std::pair<float, float> range;
    // At the first quest levels the step is held at 0, so the interval stays at 4 to 7 however
    // long the shift lasts.
    if (Setup().questLevel <= 4) {
        timeStep = 0;
        range = StepRange(0);
    } else if (g && g->now_Playtime > 180 && timeStep <= 4) {
        // Late in the shift 5 is the lowest step, so a step that wrapped from 7 to 4 goes straight
        // on to 5.
        timeStep = 5;
        range = StepRange(5);
    } else {
        range = StepRange(timeStep);
    }
    spawnMin = range.first;
    spawnMax = range.second;
    spawnTime = (g ? g->GuestChance() : engine::World::Current().random).Range(spawnMin, spawnMax);
}

void CustomerSystem::UpdateSpawnCooldTime() {
    for (size_t i = 0; i < spawnCooldTime.size(); ++i) {
        if (spawnCooldTime[i] <= 0) continue;
        int type = static_cast<int>(i) + 1;
        bool present = std::any_of(spawnCustomerList.begin(), spawnCustomerList.end(),
                                   [type](Customer* c) { return c && c->type == type; });
        // The cooldown runs only while no guest of the type is seated, so it counts from the
        // leaving and not from the arrival.
        if (!present) spawnCooldTime[i] -= Dt();
    }
}

std::function<void()> CustomerSystem::FreeSeatWhenLanded(int slot) {
    // The turn is remembered now and compared on landing. If it was 4 and the counter is then
    // cleared, it becomes 5, and the late icon leaves the seat bit alone, whoever sits there by
    // then.
    return [this, slot, turn = seatTurn[slot]] {
        if (seatTurn[slot] == turn) spawn &= ~(1 << slot);
    };
}

void CustomerSystem::ReturnAllCustomer() {
    for (Customer* c : spawnCustomerList) {
        if (!c) continue;
        ++sentAwayCount;
        // Reset runs no callback, so these guests cost no hearts and bring no reward. It keeps the
        // type, which the next line needs.
        c->Reset();
        if (c->type >= 1 && c->type <= static_cast<int>(isUseType.size())) isUseType[c->type - 1] = false;
    }
    spawnCustomerList.clear();
    spawn = 0;
    // No icon will free these seats, so the bits are cleared at once and icons still in flight
    // lose their claim.
    for (auto& t : seatTurn) ++t;
    // Leaves a pause of at least 2 before the next guest; a longer countdown stays as it is.
    if (spawnTime <= 2) spawnTime = 2;
}

// Closes the counter without a sale or a penalty. isUseType is left alone, since Initialize builds
// it afresh for the next shift.
void CustomerSystem::DisableCustomer() {
    for (Customer* c : spawnCustomerList)
        if (c) {
            c->Reset();
            ++closedCount;
        }
    spawnCustomerList.clear();
    spawn = 0;
    for (auto& t : seatTurn) ++t;
    spawnTime = startSpawnTime;
}

bool CustomerSystem::Satisfied(Customer& customer) {
    ShiftContext* g = shift_;
    if (!g || !events_) return false;
    // The served guest's walk goes down once: this system, the shift's state (which
    // tells the record and the screen), the reward icon, the quest report.
    const int slot = customer.index;
    auto landed = FreeSeatWhenLanded(slot);
    const bool spell = CastsSpell(customer);
    ShiftContext::Served served;
    // A refused sale must return before anything below changes: the guest stays in the list with
    // its seat and type still taken.
    if (!g->Serve(customer, served)) return false;
    satisfiedCount += 1;
    total_BonusMeat += served.bonusMeat;
    total_BonusMoney += served.half;
    // The type may come again at once, subject to its cooldown, while the seat waits for the icon.
    if (customer.type >= 1 && customer.type <= static_cast<int>(isUseType.size()))
        isUseType[customer.type - 1] = false;
    std::erase(spawnCustomerList, &customer);
    customer.guestEnter = false;
    // A guest whose stay cast a spell on the shift lifts it as he goes.
    if (spell) NewBuffSystem::Singleton().Buff_Process(customer);
    // Hearts are rounded to the nearest whole number for the icon, so 2.6 shows as 3.
    UIRewardPool::Singleton().InitReward(slot, served.money, static_cast<int>(std::lround(served.hearts)),
                                         served.bonusMeat, customer.plus_Time, served.rubies, false,
                                         std::move(landed));
    if (quest_)
        quest_->GuestServed({customer.type, served.money, served.bonusMeat, served.half, served.bonusSale,
                             served.giftKind, served.gift, served.rubies});
    return true;
}

void CustomerSystem::TimeOut(Customer& customer) {
    ++timeOutCount;
    ShiftContext* g = shift_;
    // The shift loses the exact amount, while the icon below gets it cut to a whole number: 2.5 is
    // taken, 2 is passed on.
    if (g) g->LoseHearts(customer.repueDownPoint);
    // minus_Time is a positive count in the table and is negated here: 5 takes five seconds off
    // the shift.
    if (customer.minus_Time > 0 && g && events_) {
        g->AddSeconds(-static_cast<float>(customer.minus_Time));
        events_->OpenGuestMessage(Localization::getStringFormat("GuestMessage8", customer.minus_Time), 0.5f);
    }
    int slot = customer.index;
    UIRewardPool::Singleton().InitReward(slot, 0, static_cast<int>(customer.repueDownPoint), 0,
                                         customer.minus_Time, 0, true, FreeSeatWhenLanded(slot));
    if (customer.type >= 1 && customer.type <= static_cast<int>(isUseType.size()))
        isUseType[customer.type - 1] = false;
    std::erase(spawnCustomerList, &customer);
    customer.guestEnter = false;
    auto& buffs = NewBuffSystem::Singleton();
    // Called for every guest who runs out of patience, not just the spell casters as in Satisfied,
    // and after guestEnter is cleared.
    buffs.Buff_Process(customer);
    buffs.Buff_TimeOut(customer);
}
