#pragma once
// Brings guests to the four counter slots: when the next one comes (an interval that
// tightens as the shift goes on), which type (by quest level and temple, avoiding
// types present or cooling down) and where; counts their patience and settles their
// leaving.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace app {
struct ShiftSetup;
}

class Customer;
struct ShiftContext;
class ShiftEvents;
class QuestLink;

class CustomerSystem : public engine::Behaviour {
public:
    // The guests of the current world's shift, or null.
    static CustomerSystem* Singleton();

    std::array<engine::Node*, 4> spawnPos{};
    int spawn = 0;
    // Bumped whenever a seat changes hands outside the normal leave-and-land order (a
    // guest sits down, the counter is cleared): a reward icon still in flight frees its
    // seat only if nobody has taken it since.
    std::array<unsigned, 4> seatTurn{};
    float spawnTime = 0;
    float spawnMin = 0, spawnMax = 0;
    float startSpawnTime = 3;
    int spawnCount = 0, satisfiedCount = 0;
    // How the other guests of this shift left: out of patience, sent away by the
    // break-time item, or still seated when the shift closed. With the served ones and
    // those seated now they add up to spawnCount (the soak bot checks it every frame).
    int timeOutCount = 0, sentAwayCount = 0, closedCount = 0;
    int total_BonusMeat = 0, total_BonusMoney = 0;
    std::vector<Customer*> spawnCustomerList;
    std::vector<float> spawnCooldTime;
    std::vector<bool> isUseType;
    int timeStep = -1;
    float stepTime = 0;

    int CustomerCount() const { return static_cast<int>(spawnCustomerList.size()); }
    const std::vector<Customer*>& SpawnList() const { return spawnCustomerList; }

    void Awake() override;
    void OnDestroy() override;
    // Shift start: the guests come to this shift.
    void Initialize(ShiftContext& shift, ShiftEvents& events);
    void UpdateStep();
    void SetSpawnTime();
    void ReturnAllCustomer();
    // What a leaving guest's reward icon runs when it lands: frees the seat unless the
    // counter was cleared or the seat was taken again meanwhile.
    std::function<void()> FreeSeatWhenLanded(int slot);
    void DisableCustomer();
    // Serves `customer`: the sale, hearts, bonus meat, the reward icon, one report to
    // the quest tracker. False (nothing changed) when the store lacks the order.
    bool Satisfied(Customer& customer);
    void TimeOut(Customer& customer);
    // The beggar, the twins and the beauty: their stay changes who comes (NewBuffSystem).
    static bool CastsSpell(const Customer& customer);

    // The interval range of a difficulty step (after the step rules have run).
    static std::pair<float, float> StepRange(int step);

private:
    // The setup of the shift this system serves (the record's outside one).
    const app::ShiftSetup& Setup() const;
    ShiftContext* shift_ = nullptr;
    ShiftEvents* events_ = nullptr;
    QuestLink* quest_ = nullptr;
    void SpawnProcess();
    void UpdateSpawnCooldTime();
    int DrawType(const std::vector<int>& candidates);
};
