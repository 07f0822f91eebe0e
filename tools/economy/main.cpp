// The economy run: plays N shifts (default 60) of the real headless game with the
// test cook (tests/support/ShiftBot.h) and, in the lobby between shifts, keeps 300
// pieces of meat in stock, claims a cleared quest's reward and the ready mails (a
// shift and its lobby visit count as two minutes), uses the items a quest asks for,
// and buys upgrades through the same purchase the upgrade page makes
// (the policy is in Shop()). Prints one row per shift:
//   zindorra_economy [shifts] [seed]
// The table in docs/economy.md ("Upgrade pace") comes from this run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/GameManager.h"
#include "app/Mail.h"
#include "app/QuestLink.h"
#include "data/GameplayTables.h"
#include "game/RegisterGame.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "lobby/Upgrades.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"
#include "tests/support/ShiftBot.h"

namespace {

constexpr int kMeatReserve = 300;  // pieces kept in stock for the next shift
constexpr int kMeatPack = 50;

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

int PackPrice() {
    const auto* row = Data::NewMeatData::Singleton().GetData(Record().meat_Level);
    return row ? row->meat_BuyPrice * kMeatPack : 0;
}

// The lobby visit: meat first, then upgrades cheapest first while the meat reserve
// stays paid for. Answers how many levels were bought.
int Shop() {
    auto& r = Record();
    while (r.meat_SaveCount < kMeatReserve && r.save_Money >= PackPrice()) {
        r.save_Money -= PackPrice();
        r.meat_SaveCount += kMeatPack;
    }
    int bought = 0;
    for (;;) {
        // Coins: the player saves for the best value among what the kitchen allows
        // (a plate counts four times a scraper, a meat grade twice) and buys nothing
        // else with coins meanwhile. Rubies: the cheapest. Missions: whenever done.
        int coinTarget = -1, rubyTarget = -1;
        double coinScore = 0;
        int rubyCost = 0;
        for (int t = 0; t < upgrades::kItemTypes; ++t) {
            const upgrades::Offer o = upgrades::OfferFor(t);
            if (o.atMax || r.kitchen_Level < o.require) continue;
            if (o.pay == upgrades::Pay::Money) {
                const double weight = t == 1 ? 4 : t == 0 ? 2 : 1;
                const double score = o.cost / weight;
                if (coinTarget < 0 || score < coinScore) coinTarget = t, coinScore = score;
            } else if (o.pay == upgrades::Pay::Ruby) {
                if (rubyTarget < 0 || o.cost < rubyCost) rubyTarget = t, rubyCost = o.cost;
            } else if (o.missionsClear && upgrades::Buy(t) == "Upgrade_Sucess") {
                ++bought;
            }
        }
        bool any = false;
        // Coins also buy the next shift's meat: keep two packs back.
        if (coinTarget >= 0 && r.save_Money - upgrades::OfferFor(coinTarget).cost >= PackPrice() * 2 &&
            upgrades::Buy(coinTarget) == "Upgrade_Sucess")
            any = true, ++bought;
        if (rubyTarget >= 0 && upgrades::Buy(rubyTarget) == "Upgrade_Sucess") any = true, ++bought;
        if (!any) break;
    }
    return bought;
}

}  // namespace

int main(int argc, char** argv) {
    const int shifts = argc > 1 ? std::atoi(argv[1]) : 60;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    engine::Log::SetStderr(false);
    headless::GameOptions o;
    o.locale = "en_US";
    o.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
    o.setup = [](engine::World& w) { game::RegisterGame(w); };
    o.firstScene = "Lobby";
    headless::HeadlessGame g(o);
    g.Boot();
    engine::World::SetCurrent(&g.world());
    g.world().random.Seed(seed);
    g.StepFrames(5);

    std::printf(
        "| shift | quest | takings | served | money after buying | rubies | meat | grill | scraper | break | "
        "kitchen "
        "| "
        "trays | heart | interior | auto | full steak | oil | bought |\n");
    std::printf(
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    int totalMails = 0, quests = 0;
    for (int s = 1; s <= shifts; ++s) {
        const int before = Record().save_Money;
        GameManager::ChangeScene("InGame");
        int served = 0;
        for (int f = 0; f < 60 * 60 * 20; ++f) {
            engine::World::SetCurrent(&g.world());
            InGame* game = InGame::Singleton();
            if (game && game->isEndGame) break;
            // A quest that asks for items used in a shift: the player uses them. For the
            // scraper a piece must burn first, so the cook looks away for a while.
            const auto& q = QuestLink::Singleton();
            const bool itemQuest = !q.bQuest_Clear && q.nQuest_Type >= 400 && q.nQuest_Type <= 498;
            const bool letBurn = itemQuest && q.nQuest_Type == 403 && f >= 600 && f < 600 + 60 * 12;
            if (f % 15 == 0 && !letBurn) zt::ShiftBot::Act();
            if (itemQuest && q.nQuest_Type != 403 && game && f % (60 * 10) == 60 * 5)
                game->OnClickUseItem(q.nQuest_Type == 410 ? 2 : 1);
            if (auto* cs = CustomerSystem::Singleton()) served = cs->satisfiedCount;
            g.StepFrames(1);
        }
        const int takings = Record().save_Money - before;
        GameManager::ChangeScene("Lobby");
        g.StepFrames(5);
        engine::World::SetCurrent(&g.world());
        // A shift and its lobby visit take about two minutes: the mailbox fills meanwhile.
        if (auto* c = g.manualClock()) c->Advance(120);
        int mails = 0;
        for (int slot = 0; slot < mail::kSlots; ++slot)
            if (!mail::Claim(slot, g.world().random).empty()) ++mails;
        totalMails += mails;
        // The quest page's reward button: one cleared quest a visit, as a player taps it.
        auto& quest = QuestLink::Singleton();
        if (quest.bQuest_Clear && quest.Quest_GetReward()) ++quests;
        const int bought = Shop();
        const auto& r = Record();
        std::printf(
            "| %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d |\n",
            s, quest.nQuestLevel, takings, served, r.save_Money, r.save_Ruby, r.meat_Level, r.grill_Level,
            r.scraper_Level, r.breakTime_Level, r.kitchen_Level, r.storage_Level, r.heart_Level,
            r.interior_Level, r.autoGrill_Level, r.fullSteak_Level, r.oil_Level, bought);
        std::fflush(stdout);
    }
    std::printf("\nmails claimed: %d, quest rewards claimed: %d\n", totalMails, quests);
    return 0;
}
