#pragma once
// What the parts of a shift share. The shift (InGame) owns one ShiftContext, its state;
// its screen (ShiftScreen) answers the ShiftEvents, the few things a part asks of the
// screen. Both are handed to the rack, the guests and the guest buffs when the shift
// initialises them, so no part reaches for the shift by itself.
//
// The parts read the fields; they change the hearts, the raw stock, the clock and the
// takings only through the operations below, which keep each rule in one place (a
// heart change shows its sign, the stock never goes below nothing, a sale is checked,
// priced and booked once) and tell the screen.
#include <array>
#include <string>
#include <vector>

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
    // The shift's screen, told of every change the operations make.
    ShiftEvents* events = nullptr;

    // ---- the operations ----
    // Hearts won or lost by a guest: the hearts move and show the sign.
    void GainHearts(float point);
    void LoseHearts(float point);
    // Raw pieces: added, or taken (at most what there is); answers what was taken.
    void AddStock(int pieces);
    int TakeStock(int pieces);
    // Seconds on the shift's clock given or taken by a guest.
    void AddSeconds(float seconds);
    // What a served guest came to: filled by Serve for the guests' report.
    struct Served {
        int money = 0;  // the sale's price
        int half = 0;   // the bonus-money guest's share of it
        bool bonusSale = false;
        float hearts = 0;   // hearts won (none for the tyrannosaur)
        int bonusMeat = 0;  // raw pieces brought back
        int giftKind = 0;   // the gift's Data::UpgradeKind (0: none), and how many
        int gift = 0;
        int rubies = 0;
    };
    // Serves `customer` whole, in one pass over the shift's state: the sale (checked,
    // priced and booked once), the special guest's gift, rubies or bonus money, the
    // hearts, the bonus meat, the seconds; then the record once and the screen once.
    // False (and nothing changed) when the store does not hold the order.
    bool Serve(const Customer& customer, Served& served);
    // The price of `customer`'s order now, as Serve books it.
    int SalePrice(const Customer& customer, float guestFactor) const;

    void change_ItemCount();
    // The player's own items into the save record, stored at once.
    void save_ItemCount();
    // Capacity of each cooked-meat store.
    static int GetFinalStorageMax();
    // The setup of the shift the world plays now; outside a shift, one made from the
    // save record (what the next normal shift would get).
    static const app::ShiftSetup& ActiveSetup();
};

// What a part asks of the shift's screen (ShiftScreen): the banners, the heart sign,
// and the counters after the state changed.
class ShiftEvents {
public:
    virtual ~ShiftEvents() = default;
    // A refused action (white banner) and what a guest brought or took (red banner).
    virtual void OpenIngameMessage(const std::string& message, float time) = 0;
    virtual void OpenGuestMessage(const std::string& message, float time) = 0;
    // The hearts' plus/minus sign is shown; the shift takes it down after a moment.
    virtual void PlayHeartSign() = 0;
    // The counters after a part changed them.
    // The trays' counts against their capacity.
    virtual void UpdateTrays(const std::array<int, 3>& count, int capacity) = 0;
    virtual void UpdateRemainMeatCount() = 0;
    virtual void UpdateMoney() = 0;
    virtual void UpdateItemInfo() = 0;
    // A guest was served: the trays, takings and stock, the items when `items` changed,
    // the guest banners `news` in order, and the hearts with their sign when `heartSign`.
    virtual void GuestServed(const std::vector<std::string>& news, bool items, bool heartSign,
                             float hearts) = 0;
};
