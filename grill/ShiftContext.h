#pragma once
// What the parts of a shift share. The shift (InGame) owns one ShiftContext, its state,
// and answers the ShiftEvents, the few things a part asks of the shift's screen; both
// are handed to the rack, the guests and the guest buffs when the shift initialises
// them, so no part reaches for the shift by itself.
#include <array>
#include <string>

#include "app/ShiftSetup.h"
#include "grill/HpGuage.h"
#include "platform/engine/Services.h"

class PlateSystem;
class CustomerSystem;
class Customer;

struct ShiftContext {
    int money = 0;             // takings of the shift's sales
    int currentMeatPrice = 0;  // one piece at the player's meat grade
    int EndPopup_HighGold = 0;
    int EndPopup_Ruby = 0;  // the ruby guests' rubies, then the settled rubies
    int bonus_Ruby = 0;     // the last ruby guest's rubies, for its reward icon
    float play_Time = 0;    // seconds left on the clock
    float wait_time = 0;
    float now_Playtime = 0;  // seconds played
    float feverTime = 0;
    float feverBonus = 1;
    bool feverTimeFlag = false;
    // Played with the assist setting: the clock and every guest's patience were
    // settings::kAssistFactor longer, and the results say so. Read as the shift starts.
    bool assisted = false;
    bool isInitialize = false;
    bool isEndGame = false;
    int remainMeatCount = 0;  // raw pieces left
    // Items: the player's own (now), the shift's allotment by upgrade level (up), both.
    int total_Scraper_Count = 0, total_BreakTime_Count = 0, total_FullSteak_Count = 0;
    int now_Scraper_Count = 0, now_BreakTime_Count = 0, now_FullSteak_Count = 0;
    int up_Scraper_Count = 0, up_BreakTime_Count = 0, up_FullSteak_Count = 0;
    // The reputation hearts (its view is a behaviour on the hearts box).
    HpGuage hearts;
    // What shapes this shift (its stats, buffs, temple totals, quest level, own items and
    // meat, seed, assist), taken as it starts; `setupTaken` once it has been.
    app::ShiftSetup setup;
    bool setupTaken = false;
    // Who comes, when, and what they order: in the daily special a chance of its own,
    // seeded from the day, so gifts, auto switches and other draws of the world's chance
    // leave the day's guests alone; in a normal shift the world's chance.
    engine::Random& GuestChance() const;
    mutable engine::Random dailyGuests;

    PlateSystem* plateSystem = nullptr;
    CustomerSystem* customerSystem = nullptr;

    void change_ItemCount();
    // The player's own items into the save record, stored at once.
    void save_ItemCount();
    // Money of one sale of `customer`'s order with the guest factor `buffBonus`.
    int GetFinalMoney(const Customer& customer, int defaultMoney, float buffBonus) const;
    float GetFinalReputationPoint(float defaultPoint) const { return defaultPoint; }
    // Capacity of each cooked-meat store.
    static int GetFinalStorageMax();
    // The setup of the shift the world plays now; outside a shift, one made from the
    // save record (what the next normal shift would get).
    static const app::ShiftSetup& ActiveSetup();
};

// What a part asks of the shift: banners, the heart sign, a sale, the end, and the
// counters on screen after the part changed the context.
class ShiftEvents {
public:
    virtual ~ShiftEvents() = default;
    // A refused action (white banner) and what a guest brought or took (red banner).
    virtual void OpenIngameMessage(const std::string& message, float time) = 0;
    virtual void OpenGuestMessage(const std::string& message, float time) = 0;
    // The hearts' plus/minus sign is shown; the shift takes it down after a moment.
    virtual void PlayHeartSign() = 0;
    // A served guest: money, the stores and the top sale.
    virtual void SellMeat(Customer& customer, float buffBonusPercent) = 0;
    // The shift is over: settle it.
    virtual void SetEndGame() = 0;
    // The counters after a part changed them.
    virtual void UpdateSaveMeatCount(const std::array<int, 3>& count) = 0;
    virtual void UpdateRemainMeatCount() = 0;
    virtual void UpdateItemInfo() = 0;
    // An item button, or the scraper on a burnt plate.
    virtual void OnClickUseItem(int index) = 0;
    virtual void Use_Scraper(int index) = 0;
};
