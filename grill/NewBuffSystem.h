#pragma once
// The guests whose visit changes the shift. While a beggar waits nobody else comes
// and he takes a whole store for nothing; while a beauty waits a guest comes every
// second; the twins start a train of big guests that lasts a few comings and
// goings of twins-coded guests. A thief who runs out of patience takes raw stock with
// him. What a served bonus-money, ruby or gift guest brings is part of the sale
// (ShiftContext::Serve).
class Customer;
struct ShiftContext;
class ShiftEvents;

class NewBuffSystem {
public:
    static NewBuffSystem& Singleton();

    // The guests' codes are Data::GuestBuff; the twins' train brings
    // Data::GuestType::Brachiosaurus.
    static constexpr int kGuestRuby = 10;
    static constexpr int kThiefTake = 10;

    bool buff_NoGuest_OFF = false;
    bool buff_Big_ReOrder_On = false;
    bool buff_Girl = false;
    int buff_Big_ReOrderCount = 0;
    // Money factor of a sale in progress; the sale itself (ShiftContext::Serve) works
    // out the bonus-money guest's, so this stays 1.
    float saleFactor = 1;

    // Shift start: the buffs work on this shift until it goes (Detach).
    void Initialize(ShiftContext& shift, ShiftEvents& events);
    void Detach(const ShiftEvents* events);
    // The break-time item, which sends every guest away, clears the buffs too.
    void Initialize();
    // A special guest arriving (guestEnter true) and every guest leaving (false).
    void Buff_Process(Customer& customer);
    // Pieces the guest is actually served.
    int Buff_Order_Count(const Customer& customer) const;
    // Last step of a time-out.
    void Buff_TimeOut(Customer& customer);

    // The bonus-money factor with box 7's share, exact in decimals (1.5 + 20 % is 1.7),
    // as a served bonus-money guest's sale takes it (ShiftContext::Serve).
    static double BonusMoneyFactor();

private:
    ShiftContext* shift_ = nullptr;
    ShiftEvents* events_ = nullptr;
};
