#pragma once
// A dinosaur guest at the counter: its order, its patience and what it gives or
// takes when it leaves. CustomerBase holds what every guest takes from its row of
// the guest table; Customer adds the counter slot, the order bubble and the voice.
#include <functional>
#include <vector>

#include "data/GameplayTables.h"
#include "grill/MeatState.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

class OrderInfo;
class SoundWrapper;
class Customer;
struct ShiftContext;
class ShiftEvents;

// Everything a guest is set up from when it sits down.
struct CustomerSetup {
    int type = 0;                  // its row of the guest table
    engine::Node* seat = nullptr;  // the counter slot it stands at (none: where it is)
    int index = 0;                 // that slot's number, 0-3
    // Serving: false when the stores cannot supply the order (nothing was sold).
    std::function<bool(Customer&)> satisfied;
    std::function<void(Customer&)> timeOut;
    // The shift it comes to: fever and play time shape its order; a refused serve is told.
    const ShiftContext* shift = nullptr;
    ShiftEvents* events = nullptr;
};

class CustomerBase : public engine::Behaviour {
public:
    bool isSpawn = false;
    int type = 0;
    int temple_Level = 0;
    int orderType = 0;
    int minus_Time = 0, plus_Time = 0;
    int orderCount = 0;
    int rewardMoney = 0, bonusPercent = 0;
    int returnMeatCount = 0;
    float waitTime = 0;
    float angryTime = 0;
    float repueUpPoint = 0, repueDownPoint = 0;
    float spawnCooldTime = 0;
    bool guestEnter = false;
    int buffCode = 0;
    Define::CustomerAniState curState = Define::CustomerAniState::Normal;
    Data::CustomerData::Data data{};

    virtual void Initialize(const CustomerSetup& setup);
    virtual void ChangeAniState(Define::CustomerAniState state) = 0;
    virtual void UpdateStep() = 0;
    void Reset();

    int Type() const { return type; }
    int OrderType() const { return orderType; }
    int OrderCount() const { return orderCount; }
    void OrderCount(int v) { orderCount = v; }
    float WaitTime() const { return waitTime; }
    void WaitTime(float v) { waitTime = v; }
    int BuffCode() const { return buffCode; }

    // Patience from the row's base: pass, interior, buff box 6 and the daily pass.
    static float Patience(float W, int passWait, int interiorStat, int box6, int dailyPassWait);
};

class Customer : public CustomerBase {
public:
    OrderInfo* orderInfo = nullptr;
    int index = 0;
    // Signals up to the guests' system: served (false when the stores lacked the
    // order), and out of patience.
    std::function<bool(Customer&)> satisfiedCallBack;
    std::function<void(Customer&)> timeOutCallBack;
    int buff_orederType = 0;
    int buff_orederCount = 0;
    SoundWrapper* sound = nullptr;
    float allWaitTime = 0;
    const ShiftContext* shift = nullptr;
    ShiftEvents* events = nullptr;

    int Index() const { return index; }
    void Awake() override;
    void Initialize(const CustomerSetup& setup) override;
    void ChangeAniState(Define::CustomerAniState state) override;
    void UpdateStep() override;
    void OnClickCustomer();
    void TimeOut();

private:
    void HoldStill();
    engine::Animator* animator_ = nullptr;
};

// The pool of guest objects per type, kept under the scene's safe area.
class CustomerContainer : public engine::Behaviour {
public:
    static CustomerContainer& Singleton();
    void Awake() override;
    std::vector<std::vector<CustomerBase*>> lists;
    CustomerBase* GetCustomer(int type) { return GetCustomerObject(type); }
    std::vector<CustomerBase*>& GetCustomerObjectList(int type);
    CustomerBase* GetCustomerObject(int type);
    CustomerBase* CreateCustomer(int type);
};
