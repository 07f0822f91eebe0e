// The season simulator: plays days of the real headless game for three kinds of player
// and writes what happened, day by day and shift by shift, as CSV.
//
//   zindorra_season [--days N] [--seed S] [--model casual|regular|keen|all]
//                   [--out DIR] [--step SECONDS]
//
// Each model plays its shifts a day in sittings at fixed UTC hours (casual 5 shifts in
// the evening; regular 10 in two sittings; keen 20 in three). A shift is the real
// shift with the test cook (tests/support/ShiftBot.h) at the coarse step (0.25 s by
// default), on a clock that runs with the shift; every lobby visit between shifts
// takes half a minute of clock and does what a player who uses every system does,
// through the same calls the buttons make: the quest reward, the mailbox, the
// achievements, the nine buff boxes, both pass tracks, meat, upgrades and the temple
// (rewards, construction, level-ups, offerings). Between sittings the clock jumps to
// the next one; the temple's timers and the mail run meanwhile.
//
// With --model all (the default) the three models run at once, one process each, and
// one progress line on standard error follows them. Files written to DIR (default
// "season"): <model>_days.csv and <model>_shifts.csv. The same seed plays the same
// season. docs/economy.md's season tables and charts come from this run.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BuildConfig.h"
#include "app/AD_Shop_System.h"
#include "app/GameManager.h"
#include "app/Mail.h"
#include "app/QuestLink.h"
#include "app/TempleLink.h"
#include "app/UIManager.h"
#include "data/Codes.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "game/RegisterGame.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
#include "lobby/Achievements.h"
#include "lobby/Lobby.h"
#include "lobby/ShopPage.h"
#include "lobby/Upgrades.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessGame.h"
#include "profile/Chef_Save_Item.h"
#include "temple/TempleActions.h"
#include "temple/TempleRules.h"
#include "tests/support/ShiftBot.h"

namespace {

constexpr int kUseScraper = Data::QuestCode::Of(Data::QuestCode::UseItem, Data::UpgradeKind::Scraper);
constexpr int kUseFullSteak = Data::QuestCode::Of(Data::QuestCode::UseItem, Data::UpgradeKind::FullSteak);

struct Model {
    const char* name;
    // Sittings: UTC hour and shifts in it.
    std::vector<std::pair<double, int>> sittings;
    int ShiftsADay() const {
        int n = 0;
        for (auto& s : sittings) n += s.second;
        return n;
    }
};

const std::vector<Model>& Models() {
    static const std::vector<Model> m = {
        {"casual", {{19.0, 5}}},
        {"regular", {{12.5, 4}, {19.0, 6}}},
        {"keen", {{8.0, 6}, {13.0, 6}, {19.0, 8}}},
    };
    return m;
}

constexpr int kLobbySeconds = 30;  // one lobby visit between shifts
constexpr int kMeatReserve = 300;  // pieces kept in stock for the next shift
constexpr int kMeatPack = 50;
constexpr int kItemSpare = 30;  // items beyond this many of each go to the temple's altar

Info::Chef_Save_Item& Record() { return Info::Chef_Save_Item::Singleton(); }

// Where the rubies of a day came from (and went).
struct RubyBook {
    long long shift = 0, quest = 0, mail = 0, pass = 0, achieve = 0, temple = 0, offering = 0;
    long long spentUpgrades = 0, spentTemple = 0;
};

struct Season {
    headless::HeadlessGame* game = nullptr;
    engine::ManualClock* clock = nullptr;
    RubyBook rubies;
    int upgradesBought = 0;
    int templeSteps = 0;
    int questsClaimed = 0;

    // Runs `f` and books the change of the ruby count on `into` (gains) or `spent` (losses).
    template <class F>
    void Rubies(long long& into, F&& f) {
        const int before = Record().save_Ruby;
        f();
        const long long d = Record().save_Ruby - before;
        if (d > 0) into += d;
    }

    void Frames(int n) { game->StepFrames(n); }
    void Cur() { engine::World::SetCurrent(&game->world()); }

    // ---------------------------------------------------------------- lobby
    int PackPrice() const {
        const auto* row = Data::NewMeatData::Singleton().GetData(Record().meat_Level);
        return row ? row->meat_BuyPrice * kMeatPack : 0;
    }

    // The meat popup's purchase (BuyMeatPopup::OnClick_BuyMeat), one pack at a time.
    void BuyMeat() {
        auto& r = Record();
        auto& quest = QuestLink::Singleton();
        // A quest that asks for money spent: the money goes into meat, which the next
        // shifts use anyway, until the quest has what it asks for.
        auto wantsSpending = [&] {
            return !quest.shown().bQuest_Clear && quest.shown().nQuest_Type == Data::QuestCode::SpendMoney;
        };
        while ((r.meat_SaveCount < kMeatReserve || wantsSpending()) && r.save_Money >= PackPrice() &&
               PackPrice() > 0) {
            const int price = PackPrice();
            r.save_Money -= price;
            r.meat_SaveCount += kMeatPack;
            if (!quest.shown().bQuest_Clear) quest.Check_Quest_Use_Money(price);
            quest.CountMission(Data::Mission::SpendCoins, price);
            r.Save_Start();
        }
    }

    void ClaimQuests() {
        auto& quest = QuestLink::Singleton();
        for (int k = 0; k < 8 && quest.shown().bQuest_Clear; ++k) {
            const int before = quest.shown().nQuestLevel;
            bool got = false;
            Rubies(rubies.quest, [&] { got = quest.Quest_GetReward(); });
            if (!got || quest.shown().nQuestLevel == before) break;
            ++questsClaimed;
        }
    }

    void ClaimMail() {
        for (int slot = 0; slot < mail::kSlots; ++slot)
            Rubies(rubies.mail, [&] { mail::Claim(slot, game->world().random); });
    }

    void ClaimAchievements() {
        for (int i = 0; i < achievements::kCount; ++i)
            for (int k = 0; k < 4 && achievements::IsReady(i); ++k)
                Rubies(rubies.achieve, [&] { achievements::Take(i); });
    }

    ShopPage* Shop() {
        Lobby* lobby = Lobby::Singleton();
        return lobby ? dynamic_cast<ShopPage*>(lobby->page(Lobby::Shop)) : nullptr;
    }

    // Every buff box that is not running: a tap each (they are free).
    void TapBoxes() {
        ShopPage* page = Shop();
        if (!page) return;
        auto& boxes = AD_Shop_System::Singleton();
        boxes.Check_Buff_Time();
        for (int k = 0; k < ShopPage::kBoxes; ++k)
            if (!boxes.ad_Box_Buff_On[static_cast<size_t>(k)]) page->OnClick_Buff_Box(k);
    }

    // Both pass tracks, every page: each lane that is open, until none is.
    void ClaimPass() {
        ShopPage* page = Shop();
        if (!page) return;
        for (int track = 0; track < 2; ++track) {
            page->OnClick_PassTab(track);
            if (page->pass_Tab != track) continue;
            for (int p = 0; p < ShopPage::kPages; ++p) {
                page->OnClickSubTab(p);
                for (int rounds = 0; rounds < 20; ++rounds) {
                    std::vector<PassItem*> items;
                    page->node()->GetComponentsInChildren<PassItem>(items);
                    bool any = false;
                    for (PassItem* it : items) {
                        if (!it->node()->activeInHierarchy()) continue;
                        for (int lane = 0; lane < 2; ++lane)
                            if (it->open[static_cast<size_t>(lane)]) {
                                Rubies(rubies.pass, [&] { page->OnClickPassLane(*it, lane); });
                                any = true;
                                break;
                            }
                        if (any) break;
                    }
                    if (!any) break;
                }
            }
        }
        page->OnClick_PassTab(0);
    }

    // The quest asks to build or raise the temple: its money goes there first.
    static bool QuestWantsTemple() {
        const auto& q = QuestLink::Singleton();
        return !q.shown().bQuest_Clear && Data::QuestCode::Temple(q.shown().nQuest_Type);
    }
    static bool QuestWantsOffering() {
        const auto& q = QuestLink::Singleton();
        return !q.shown().bQuest_Clear &&
               Data::QuestCode::In(q.shown().nQuest_Type, Data::QuestCode::Offering,
                                   Data::QuestCode::OfferingLast);
    }

    // The coin upgrade the player is saving for, and its price (-1: none).
    static int CoinTarget(int* cost) {
        auto& r = Record();
        int target = -1;
        double best = 0;
        for (int t = 0; t < upgrades::kItemTypes; ++t) {
            const upgrades::Offer o = upgrades::OfferFor(t);
            if (o.atMax || r.kitchen_Level < o.require || o.pay != upgrades::Pay::Money) continue;
            // A plate counts four times a scraper or break time, a meat grade twice.
            const double weight = t == 1 ? 4 : t == 0 ? 2 : 1;
            const double score = o.cost / weight;
            if (target < 0 || score < best) target = t, best = score, *cost = o.cost;
        }
        return target;
    }

    void Upgrades() {
        auto& r = Record();
        for (int guard = 0; guard < 200; ++guard) {
            bool any = false;
            for (int t = 8; t <= 10; ++t) {
                const upgrades::Offer o = upgrades::OfferFor(t);
                if (!o.atMax && o.missionsClear && upgrades::Buy(t) == "Upgrade_Sucess")
                    any = true, ++upgradesBought;
            }
            int cost = 0;
            const int coin = CoinTarget(&cost);
            // Coins also buy the next shift's meat: keep two packs back.
            if (coin >= 0 && r.save_Money - cost >= PackPrice() * 2 &&
                upgrades::Buy(coin) == "Upgrade_Sucess")
                any = true, ++upgradesBought;
            // Rubies: the cheapest ruby upgrade, unless the temple's next ruby unit is
            // what the quest waits for.
            const bool saveRubies = QuestWantsTemple() && !temple::AllBuilt() &&
                                    Data::Temple_Data::Singleton().GetData(temple::NextUnit()) &&
                                    Data::Temple_Data::Singleton().GetData(temple::NextUnit())->unit != 0;
            int ruby = -1, rubyCost = 0;
            for (int t = 4; t <= 7 && !saveRubies; ++t) {
                const upgrades::Offer o = upgrades::OfferFor(t);
                if (o.atMax || r.kitchen_Level < o.require || o.pay != upgrades::Pay::Ruby) continue;
                if (ruby < 0 || o.cost < rubyCost) ruby = t, rubyCost = o.cost;
            }
            if (ruby >= 0) {
                const int before = r.save_Ruby;
                if (upgrades::Buy(ruby) == "Upgrade_Sucess") {
                    any = true, ++upgradesBought;
                    rubies.spentUpgrades += before - r.save_Ruby;
                }
            }
            if (!any) break;
        }
    }

    void Temple() {
        using namespace temple;
        auto& r = Record();
        for (int k = 0; k < 3; ++k) {
            if (k == 2)
                Rubies(rubies.temple, [&] { CollectReward(k); });
            else
                CollectReward(k);
        }
        if (ConstructionReady() && CompleteConstruction() == Outcome::Ok) ++templeSteps;
        const auto& table = Data::Temple_Data::Singleton();
        int coinCost = 0;
        const int coin = CoinTarget(&coinCost);
        if (!AllBuilt() && !ConstructionRunning()) {
            const auto* row = table.GetData(NextUnit());
            if (row) {
                // Build when the quest asks for it, or when the price leaves the coin
                // upgrade the player saves for still affordable.
                const bool ruby = row->unit != 0;
                const long long have = ruby ? r.save_Ruby : r.save_Money;
                const long long keep = ruby ? 0 : (coin >= 0 ? coinCost : 0) + PackPrice() * 2;
                if (QuestWantsTemple() ? have >= row->open_Cost : have - keep >= row->open_Cost) {
                    const int before = r.save_Ruby;
                    if (StartConstruction() == Outcome::Ok) {
                        ++templeSteps;
                        if (ruby) rubies.spentTemple += before - r.save_Ruby;
                    }
                }
            }
        }
        if (AllBuilt()) {
            for (int u = 0; u < kUnitCount; ++u)
                if (LevelUpReady(u) && CollectLevelUp(u) == Outcome::Ok) ++templeSteps;
            // The cheapest level first (rubies counted at 100 coins), while the money
            // above the coin target pays for it.
            for (int tries = 0; tries < kUnitCount; ++tries) {
                int best = -1;
                long long bestCost = 0;
                for (int u = 0; u < kUnitCount; ++u) {
                    if (LevelUpRunning(u)) continue;
                    const auto* row = table.GetData(u);
                    if (!row) continue;
                    const long long cost = 1LL * r.temple_Unit_Level[static_cast<size_t>(u)] * row->up_Cost;
                    const bool ruby = row->unit != 0;
                    const long long keep = QuestWantsTemple() ? 0
                                           : ruby             ? 0
                                                              : (coin >= 0 ? coinCost : 0) + PackPrice() * 2;
                    if ((ruby ? r.save_Ruby : r.save_Money) - keep < cost) continue;
                    const long long worth = ruby ? cost * 100 : cost;
                    if (best < 0 || worth < bestCost) best = u, bestCost = worth;
                }
                if (best < 0) break;
                const int before = r.save_Ruby;
                if (StartLevelUp(best) != Outcome::Ok) break;
                ++templeSteps;
                rubies.spentTemple += std::max(0, before - r.save_Ruby);
            }
        }
        QuestLink::Singleton().Check_Quest_Temple();  // the temple page's refresh
    }

    // The altar once the offering unit stands: what an offering quest asks for, and the
    // spare shift items (for rubies).
    void Offerings() {
        using namespace temple;
        if (NextUnit() <= kOfferingUnit) return;
        auto& r = Record();
        auto offerOnce = [&](Offer o) {
            const OfferRange range = OfferingRange(o, MeatPrice());
            if (range.max < 1) return;
            const int result = game->world().random.Range(range.min, std::min(range.max, INT32_MAX - 1) + 1);
            Rubies(rubies.offering, [&] { BookOffering(o, result); });
        };
        if (QuestWantsOffering()) {
            const int index = QuestLink::Singleton().shown().nQuest_Type % Data::QuestCode::Offering;
            Offer o;
            // 1 money offered, 8 rubies gained, 0 any: money for rubies; 3 rubies
            // offered, 7 money gained: rubies for money; 2, 4..6: that stock.
            o.tab = (index == 3 || index == 7) ? 1 : 0;
            const int box = index == 2 ? 1 : index >= 4 && index <= 6 ? index - 2 : 0;
            for (int k = 0; k < 3; ++k) RaiseBox(o, box);
            if (box != 0) RaiseBox(o, 0);
            offerOnce(o);
        }
        // A quest that asks for rubies spent: the altar takes them (rubies for money),
        // once every ruby upgrade is at its top.
        const auto& q = QuestLink::Singleton();
        if (!q.shown().bQuest_Clear && q.shown().nQuest_Type == Data::QuestCode::SpendRubies) {
            Offer o;
            o.tab = 1;
            const int need = q.shown().nQuest_Goal_Count - q.shown().nCurrent_Quest_Count;
            for (int k = 0; k < 100 && o.ruby < need && RaiseBox(o, 0); ++k) {
            }
            if (o.ruby > 0) offerOnce(o);
        }
        Offer spare;
        spare.tab = 0;
        spare.scraper = std::max(0, r.scraper_Count - kItemSpare) / 10 * 10;
        spare.breakTime = std::max(0, r.breakTime_Count - kItemSpare) / 10 * 10;
        spare.fullSteak = std::max(0, r.fullSteak_Count - kItemSpare) / 10 * 10;
        if (spare.scraper + spare.breakTime + spare.fullSteak > 0) offerOnce(spare);
    }

    void Visit() {
        Cur();
        ClaimQuests();
        ClaimMail();
        ClaimAchievements();
        TapBoxes();
        ClaimPass();
        Temple();
        Offerings();
        ClaimQuests();
        Upgrades();
        BuyMeat();
        ClaimQuests();
        Frames(2);
    }

    // ---------------------------------------------------------------- the shift
    struct ShiftResult {
        double seconds = 0;  // game seconds from the start to the end of the clock
        int takings = 0, rubies = 0, served = 0, spawned = 0, lost = 0;
        double waitingShare = 0;  // share of the running shift with a guest at the counter
        bool hearts = false;      // ended by the hearts
    };

    ShiftResult PlayShift() {
        ShiftResult res;
        const int money0 = Record().save_Money, ruby0 = Record().save_Ruby;
        GameManager::ChangeScene("InGame");
        const float dt = game->frameTime();
        double clockAcc = 0, running = 0, waiting = 0, lastUse = -10;
        const int maxFrames = static_cast<int>(20 * 60 / dt);
        for (int f = 0; f < maxFrames; ++f) {
            Cur();
            InGame* shift = InGame::Singleton();
            if (shift && shift->state.isEndGame) {
                res.hearts = shift->state.hearts.curHp <= 0;
                break;
            }
            const auto& q = QuestLink::Singleton();
            const bool itemQuest = !q.shown().bQuest_Clear &&
                                   Data::QuestCode::In(q.shown().nQuest_Type, Data::QuestCode::UseItem,
                                                       Data::QuestCode::UseItemLast);
            // For a scraper quest a piece must burn first: the cook looks away for 15 s
            // in every 25 s (the auto grill drives some plates meanwhile).
            const double t = f * dt;
            const bool letBurn =
                itemQuest && q.shown().nQuest_Type == kUseScraper && t >= 5 && std::fmod(t - 5, 25.0) < 15;
            if (!letBurn) zt::ShiftBot::Act();
            // ... with the auto grill switched off, which would otherwise save the piece.
            if (letBurn)
                if (auto* rack = PlateSystem::Singleton())
                    for (int i = 0; i < 3; ++i)
                        if (auto* sw = rack->autoToggle(i); sw && sw->isOn()) sw->SetIsOn(false);
            // A break time clears waiting guests and a full steak fills the stores: used when
            // there is a guest to clear or a store to fill, at most once every 5 s.
            if (itemQuest && q.shown().nQuest_Type != kUseScraper && shift && t - lastUse >= 5) {
                auto* cs = CustomerSystem::Singleton();
                if (q.shown().nQuest_Type == kUseFullSteak || (cs && cs->CustomerCount() > 0)) {
                    shift->OnClickUseItem(q.shown().nQuest_Type == kUseFullSteak ? 2 : 1);
                    lastUse = t;
                }
            }
            if (shift && shift->state.isInitialize && !shift->state.isEndGame && world().time.timeScale > 0) {
                running += dt;
                if (auto* cs = CustomerSystem::Singleton()) {
                    if (cs->CustomerCount() > 0) waiting += dt;
                    res.served = cs->satisfiedCount;
                    res.spawned = cs->spawnCount;
                    res.lost = cs->timeOutCount;
                }
            }
            game->StepFrames(1);
            clockAcc += dt;
            if (clockAcc >= 1) {
                const auto whole = static_cast<int64_t>(clockAcc);
                clock->Advance(whole);
                clockAcc -= static_cast<double>(whole);
            }
        }
        res.seconds = running;
        res.waitingShare = running > 0 ? waiting / running : 0;
        res.takings = Record().save_Money - money0;
        res.rubies = Record().save_Ruby - ruby0;
        rubies.shift += std::max(0, res.rubies);
        GameManager::ChangeScene("Lobby");
        Frames(3);
        return res;
    }

    engine::World& world() { return game->world(); }
};

int UnitLevels() {
    int n = 0;
    for (int l : Record().temple_Unit_Level) n += l;
    return n;
}

int RunModel(const Model& model, int days, unsigned seed, const std::string& out, float step) {
    engine::Log::SetStderr(false);
    headless::GameOptions o;
    o.locale = "en_US";
    o.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
    o.setup = [](engine::World& w) { game::RegisterGame(w); };
    o.firstScene = "Title";
    o.seed = seed;
    o.frameTime = step;
    const int64_t day0 = 1798761600;  // 2027-01-01T00:00:00Z
    o.utc = day0 + static_cast<int64_t>(model.sittings.front().first * 3600);
    headless::HeadlessGame g(o);
    g.Boot();
    engine::World::SetCurrent(&g.world());
    if (!GameManager::Singleton().Init()) {
        std::fprintf(stderr, "%s: the game did not start (tables?)\n", model.name);
        return 1;
    }
    GameManager::ChangeScene("Lobby");
    g.StepFrames(5);

    Season s;
    s.game = &g;
    s.clock = g.manualClock();

    std::ofstream days_csv(out + "/" + model.name + "_days.csv");
    std::ofstream shifts_csv(out + "/" + model.name + "_shifts.csv");
    shifts_csv << "model,day,shift,utc,quest,seconds,takings,rubies_gained,served,arrived,lost,waiting_share,"
                  "hearts_end,money,rubies,meat_grade,grill,scraper,break_time,kitchen,trays,heart,interior,"
                  "auto_grill,full_steak,oil,units_built,unit_levels\n";
    days_csv
        << "model,day,shifts,quest,money,rubies,meat_grade,grill,kitchen,trays,heart,interior,auto_grill,"
           "full_steak,oil,units_built,unit_levels,shift_min_s,shift_mean_s,shift_max_s,takings_mean,"
           "served_mean,waiting_share_mean,rubies_shift,rubies_quest,rubies_mail,rubies_pass,"
           "rubies_achieve,rubies_temple,rubies_offering,rubies_spent_upgrades,rubies_spent_temple,"
           "upgrades_bought,temple_steps,longest_quest_wait_shifts\n";

    int shiftNo = 0;
    int lastQuest = QuestLink::Singleton().shown().nQuestLevel, shiftsOnQuest = 0, longestWait = 0;
    for (int day = 1; day <= days; ++day) {
        s.rubies = {};
        s.upgradesBought = 0;
        s.templeSteps = 0;
        double minLen = 1e9, maxLen = 0, sumLen = 0, sumTakings = 0, sumServed = 0, sumWaiting = 0;
        int shiftsToday = 0;
        for (const auto& [hour, count] : model.sittings) {
            // The clock jumps to the sitting (the game is closed meanwhile).
            const int64_t at =
                day0 + static_cast<int64_t>(day - 1) * 86400 + static_cast<int64_t>(hour * 3600);
            if (s.clock->UtcNowSeconds() < at) s.clock->Set(at);
            // The lobby comes back: a fresh visit (the daily reset runs as it starts).
            GameManager::ChangeScene("Lobby");
            g.StepFrames(3);
            s.Visit();
            for (int k = 0; k < count; ++k) {
                const auto r = s.PlayShift();
                ++shiftNo, ++shiftsToday;
                s.clock->Advance(kLobbySeconds);
                s.Visit();
                s.Cur();
                const auto& rec = Record();
                const int quest = QuestLink::Singleton().shown().nQuestLevel;
                if (quest != lastQuest) {
                    lastQuest = quest;
                    shiftsOnQuest = 0;
                } else {
                    longestWait = std::max(longestWait, ++shiftsOnQuest);
                }
                minLen = std::min(minLen, r.seconds), maxLen = std::max(maxLen, r.seconds);
                sumLen += r.seconds, sumTakings += r.takings, sumServed += r.served,
                    sumWaiting += r.waitingShare;
                TempleLink::Singleton().Initialize();
                char line[640];
                std::snprintf(line, sizeof line,
                              "%s,%d,%d,%lld,%d,%.1f,%d,%d,%d,%d,%d,%.3f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,"
                              "%d,%d,%d,%d\n",
                              model.name, day, shiftNo, static_cast<long long>(s.clock->UtcNowSeconds()),
                              quest, r.seconds, r.takings, r.rubies, r.served, r.spawned, r.lost,
                              r.waitingShare, r.hearts ? 1 : 0, rec.save_Money, rec.save_Ruby, rec.meat_Level,
                              rec.grill_Level, rec.scraper_Level, rec.breakTime_Level, rec.kitchen_Level,
                              rec.storage_Level, rec.heart_Level, rec.interior_Level, rec.autoGrill_Level,
                              rec.fullSteak_Level, rec.oil_Level, temple::NextUnit(), UnitLevels());
                shifts_csv << line;
            }
        }
        s.Cur();
        const auto& rec = Record();
        const double n = std::max(1, shiftsToday);
        char line[900];
        std::snprintf(
            line, sizeof line,
            "%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.1f,%.1f,%.1f,%.0f,%.1f,%.3f,%lld,%lld,"
            "%lld,%lld,%lld,%lld,%lld,%lld,%lld,%d,%d,%d\n",
            model.name, day, shiftNo, QuestLink::Singleton().shown().nQuestLevel, rec.save_Money,
            rec.save_Ruby, rec.meat_Level, rec.grill_Level, rec.kitchen_Level, rec.storage_Level,
            rec.heart_Level, rec.interior_Level, rec.autoGrill_Level, rec.fullSteak_Level, rec.oil_Level,
            temple::NextUnit(), UnitLevels(), minLen, sumLen / n, maxLen, sumTakings / n, sumServed / n,
            sumWaiting / n, s.rubies.shift, s.rubies.quest, s.rubies.mail, s.rubies.pass, s.rubies.achieve,
            s.rubies.temple, s.rubies.offering, s.rubies.spentUpgrades, s.rubies.spentTemple,
            s.upgradesBought, s.templeSteps, longestWait);
        days_csv << line;
        days_csv.flush();
        shifts_csv.flush();
    }
    return 0;
}

int CountLines(const std::string& path) {
    std::ifstream f(path);
    int n = 0;
    std::string l;
    while (std::getline(f, l)) ++n;
    return n;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: zindorra_season [--days N] [--seed S] [--model casual|regular|keen|all] [--out DIR] "
                 "[--step SECONDS]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int days = 60;
    unsigned seed = 1;
    std::string which = "all", out = "season";
    float step = 0.25f;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--days" && (v = next()))
            days = std::atoi(v);
        else if (a == "--seed" && (v = next()))
            seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--model" && (v = next()))
            which = v;
        else if (a == "--out" && (v = next()))
            out = v;
        else if (a == "--step" && (v = next()))
            step = std::strtof(v, nullptr);
        else {
            Usage();
            return 2;
        }
    }
    if (days < 1 || step <= 0 || step > headless::kMaxSimStep) {
        std::fprintf(stderr, "zindorra_season: --days must be at least 1 and --step in (0, %.3f]\n",
                     static_cast<double>(headless::kMaxSimStep));
        return 2;
    }
    std::vector<const Model*> run;
    for (const auto& m : Models())
        if (which == "all" || which == m.name) run.push_back(&m);
    if (run.empty()) {
        Usage();
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "zindorra_season: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (const Model* m : run) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) _exit(RunModel(*m, days, seed, out, step));
        children.push_back(pid);
    }
    // One progress line: the day each model has finished.
    std::vector<int> status(children.size(), -1);
    for (;;) {
        bool running = false;
        for (size_t i = 0; i < children.size(); ++i) {
            if (status[i] >= 0) continue;
            int st = 0;
            if (waitpid(children[i], &st, WNOHANG) == children[i])
                status[i] = WIFEXITED(st) ? WEXITSTATUS(st) : 1;
            else
                running = true;
        }
        std::string line;
        static std::string shown;
        for (const Model* m : run) {
            const int done = std::max(0, CountLines(out + "/" + m->name + "_days.csv") - 1);
            line +=
                std::string(m->name) + " day " + std::to_string(done) + "/" + std::to_string(days) + "   ";
        }
        if (line != shown) {
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "\r%s%.0f s ", line.c_str(), secs);
            shown = line;
        }
        if (!running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "\n");
    int rc = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        if (status[i] != 0) rc = 1;
        std::printf("%s: %s/%s_days.csv, %s/%s_shifts.csv%s\n", run[i]->name, out.c_str(), run[i]->name,
                    out.c_str(), run[i]->name, status[i] == 0 ? "" : " (failed)");
    }
    std::printf("%d day(s), seed %u, step %.3f s: %.1f s of wall time\n", days, seed,
                static_cast<double>(step), secs);
    return rc;
}
