/*
 * Decides when each mail gift may be taken and hands it out. Claim asks IsReady first, then stamps
 * the slot's time, lets Pay grant the gift and build its message, and finally reports the claim
 * and marks the save record changed. The claim times live in Info::My, so nothing here holds state
 * between calls.
 */
#include "app/Mail.h"

#include "app/QuestLink.h"
#include "app/Rewards.h"
#include "platform/engine/Services.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace mail {

namespace {

// Minutes, indexed by slot in the same order as the cases in Pay; IsReady turns them into seconds,
// so slot 2 waits 120 * 60 = 7200.
constexpr int kWaits[kSlots] = {30, 60, 120, 360, 10};

// ---- what a claim reports to quest, mission and achievement tracking ----
void ReportRewardClaimed() { QuestLink::Singleton().Check_Free_Reward(); }

// Each amount is written once for the grant and again for the message, so change both together.
std::string Pay(int slot, engine::Random& random) {
    using rewards::Grant;
    using K = rewards::Kind;
    switch (slot) {
        case 0:
        case 4: {
            const int rubies = slot == 0 ? 400 : 200;
            Grant(K::Rubies, rubies);
            return Localization::getStringFormat("Mail_Message_4", rubies);
        }
        case 1:
            Grant(K::Scrapers, 2);
            Grant(K::BreakTimes, 2);
            Grant(K::FullSteaks, 2);
            Grant(K::Rubies, 400);
            return Localization::getStringFormat("Mail_Message_5", 400);
        case 2:
            Grant(K::Meat, 400);
            Grant(K::Rubies, 400);
            Grant(K::Money, 4000);
            return Localization::getStringFormat("Mail_Message_6", 400, 4000);
        case 3:
            // Only this slot draws from random: a draw of 5 gives kind 1, so 10000 coins.
            switch (MysteryKind(random.Range(0, 7))) {
                case 0:
                    Grant(K::Meat, 2000);
                    return Localization::getStringFormat("Mail_Message_1", "2,000");
                case 1:
                    Grant(K::Money, 10000);
                    return Localization::getStringFormat("Mail_Message_2", "10,000");
                default:
                    Grant(K::Rubies, 4000);
                    return Localization::getStringFormat("Mail_Message_3", "4,000");
            }
        default:
            return "";
    }
}

}  // namespace

bool IsReady(int slot) {
    // Guards the kWaits index below, and through Claim keeps Pay from reaching its empty default.
    if (slot < 0 || slot >= kSlots) return false;
    const Info::DateTime now = engine::World::Current().clock().UtcNowSeconds();
    const Info::DateTime since = now - Info::My::Singleton().Get_Mail_Time(slot);
    // Strictly more than the wait; whole seconds, so 10 minutes and 1 second is ready.
    return since > static_cast<Info::DateTime>(kWaits[slot]) * 60;
}

bool AnyReady() {
    // Leaves out the last slot by position, so the 10-minute mail must stay last.
    constexpr int kDotSlots = kSlots - 1;
    for (int s = 0; s < kDotSlots; ++s)
        if (IsReady(s)) return true;
    return false;
}

int MysteryKind(int r) { return r < 4 ? 0 : r < 6 ? 1 : 2; }

std::string Claim(int slot, engine::Random& random) {
    // A second tap ends here, since the time just stamped leaves almost nothing elapsed.
    if (!IsReady(slot)) return "";
    // The claim time first, so a gift can never be taken twice however the pay ends.
    Info::My::Singleton().Set_Mail_Time(slot, engine::World::Current().clock().UtcNowSeconds());
    std::string message = Pay(slot, random);
    ReportRewardClaimed();
    Info::Chef_Save_Item::Singleton().MarkChanged();
    return message;
}

}  // namespace mail
