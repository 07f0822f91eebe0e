/*
 * Compares the live game with a copy of its figures from the frame before and turns the first
 * mismatch into a named failure in the shared Result. AfterFrame drives the work: CheckShift
 * explains what changed in the running shift, hands back what a settlement should have added, and
 * AfterFrame then holds the stored record to that. Most rules are about differences, so the
 * remembered fields are refreshed only after the checks that read them, and the calls are meant to
 * come once a frame, in order. OnSave works apart from this, on the record text it is given. The
 * small parsers at the top turn screen texts back into numbers, so that what is shown can be
 * compared as well.
 */
#pragma once
// The soak run's invariants: what must hold after every frame of the real game, and
// after every save record the game writes (read back from the disk, not from the
// store's copy in memory). The bot (Bot.h) plays; this only watches and says what broke.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/AD_Shop_System.h"
#include "app/QuestLink.h"
#include "app/UIManager.h"
#include "data/Codes.h"
#include "data/ProgressionTables.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/HpGuage.h"
#include "grill/InGame.h"
#include "grill/NewBuffSystem.h"
#include "grill/PauseMenuPopup.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/SalesEndPopup.h"
#include "grill/ShiftLinks.h"
#include "grill/ShiftMoney.h"
#include "grill/ShiftScreen.h"
#include "grill/UIRewardPool.h"
#include "lobby/QuestTutorial.h"
#include "platform/engine/Log.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/store/DiskReader.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/TimeText.h"
#include "tools/soak/Soak.h"

namespace soak {

using Json = nlohmann::ordered_json;
using Define::MeatState;

constexpr int kRubyGuestCode = Data::GuestBuff::Ruby;

using ShiftMoney::AddClamped;

// Default stream formatting keeps the messages short: 12.5 prints as "12.5", where std::to_string
// would give "12.500000".
inline std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// The whole number a text shows, its separators and units left out ("12,345 coins" is
// 12345); nullopt when it shows no digits.
inline std::optional<long long> Digits(const std::string& text) {
    // Every character that is not a digit is dropped, a minus sign included, so "-5" reads as 5. A
    // caller that cares about the sign has to look for it in the text itself.
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d += c;
    // Eighteen digits always fit in a long long, so std::stoll cannot throw for overflow. A longer
    // run of digits gives nullopt, the same as a text without any.
    if (d.empty() || d.size() > 18) return std::nullopt;
    return std::stoll(d);
}

// "3/7" as two numbers.
inline std::optional<std::pair<long long, long long>> Fraction(const std::string& text) {
    // Splits at the first slash and reads each side through Digits, so "1,200/3,000" gives 1200
    // and 3000. A side without digits, as in "12/", makes the whole result nullopt instead of half
    // a pair.
    auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    auto a = Digits(text.substr(0, slash)), b = Digits(text.substr(slash + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// "5 owned\n+1 free" as two numbers, one a line.
inline std::optional<std::pair<long long, long long>> TwoLines(const std::string& text) {
    // A text on a single line gives nullopt even when it holds digits, and CheckShown counts that
    // as a wrong text.
    auto nl = text.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    auto a = Digits(text.substr(0, nl)), b = Digits(text.substr(nl + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Null when the root, the node or its Text component is absent. Callers test the pointer and skip
// the check, so a missing label is not a failure, while a label that cannot be parsed is.
inline const engine::Text* TextAt(engine::Node* root, const std::string& path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    return n ? n->GetComponent<engine::Text>() : nullptr;
}

// The invariants, checked after every frame (and after every save record written).
class Checker {
public:
    Checker(Result& result, std::string prefsFile) : r_(result), disk_(std::move(prefsFile)) {}

    bool failed() const { return failed_; }
    int shiftsSettled() const { return settled_; }
    // Game time at the latest settlement, written at the end of AfterFrame; 0 until a shift has
    // settled.
    double lastSettleTime = 0;
    // The guest the bot is tapping, so a sale can be checked against who was served.
    Customer* tapped = nullptr;

    // Only the first failure is kept, because later ones may just follow from it. The shift number
    // counts from 1: with two shifts settled, a failure belongs to shift 3. The frame is the last
    // one AfterFrame took up, so a failure raised between frames, by a save or by the bot, carries
    // the number of the frame before it.
    void Fail(const std::string& invariant, const std::string& what) {
        if (failed_) return;
        failed_ = true;
        r_.invariant = invariant;
        r_.error = invariant + ": " + what;
        r_.failShift = settled_ + 1;
        r_.failFrame = frame_;
    }

    // Checks the record in two steps: the text must decode to what memory holds, then the disk
    // must hold that same text. The Writing stage is passed over, as the outcome is not known yet;
    // a refused write still counts as a save and a check before it fails.
    void OnSave(Info::My::SaveStage stage, const std::string& text) {
        if (stage == Info::My::SaveStage::Writing) return;
        ++r_.saves;
        ++r_.checks;
        if (stage == Info::My::SaveStage::Refused)
            return Fail("save-on-disk", "the disk did not take a save record");
        // Decoding goes into a local record, so the live singleton stays as it is and can serve as
        // the other side of the comparison.
        Info::Chef_Save_Item stored;
        if (!stored.FromStoredText(text).parsed)
            return Fail("save-on-disk", "the record written does not decode");
        // Both sides come from ToJsonValue. That matters because ordered_json keeps its keys in
        // insertion order and compares them in that order; a side built another way could differ
        // with equal values.
        auto memory = Info::Chef_Save_Item::Singleton().ToJsonValue();
        auto written = stored.ToJsonValue();
        if (written != memory)
            return Fail("save-on-disk", "the record written differs from the one in memory: written " +
                                            written.dump() + ", memory " + memory.dump());
        std::string error;
        // A read error and an absent key are reported apart, since the first says the file could
        // not be read and the second that the save never reached it.
        auto onDisk = disk_.Text("csi", error);
        if (!error.empty()) return Fail("save-on-disk", error);
        if (!onDisk) return Fail("save-on-disk", "nothing is stored under \"csi\" after a save");
        // The stored text must match character for character. It is decoded only to make the
        // message readable, so a text that does not decode is still reported.
        if (*onDisk != text) {
            Info::Chef_Save_Item back;
            std::string seen =
                back.FromStoredText(*onDisk).parsed ? back.ToJsonValue().dump() : "(does not decode)";
            Fail("save-on-disk", "the disk holds another record than the one just saved: " + seen);
        }
    }

    // The order matters here. CheckShift runs first because a settlement's expected sums come from
    // it; the record is then compared with last frame's values, and only after that are those
    // values and the waiting reward replaced. After a failure nothing more is checked or
    // remembered.
    void AfterFrame(headless::HeadlessGame& game) {
        if (failed_) return;
        frame_ = game.frame();
        auto& save = Info::Chef_Save_Item::Singleton();
        const std::string scene = game.world().sceneName();
        if (scene == "Lobby") tracking_ = true;  // the record is loaded or made by then

        InGame* g = InGame::Singleton();
        bool settledNow = false;
        int expectMoney = 0, expectRuby = 0;
        // Without an initialised shift the flag is cleared, so the next one starts from a fresh
        // baseline and is not compared with figures of the shift before.
        if (g && g->state.isInitialize)
            CheckShift(*g, settledNow, expectMoney, expectRuby);
        else
            shift_ = false;

        // Money and rubies of the record move only by a settlement.
        if (tracking_ && haveSave_) {
            // The plain differences serve the messages and the checks outside a settlement. At a
            // settlement the totals are compared through AddClamped instead, so a sum that it cuts
            // off at its limit still matches.
            int dm = save.save_Money - saveMoney_, dr = save.save_Ruby - saveRuby_;
            if (settledNow) {
                Expect(save.save_Money == AddClamped(saveMoney_, expectMoney), "money",
                       "the settlement added " + std::to_string(dm) + " money, the takings make " +
                           std::to_string(expectMoney));
                Expect(save.save_Ruby == AddClamped(saveRuby_, expectRuby), "rubies",
                       "the settlement added " + std::to_string(dr) + " rubies, the shift's figures make " +
                           std::to_string(expectRuby));
                // g cannot be null here: settledNow is set only inside CheckShift, which is called
                // with *g.
                Expect(save.meat_SaveCount == g->RemainMeatCount(), "raw-stock",
                       "the record keeps " + std::to_string(save.meat_SaveCount) +
                           " raw pieces, the shift had " + std::to_string(g->RemainMeatCount()) + " left");
            } else {
                // Or by the claim of a quest reward that waited (coins or rubies).
                auto claimed = [&](int type, int before) {
                    // The reward type decides which balance may move: 1 is money, 2 is rubies.
                    // With 500 money and a waiting reward of type 1 and count 200, money may
                    // change by 0 or by 200 in the lobby and rubies not at all. The reward is the
                    // one remembered from the frame before, since claiming it may clear it.
                    return rewardType_ == type ? AddClamped(before, rewardCount_) - before : 0;
                };
                const int claimMoney = claimed(1, saveMoney_), claimRuby = claimed(2, saveRuby_);
                Expect(dm == 0 || (dm == claimMoney && scene == "Lobby"), "money",
                       "save_Money changed by " + std::to_string(dm) + " outside a settlement (scene " +
                           scene + ")" + Pays(claimMoney));
                Expect(dr == 0 || (dr == claimRuby && scene == "Lobby"), "rubies",
                       "save_Ruby changed by " + std::to_string(dr) + " outside a settlement (scene " +
                           scene + ")" + Pays(claimRuby));
            }
        }
        // These two checks run in every scene, also before the first lobby frame has switched on
        // the comparison of balances.
        Expect(save.meat_SaveCount >= 0, "raw-stock",
               "the record's raw stock is " + std::to_string(save.meat_SaveCount));
        Expect(save.scraper_Count >= 0 && save.breakTime_Count >= 0 && save.fullSteak_Count >= 0, "items",
               "the record holds a negative item count");
        saveMoney_ = save.save_Money;
        saveRuby_ = save.save_Ruby;
        haveSave_ = true;
        // The reward a cleared quest holds for its claim in the lobby (none during the story).
        rewardType_ = rewardCount_ = 0;
        // Read after the balance checks, so it is ready for the next frame. If the quest table has
        // no row for the current level, the count stays 0 and no change of money or rubies is
        // accepted as a claim.
        if (scene == "Lobby" && lobby::TutorialSystem::Finished() &&
            QuestLink::Singleton().shown().bQuest_Clear) {
            const auto* row = Data::QuestData::Singleton().GetData(save.quest_Current_Level);
            rewardType_ = QuestLink::Singleton().shown().nReward_Item_Type;
            rewardCount_ = row ? row->Reward_Count : 0;
        }
        // Counted last, so a failure found while settling still names the shift being settled. The
        // bot compares this count with its target to decide when to stop.
        if (settledNow) {
            ++settled_;
            lastSettleTime = game.time();
        }
    }

private:
    static std::string Pays(int claim) {
        return claim ? "; the quest reward waiting pays " + std::to_string(claim) : "";
    }
    // Hands the outcome back so that a caller can skip steps that rest on it. The message is built
    // before the call whether the check holds or not, so its expression may only read things that
    // are valid in both cases.
    bool Expect(bool ok, const char* invariant, const std::string& what) {
        ++r_.checks;
        if (!ok) Fail(invariant, what);
        return ok;
    }

    // What one sale must bring: the meat price with the fever factor, times the pieces,
    // times the guest's money factor.
    int SalePrice(const Customer& c, float fever, int price) const {
        // Only a BonusMoney guest brings a factor other than 1. The guest's code is passed on as
        // well, for the calculation itself.
        float factor = c.buffCode == Data::GuestBuff::BonusMoney
                           ? static_cast<float>(NewBuffSystem::BonusMoneyFactor())
                           : 1.f;
        return ShiftMoney::SalePrice({price, fever, c.buffCode, c.buff_orederCount, factor});
    }

    // The first frame of a shift only takes the baseline and returns; later frames are compared
    // with the one before. The three reference results are written only in the frame where the
    // shift goes from running to ended. The guest system and the plate rack may be null, and the
    // parts that need them are then skipped.
    void CheckShift(InGame& g, bool& settledNow, int& expectMoney, int& expectRuby) {
        CustomerSystem* cs = g.state.customerSystem;
        PlateSystem* rack = g.state.plateSystem;
        // A restart within the same scene keeps the InGame object initialised, so it is recognised
        // by the end flag going from set to clear.
        if (!shift_ || (endedPrev_ && !g.state.isEndGame)) {
            // A shift begins (a new scene or "again" on the results).
            Expect(g.state.money == 0, "money",
                   "a new shift starts with takings of " + std::to_string(g.state.money));
            Expect(!cs || cs->spawnCount == 0, "guests", "a new shift starts with guests already counted");
            shift_ = true;
            endedPrev_ = g.state.isEndGame;
            money_ = g.state.money;
            // Every counter is copied as it stands instead of being assumed zero, so the next
            // frame's differences hold only what happened after this point.
            endRuby_ = g.state.EndPopup_Ruby;
            guestRubies_ = 0;
            satisfied_ = cs ? cs->satisfiedCount : 0;
            timeOut_ = cs ? cs->timeOutCount : 0;
            sentAway_ = cs ? cs->sentAwayCount : 0;
            closed_ = cs ? cs->closedCount : 0;
            seated_.clear();
            if (cs)
                for (Customer* c : cs->SpawnList()) seated_.emplace_back(c, c->index);
            fever_ = g.state.feverBonus;
            playTime_ = g.state.play_Time;
            curHp_ = g.state.hearts.curHp;
            remain_ = g.RemainMeatCount();
            laid_ = rack ? rack->useMeatCount : 0;
            bonusMeat_ = cs ? cs->total_BonusMeat : 0;
            RememberPlates(g, rack);
            shiftStart_ = engine::World::Current().time.unscaledTime;
            // The break makes this a count of shifts: one with three boxes running adds 1, not 3.
            for (int k = 0; k < 9; ++k)
                if (AD_Shop_System::Singleton().ad_Box_Buff_On[k]) {
                    ++r_.shiftsWithBoxes;
                    break;
                }
            return;
        }
        if (g.state.feverTimeFlag) ++r_.feverFrames;

        // --- guests: every one leaves once, and one guest a seat -----------------------
        int served = 0, timedOut = 0, thieves = 0;
        bool thievesKnown = true;
        Customer* servedGuest = nullptr;
        if (cs) {
            const auto& list = cs->SpawnList();
            // Ten guests who came could be five served, two out of patience, one sent away, none
            // closed out and two seated. A guest counted under two endings, or under none, breaks
            // the sum.
            int accounted = cs->satisfiedCount + cs->timeOutCount + cs->sentAwayCount + cs->closedCount +
                            cs->CustomerCount();
            Expect(cs->spawnCount == accounted, "guest-leaves-once",
                   std::to_string(cs->spawnCount) + " guests came; served " +
                       std::to_string(cs->satisfiedCount) + ", out of patience " +
                       std::to_string(cs->timeOutCount) + ", sent away " + std::to_string(cs->sentAwayCount) +
                       ", closed out " + std::to_string(cs->closedCount) + ", seated " +
                       std::to_string(cs->CustomerCount()));
            std::array<const Customer*, 4> bySeat{};
            for (const Customer* c : list) {
                // The checks below dereference the guest, so an empty entry ends the loop.
                if (!Expect(c != nullptr, "seats", "an empty entry among the seated guests")) break;
                Expect(std::count(list.begin(), list.end(), c) == 1, "guest-leaves-once",
                       "a guest is seated twice at once");
                // The index is used for a four-element array and for a bit shift, so a guest
                // outside seats 0 to 3 is reported and then skipped.
                if (!Expect(c->index >= 0 && c->index < 4, "seats",
                            "a guest sits at seat " + std::to_string(c->index)))
                    continue;
                // The same guest found twice is let through here, because the count above already
                // reports it as a duplicate and not as two guests on one seat.
                Expect(bySeat[c->index] == nullptr || bySeat[c->index] == c, "seats",
                       "seat " + std::to_string(c->index) + " holds two guests at once");
                bySeat[c->index] = c;
                // Bit i of spawn stands for seat i, so a guest at seat 2 needs the bit with value
                // 4.
                Expect((cs->spawn & (1 << c->index)) != 0, "seats",
                       "seat " + std::to_string(c->index) + " is marked free while a guest sits there");
                Expect(c->isSpawn && c->node()->activeSelf(), "seats", "a seated guest is not shown");
                if (cs->spawnPos[c->index])
                    Expect(c->node()->parent() == cs->spawnPos[c->index], "seats",
                           "a guest of seat " + std::to_string(c->index) + " stands at another seat");
            }
            // A seat marked taken with nobody in it waits for the reward rising from it.
            int marked = 0;
            // With spawn at binary 1011 three seats are marked; if two guests are seated, one seat
            // is waiting and at least one reward must be in flight. Without a reward pool the
            // number in flight is 0, so no seat may wait.
            for (int i = 0; i < 4; ++i) marked += (cs->spawn >> i) & 1;
            int waiting = marked - cs->CustomerCount();
            int rising = UIRewardPool::Find() ? UIRewardPool::Find()->flying() : 0;
            Expect(waiting <= rising, "seats",
                   std::to_string(waiting) + " empty seats are marked taken with " + std::to_string(rising) +
                       " rewards in the air");
            // The counters run for the whole shift; subtracting last frame's values leaves this
            // frame's events, which are then added to the run's totals.
            served = cs->satisfiedCount - satisfied_;
            timedOut = cs->timeOutCount - timeOut_;
            r_.served += served;
            r_.timedOut += timedOut;
            // Who left this frame: the bot's tapped guest, or the only one gone. A guest
            // object leaving is taken again at once when the next guest is of its kind:
            // it then sits at another seat (its old seat stays taken until the reward
            // lands), so a seat change is a leaving and a coming.
            auto wasAt = [&](const Customer* c) {
                // Gives -1 for a guest who was not seated after the last frame. That never equals
                // a valid seat, so such a guest counts as newly come below.
                for (const auto& [who, seat] : seated_)
                    if (who == c) return seat;
                return -1;
            };
            // A guest seen at seat 0 last frame and at seat 2 now is put in this list and also
            // counted as a new arrival in the next loop.
            std::vector<Customer*> gone;
            for (const auto& [c, seat] : seated_)
                if (std::find(list.begin(), list.end(), c) == list.end() || c->index != seat)
                    gone.push_back(c);
            for (Customer* c : list)
                if (wasAt(c) != c->index) {
                    ++r_.guests;
                    if (c->buffCode != 0) ++r_.specialGuests;
                }
            r_.sentAway += cs->sentAwayCount - sentAway_;
            // The bot's tapped guest is taken first, if that guest is among those gone. Otherwise
            // a lone leaver is taken, but only when nobody ran out of patience in the same frame.
            // If neither fits, servedGuest stays null and the money checks further down fall back
            // to weaker ones.
            if (served == 1) {
                if (tapped && std::find(gone.begin(), gone.end(), tapped) != gone.end())
                    servedGuest = tapped;
                else if (gone.size() == 1 && cs->timeOutCount == timeOut_)
                    servedGuest = gone.front();
                // Used for the failure message only; it accepts null because there may be no guest
                // gone.
                auto who = [&](const Customer* c) {
                    if (!c) return std::string("nobody");
                    bool seated = std::find(list.begin(), list.end(), c) != list.end();
                    return "type " + std::to_string(c->type) + " at seat " + std::to_string(c->index) +
                           (seated ? " (seated)" : "") + (c->isSpawn ? " (waiting)" : "");
                };
                Expect(tapped == nullptr || servedGuest == tapped, "money",
                       "a guest was served while the bot tapped another one: tapped " + who(tapped) +
                           ", gone " + std::to_string(gone.size()) + ", first gone " +
                           who(gone.empty() ? nullptr : gone.front()));
            }
            Expect(served <= 1, "money", std::to_string(served) + " guests were served in one frame");
            // Thieves who ran out of patience this frame (when nobody else left otherwise).
            int others = cs->sentAwayCount - sentAway_ + cs->closedCount - closed_;
            // A thief who was sent away or closed out looks the same in the list of those gone as
            // one who ran out of patience. The count is therefore trusted only when nobody left in
            // those ways and a sale, if there was one, is tied to a guest.
            thievesKnown = others == 0 && (served == 0 || servedGuest);
            // A thief who was served is left out: only one who leaves unserved takes stock.
            for (Customer* c : gone)
                if (c != servedGuest && c->buffCode == Data::GuestBuff::Thief) ++thieves;
            // The old values are replaced only now, after the differences above have been taken
            // from them.
            closed_ = cs->closedCount;
            seated_.clear();
            for (Customer* c : list) seated_.emplace_back(c, c->index);
            satisfied_ = cs->satisfiedCount;
            timeOut_ = cs->timeOutCount;
            sentAway_ = cs->sentAwayCount;
        }

        // --- raw stock: pieces laid leave it, bonus meat joins it, a thief takes up to ten ---
        if (rack && cs && !g.state.isEndGame) {
            // Pieces laid and bonus meat are applied first, the thieves last. From 100 pieces, 2
            // laid and 5 bonus make 103, and one thief leaves 93; a thief who finds 7 takes them
            // all and leaves 0, never a negative stock.
            int laid = rack->useMeatCount - laid_, bonus = cs->total_BonusMeat - bonusMeat_;
            int expect = remain_ - laid + bonus;
            for (int t = 0; t < thieves; ++t)
                expect = expect > NewBuffSystem::kThiefTake ? expect - NewBuffSystem::kThiefTake : 0;
            if (thievesKnown)
                Expect(g.RemainMeatCount() == expect, "raw-stock",
                       "raw stock went from " + std::to_string(remain_) + " to " +
                           std::to_string(g.RemainMeatCount()) + " with " + std::to_string(laid) + " laid, " +
                           std::to_string(bonus) + " bonus pieces and " + std::to_string(thieves) +
                           " thieves gone");
        }
        // Refreshed even when the stock could not be checked, so one unclear frame does not throw
        // off the next.
        remain_ = g.RemainMeatCount();
        laid_ = rack ? rack->useMeatCount : 0;
        bonusMeat_ = cs ? cs->total_BonusMeat : 0;

        // --- money and rubies of the shift -----------------------------------------------
        int sale = 0;
        // True when nobody was served or when the served guest is known. The exact sums for money,
        // rubies and stores rest on this.
        bool saleKnown = served == 0 || servedGuest != nullptr;
        // The fever factor is the one remembered after the last frame, as the bonus may already
        // have changed again by the end of this one.
        if (servedGuest) sale = SalePrice(*servedGuest, fever_, g.state.currentMeatPrice);
        // Summed over the whole shift, because the settlement takes the guests' rubies as one
        // figure.
        if (servedGuest && servedGuest->buffCode == kRubyGuestCode) guestRubies_ += NewBuffSystem::kGuestRuby;
        // True for one frame per shift: the end flag is set now and was clear a frame ago. Settle
        // works out the expected totals from the remembered takings, the guests' rubies and the
        // bonuses.
        if (!endedPrev_ && g.state.isEndGame) {
            // The settlement, from the shift's own figures.
            const auto& temple = TempleLink::Singleton();
            int takings = saleKnown ? AddClamped(money_, sale) : g.state.money;
            const auto settled =
                ShiftMoney::Settle({takings, guestRubies_, temple.total_Coin_Bonus, temple.total_Ruby_Bonus,
                                    std::max(0, AD_Shop_System::Singleton().RunningValue(8))});
            // These go back to AfterFrame, which checks that the stored record grew by the same
            // amounts.
            expectMoney = settled.money;
            expectRuby = settled.rubies;
            if (saleKnown)
                Expect(g.state.money == expectMoney, "money",
                       "the shift's takings with the bonus are " + std::to_string(g.state.money) +
                           ", its sales make " + std::to_string(expectMoney));
            Expect(g.state.EndPopup_Ruby == expectRuby, "rubies",
                   "the results show " + std::to_string(g.state.EndPopup_Ruby) +
                       " rubies, the shift's figures make " + std::to_string(expectRuby));
            settledNow = true;
            r_.longestShift =
                std::max(r_.longestShift, engine::World::Current().time.unscaledTime - shiftStart_);
        } else if (!g.state.isEndGame) {
            // With 300 taken so far and a sale of 40, the takings must now be exactly 340. When
            // the guest behind a sale is not known, the check is only that the takings did not
            // fall.
            if (saleKnown)
                Expect(
                    g.state.money == AddClamped(money_, sale), "money",
                    "takings went from " + std::to_string(money_) + " to " + std::to_string(g.state.money) +
                        (served ? " on a sale of " + std::to_string(sale) : std::string(" without a sale")));
            else
                Expect(
                    g.state.money >= money_, "money",
                    "takings fell from " + std::to_string(money_) + " to " + std::to_string(g.state.money));
            // In a running shift rubies move only when a ruby guest is served; any other frame
            // must leave them as they were.
            int rubyStep =
                servedGuest && servedGuest->buffCode == kRubyGuestCode ? NewBuffSystem::kGuestRuby : 0;
            if (saleKnown)
                Expect(g.state.EndPopup_Ruby - endRuby_ == rubyStep, "rubies",
                       "the shift's rubies moved by " + std::to_string(g.state.EndPopup_Ruby - endRuby_) +
                           " in a frame");
        } else {
            // Once settled, the figures are frozen until a new shift begins, so a second payout
            // would show up here.
            Expect(g.state.money == money_, "money", "takings changed after the shift was settled");
            Expect(g.state.EndPopup_Ruby == endRuby_, "rubies", "rubies changed after the shift was settled");
        }
        // --- a paused frame holds the grill: no clock, no hearts ----------------------------
        auto& hp = g.state.hearts;
        // Compared exactly, without a tolerance: in a frame with no time step these values should
        // not be recalculated at all.
        if (engine::World::Current().time.deltaTime == 0 && !settledNow) {
            Expect(g.state.play_Time == playTime_, "pause",
                   "the play clock moved from " + Num(playTime_) + " to " + Num(g.state.play_Time) +
                       " in a paused frame");
            Expect(hp.curHp == curHp_, "pause",
                   "hearts moved from " + Num(curHp_) + " to " + Num(hp.curHp) + " in a paused frame");
        }
        // Without a guest leaving, hearts only fall by the heart timer's tick.
        if (served == 0 && timedOut == 0 && !settledNow && hp.curHp != curHp_)
            Expect(std::fabs(curHp_ - hp.curHp - hp.minusHp_perTime) < 1e-3f, "hearts",
                   "hearts went from " + Num(curHp_) + " to " + Num(hp.curHp) +
                       " with no guest leaving (a tick takes " + Num(hp.minusHp_perTime) + ")");
        // Both checks above need last frame's clock and hearts, so these are replaced only here.
        playTime_ = g.state.play_Time;
        curHp_ = hp.curHp;

        // The shift's own items are the record's: every use and gift is saved at once.
        auto& save = Info::Chef_Save_Item::Singleton();
        // The record is compared with the counts named now_, not with the up_ ones, which belong
        // to the shift alone.
        Expect(save.scraper_Count == g.state.now_Scraper_Count &&
                   save.breakTime_Count == g.state.now_BreakTime_Count &&
                   save.fullSteak_Count == g.state.now_FullSteak_Count,
               "items",
               "the record keeps items " + std::to_string(save.scraper_Count) + "/" +
                   std::to_string(save.breakTime_Count) + "/" + std::to_string(save.fullSteak_Count) +
                   ", the shift has " + std::to_string(g.state.now_Scraper_Count) + "/" +
                   std::to_string(g.state.now_BreakTime_Count) + "/" +
                   std::to_string(g.state.now_FullSteak_Count));

        // The results screen may open some frames later, so the figures are kept from the moment
        // of settlement. The takings are those before the bonus, since money_ still holds last
        // frame's value here; -1 marks a sale that could not be traced, and CheckResults then
        // skips that figure.
        if (settledNow) {
            results_ = {saleKnown ? AddClamped(money_, sale) : -1,
                        g.state.EndPopup_Ruby,
                        cs ? cs->spawnCount : 0,
                        cs ? cs->satisfiedCount : 0,
                        cs ? cs->total_BonusMeat : 0,
                        rack ? rack->useMeatCount : 0};
            resultsChecked_ = false;
        }
        // Must stay below the settlement and the results snapshot, which both read last frame's
        // takings.
        money_ = g.state.money;
        endRuby_ = g.state.EndPopup_Ruby;
        endedPrev_ = g.state.isEndGame;
        fever_ = g.state.feverBonus;

        // --- what the screen shows is what the shift holds ------------------------------------
        if (!g.state.isEndGame)
            CheckShown(g, rack);
        else if (const auto* t = TextAt(g.node(), "SafeArea/top/clock/playTime"))
            Expect(t->text.find('-') == std::string::npos, "shown",
                   "the shift ends with its clock reading \"" + t->text + "\"");
        // Tried again each frame after the end until the screen is shown, then done once.
        if (g.state.isEndGame && !resultsChecked_) CheckResults();

        // --- plates: every piece moves one step of the cooking, and a piece taken off
        // lands in a store -----------------------------------------------------------------
        if (rack && !g.state.isEndGame) CheckPlates(g, *rack, servedGuest, saleKnown);
        // Must follow CheckPlates, which compares the rack with the plates and stores saved here a
        // frame ago.
        RememberPlates(g, rack);

        // --- stores, stock and items ----------------------------------------------------------
        if (rack) {
            // The limit is asked for each frame instead of being remembered at the start of the
            // shift.
            int cap = ShiftContext::GetFinalStorageMax();
            for (int i = 0; i < 3; ++i)
                Expect(rack->trays[i] >= 0 && rack->trays[i] <= cap, "stores",
                       std::string(i == 0   ? "rare"
                                   : i == 1 ? "medium"
                                            : "well-done") +
                           " store holds " + std::to_string(rack->trays[i]) + " of at most " +
                           std::to_string(cap));
        }
        Expect(g.RemainMeatCount() >= 0, "raw-stock", "raw stock is " + std::to_string(g.RemainMeatCount()));
        Expect(g.state.now_Scraper_Count >= 0 && g.state.now_BreakTime_Count >= 0 &&
                   g.state.now_FullSteak_Count >= 0 && g.state.up_Scraper_Count >= 0 &&
                   g.state.up_BreakTime_Count >= 0 && g.state.up_FullSteak_Count >= 0,
               "items", "an item count of the shift is negative");

        // --- hearts: never shown above the maximum -----------------------------------------
        Expect(hp.curHp <= hp.maxHp + 1e-3f, "hearts",
               "hearts " + Num(hp.curHp) + " above the maximum " + Num(hp.maxHp));
        // The heart view and its parts may be missing; the checks on them are then skipped, while
        // those on the values themselves still run.
        const engine::Slider* bar = hp.view ? hp.view->slider : nullptr;
        const engine::Text* number = hp.view ? hp.view->heartText : nullptr;
        if (bar)
            Expect(bar->value() <= bar->maxValue + 1e-3f, "hearts",
                   "the heart bar shows " + Num(bar->value()) + " of " + Num(bar->maxValue));
        if (number && !number->text.empty()) {
            std::string t = number->text;
            // Commas are removed so that strtod can read the number to its end: "1,250.5" becomes
            // 1250.5. Anything left after the number is reported as an unreadable text.
            std::erase(t, ',');
            char* end = nullptr;
            double shown = std::strtod(t.c_str(), &end);
            Expect(end && *end == '\0', "hearts", "the heart text reads \"" + number->text + "\"");
            // The margin of 0.05 leaves room for a text rounded to one decimal: a maximum of 99.96
            // may be shown as 100.0.
            Expect(shown <= hp.maxHp + 0.05, "hearts",
                   "the heart text shows " + number->text + " above the maximum " + Num(hp.maxHp));
        }
    }

    // A missing or hidden plate is stored as None and not left out, so each position in plates_
    // still matches the same position on the rack.
    void RememberPlates(const InGame& g, const PlateSystem* rack) {
        plates_.clear();
        if (rack)
            for (const PlateItem* p : rack->plateItemList)
                plates_.push_back(p && p->node()->activeSelf() ? p->state : MeatState::None);
        stores_ = rack ? rack->trays : std::array<int, 3>{};
        // Owned and free items are added together, so a use shows as a drop of one whichever of
        // the two it was taken from.
        scrapers_ = g.state.now_Scraper_Count + g.state.up_Scraper_Count;
        fullSteaks_ = g.state.now_FullSteak_Count + g.state.up_FullSteak_Count;
    }

    // The three states in which a piece can be served. Raw and OverCooked are not among them.
    static bool Cooked(MeatState s) {
        return s == MeatState::Rare || s == MeatState::Medium || s == MeatState::WellDone;
    }

    void CheckPlates(const InGame& g, const PlateSystem& rack, const Customer* servedGuest, bool saleKnown) {
        // If the number of plates changed, positions no longer match up and this frame is skipped;
        // RememberPlates then takes the new rack as the baseline.
        if (plates_.size() != rack.plateItemList.size()) return;
        int stored = 0, scraped = 0;
        for (size_t i = 0; i < plates_.size(); ++i) {
            const PlateItem* p = rack.plateItemList[i];
            // Uses the same rule as RememberPlates, so a plate that is merely hidden in both
            // frames does not look like a change.
            const MeatState was = plates_[i], now = p && p->node()->activeSelf() ? p->state : MeatState::None;
            if (was == now) continue;
            // One frame may hold two steps: a piece that browns is stored at once by
            // an auto plate whose target it is, and a turn can be followed by that store.
            bool ok = (was == MeatState::None && now == MeatState::Raw) ||
                      (was == MeatState::Raw && (now == MeatState::Rare || now == MeatState::None)) ||
                      (was == MeatState::Rare && now == MeatState::Medium) ||
                      (was == MeatState::Medium && now == MeatState::WellDone) ||
                      (Cooked(was) && (now == MeatState::OverCooked || now == MeatState::None)) ||
                      (was == MeatState::OverCooked && now == MeatState::None);
            // Raw to Rare passes, while Raw to Medium or None to Rare skips a step and fails.
            Expect(ok, "plates",
                   "plate " + std::to_string(i) + " went from " + Define::MeatStateName(was) + " to " +
                       Define::MeatStateName(now) + " in one frame");
            // A burnt piece that disappears was scraped off; any other went to a store. That
            // includes a raw one, which browned and was stored within the same frame.
            if (now == MeatState::None) (was == MeatState::OverCooked ? scraped : stored) += 1;
        }
        const int scrapers = g.state.now_Scraper_Count + g.state.up_Scraper_Count;
        const int fullSteaks = g.state.now_FullSteak_Count + g.state.up_FullSteak_Count;
        const bool gift = servedGuest && servedGuest->buffCode == Data::GuestBuff::Gift;
        // One burnt plate cleaned must take the total from, say, 3 scrapers to 2. A served Gift
        // guest is left out, because a gift in the same frame could hide the use.
        if (!gift)
            Expect(scrapers_ - scrapers == scraped, "plates",
                   std::to_string(scraped) + " burnt plates were cleaned and " +
                       std::to_string(scrapers_ - scrapers) + " scrapers used");
        // A full steak fills the stores; otherwise pieces come only from plates and leave only to guests.
        if (fullSteaks < fullSteaks_ || gift || !saleKnown) return;
        // The stores are compared by their sum, not one by one: with 2 pieces taken off and 3
        // served, the three together must change by -1.
        int sold = servedGuest ? servedGuest->buff_orederCount : 0;
        int delta = 0;
        for (int k = 0; k < 3; ++k) delta += rack.trays[k] - stores_[k];
        Expect(delta == stored - sold, "stores",
               std::to_string(stored) + " pieces were taken off and " + std::to_string(sold) +
                   " served, but the stores changed by " + std::to_string(delta));
    }

    // Compares labels with the shift's state while it is running. The state has been checked
    // before this, so a failure here points at a label that was not updated or is formatted in
    // another way.
    void CheckShown(InGame& g, PlateSystem* rack) {
        engine::Node* root = g.node();
        for (const char* clock :
             {"SafeArea/top/clock/playTime", "SafeArea/top/clock/stopwatch/stopwatchText"})
            if (const auto* t = TextAt(root, clock))
                Expect(t->text.find('-') == std::string::npos, "shown",
                       "the shift clock reads \"" + t->text + "\"");
        // A text without digits becomes -1, which no valid amount equals, so an empty label fails
        // instead of passing as 0.
        if (const auto* t = TextAt(root, "SafeArea/top/money/moneyText"))
            Expect(
                Digits(t->text).value_or(-1) == g.state.money, "shown",
                "the money reads \"" + t->text + "\" while the takings are " + std::to_string(g.state.money));
        if (const auto* t = TextAt(root, "SafeArea/bottom/stock/meatCount"))
            Expect(
                Digits(t->text).value_or(-1) == g.RemainMeatCount(), "shown",
                "the raw stock reads \"" + t->text + "\" while it is " + std::to_string(g.RemainMeatCount()));
        // The order follows the index of trays: 0 rare, 1 medium, 2 well-done.
        static const char* const kStores[] = {"rare", "medium", "wellDone"};
        if (rack)
            for (int i = 0; i < 3; ++i)
                if (const auto* t =
                        TextAt(root, std::string("SafeArea/stores/") + kStores[i] + "/countText")) {
                    auto f = Fraction(t->text);
                    Expect(f && f->first == rack->trays[i] && f->second == ShiftContext::GetFinalStorageMax(),
                           "shown",
                           std::string("the ") + kStores[i] + " store reads \"" + t->text +
                               "\" while it holds " + std::to_string(rack->trays[i]) + " of " +
                               std::to_string(ShiftContext::GetFinalStorageMax()));
                }
        // This list and the two arrays after it share one index, so their order has to stay the
        // same: scraper, break time, full steak.
        static const char* const kItems[] = {"scraper", "breakTime", "fullSteak"};
        const int owned[] = {g.state.now_Scraper_Count, g.state.now_BreakTime_Count,
                             g.state.now_FullSteak_Count};
        const int up[] = {g.state.up_Scraper_Count, g.state.up_BreakTime_Count, g.state.up_FullSteak_Count};
        for (int i = 0; i < 3; ++i)
            if (const auto* t = TextAt(root, std::string("SafeArea/bottom/") + kItems[i] + "/count")) {
                auto f = TwoLines(t->text);
                Expect(f && f->first == owned[i] && f->second == up[i], "shown",
                       std::string("the ") + kItems[i] + " count reads \"" + t->text +
                           "\" while the shift has " + std::to_string(owned[i]) + " owned and " +
                           std::to_string(up[i]) + " free");
            }
    }

    // The results screen, once it shows: the shift's own figures.
    void CheckResults() {
        // Leaves resultsChecked_ false while the screen is absent or hidden, so the check is tried
        // again next frame.
        auto* popup = UIManager::Singleton().FindUI<SalesEndPopup>();
        if (!popup || !popup->shown()) return;
        resultsChecked_ = true;
        // All six values are plain ints, so the names must keep the order in which CheckShift
        // fills results_; a swap would still compile and compare the wrong figures.
        const auto& [takings, ruby, came, served, bonusMeat, laid] = results_;
        if (takings >= 0)
            Expect(popup->revenueGold == takings, "results",
                   "the results show takings of " + std::to_string(popup->revenueGold) + ", the shift took " +
                       std::to_string(takings));
        // Guests not served count as angry however they left: with 12 come and 9 served, the
        // screen must say 3.
        Expect(popup->ruby == ruby && popup->spawnCount == came && popup->safeCount == served &&
                   popup->bonus_Meat == bonusMeat && popup->useMeat == laid &&
                   popup->angryCount == came - served,
               "results",
               "the results show rubies " + std::to_string(popup->ruby) + ", guests " +
                   std::to_string(popup->spawnCount) + ", served " + std::to_string(popup->safeCount) +
                   ", bonus meat " + std::to_string(popup->bonus_Meat) + ", pieces " +
                   std::to_string(popup->useMeat) + "; the shift had " + std::to_string(ruby) + ", " +
                   std::to_string(came) + ", " + std::to_string(served) + ", " + std::to_string(bonusMeat) +
                   ", " + std::to_string(laid));
        // The popup's own figures were compared with the shift above; this step checks that the
        // labels print them. Labels that are not set are skipped.
        const std::pair<const engine::Text*, int> shown[] = {
            {popup->revenueGold_Text, popup->revenueGold}, {popup->ruby_Text, popup->ruby},
            {popup->spawnCount_Text, popup->spawnCount},   {popup->safeCount_Text, popup->safeCount},
            {popup->angryCount_Text, popup->angryCount},   {popup->useMeat_Text, popup->useMeat},
            {popup->bonus_Meat_Text, popup->bonus_Meat}};
        for (const auto& [text, value] : shown)
            if (text)
                Expect(Digits(text->text) == std::optional<long long>(value), "results",
                       "a results line reads \"" + text->text + "\" for " + std::to_string(value));
    }

    // Shared with the bot and owned by neither; it has to outlive this object.
    Result& r_;
    store::DiskReader disk_;
    bool failed_ = false;
    long long frame_ = 0;
    int settled_ = 0;
    // Both must be true before balances are compared: tracking_ from the first lobby frame on,
    // haveSave_ once a frame has stored the values to compare with.
    bool tracking_ = false, haveSave_ = false;
    int saveMoney_ = 0, saveRuby_ = 0;
    // The shift as seen after the last frame.
    bool shift_ = false, endedPrev_ = false;
    // Copies of the shift's counters after the last frame, except guestRubies_, which is a running
    // sum kept here.
    int money_ = 0, endRuby_ = 0, guestRubies_ = 0, satisfied_ = 0, timeOut_ = 0, sentAway_ = 0, closed_ = 0;
    double shiftStart_ = 0;
    int rewardType_ = 0, rewardCount_ = 0;
    float playTime_ = 0, curHp_ = 0;
    int remain_ = 0, laid_ = 0, bonusMeat_ = 0;
    std::tuple<int, int, int, int, int, int> results_{};
    // Starts true so that nothing is compared before a settlement has filled results_.
    bool resultsChecked_ = true;
    float fever_ = 1;
    std::vector<std::pair<Customer*, int>> seated_;  // guest and seat after the last frame
    std::vector<MeatState> plates_;                  // each plate's piece after the last frame
    std::array<int, 3> stores_{};
    int scrapers_ = 0, fullSteaks_ = 0;
};

}  // namespace soak
