#pragma once
// The one way into a normal shift, whichever button the player used: the lobby's start
// button, the quest box's, Enter or the pad on either, or "again" on a shift's results.
// It leaves the shift's setup (app/ShiftSetup.h), made from the record, for the shift
// to take. (The daily special's way in is app/DailySpecial.h.)
// It runs the daily reset, makes the automatic purchase of 50 meat when it is switched
// on, and refuses a shift with fewer than 30 meat in stock; only then does the caller's
// way in run (the lobby loads the shift's scene, the results start a new shift in place).
//
// The automatic purchase switch lives here rather than in the lobby so that "again"
// on the results honours it too. It is not stored: every lobby visit switches it off.
#include <functional>
#include <string>

class ShiftStart {
public:
    // Meat a shift needs in stock, and what the automatic purchase buys.
    static constexpr int kMinMeat = 30;
    static constexpr int kAutoBuyMeat = 50;

    enum class Outcome { Started, NoMoney, NoMeat };

    static ShiftStart& Singleton();

    // Buy 50 meat at the start of the next shift; flipped in the meat popup.
    bool autoBuy = false;

    // `enter` runs only when the shift may start (after the start chime). On a refusal
    // the automatic purchase is switched off when it was the money that lacked, and
    // `refused` gets the note to show ("Upgrade_Fail_5" in the player's language).
    Outcome Start(const std::function<void()>& enter, const std::function<void(const std::string&)>& refused);

    // The one meat purchase (the meat popup's and the automatic one): `quantity` pieces
    // at the price of the player's grade. Bought: paid, stocked, the coins spent
    // reported and the record marked. Anything else changes nothing.
    struct MeatPurchase {
        enum Result { Bought, NoGrade, NoMoney, Nothing } result = Nothing;
        long long price = 0;
    };
    static MeatPurchase BuyMeat(int quantity);

    // Exactly 24 hours after the stored time the daily pass starts over: its rows, its
    // points and the daily bonuses of the shift. True when it reset.
    static bool DailyReset();
};
