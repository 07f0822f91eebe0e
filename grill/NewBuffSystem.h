#pragma once
// The guests whose visit changes the shift. While a beggar waits nobody else comes
// and he takes a whole store for nothing; while a beauty waits a guest comes every
// second; the twins start a train of big guests that lasts a few comings and
// goings of twins-coded guests. When served, a bonus-money guest raises the price
// of that sale, a ruby guest gives rubies and a gift guest gives an item; a thief
// who runs out of patience takes raw stock with him.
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
    // Money factor of the sale being made: 1 except while a bonus-money guest is served.
    float saleFactor = 1;

    // What a special guest brought when served, for the quest's report of the sale.
    struct Brought {
        int giftKind = 0;  // the item's Data::UpgradeKind (0: no gift)
        int gift = 0;      // how many
        int rubies = 0;
    };

    // Shift start: the buffs work on this shift until it goes (Detach).
    void Initialize(ShiftContext& shift, ShiftEvents& events);
    void Detach(const ShiftEvents* events);
    // The break-time item, which sends every guest away, clears the buffs too.
    void Initialize();
    // A special guest arriving (guestEnter true) and every guest leaving (false).
    void Buff_Process(Customer& customer);
    // Pieces the guest is actually served.
    int Buff_Order_Count(const Customer& customer) const;
    // First step of serving: the sale's factor, the guest's seconds, a gift or rubies.
    Brought Buff_Satisfied(Customer& customer);
    // Last step of a time-out.
    void Buff_TimeOut(Customer& customer);

    // The money factor of a sale to `customer`: BonusMoneyFactor for a bonus-money
    // guest, else 1.
    static float SaleFactor(const Customer& customer);
    // The bonus-money factor with box 7's share, exact in decimals (1.5 + 20 % is 1.7).
    static double BonusMoneyFactor();

private:
    void GiveGift(Brought& brought);
    void GiveRuby(Brought& brought);
    ShiftContext* shift_ = nullptr;
    ShiftEvents* events_ = nullptr;
};
