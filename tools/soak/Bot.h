#pragma once
// The soak run's player: decides the next action from what the game shows and sends
// it as a driver line, so every run can be replayed through `zindorra --driver`. The
// checker (Checker.h) watches what the actions do.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "game/PlayerWalk.h"
#include "tools/soak/Checker.h"

namespace soak {

// Sends the lines and decides what to do next from what the game shows.
class Bot {
public:
    Bot(headless::HeadlessGame& game, headless::Driver& driver, Checker& checker, Result& result,
        uint64_t seed, std::vector<std::string>& lines)
        : game_(game),
          driver_(driver),
          check_(checker),
          r_(result),
          rng_(seed ^ 0x9e3779b97f4a7c15ULL),
          lines_(lines) {}

    // Sends one line that changes the game; it is kept for the replay file.
    Json Send(const Json& cmd) {
        std::string line = cmd.dump();
        lines_.push_back(line);
        ++r_.commands;
        Json a = driver_.Handle(line);
        if (!a.value("ok", false))
            check_.Fail("driver", "the driver refused " + line + ": " + a.value("error", std::string("?")));
        return a;
    }
    void Step(int frames) { Send({{"cmd", "step"}, {"frames", frames}}); }
    void TapPath(const std::string& path) { Send({{"cmd", "tap"}, {"path", path}}); }
    void TapAt(engine::Vec2 p) {
        Send({{"cmd", "tap"},
              {"at", {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}}});
    }

    // One decision and what follows it.
    void Act() {
        const std::string scene = game_.world().sceneName();
        if (scene == "InGame") return InShift();
        if (UIBase* top = TopPopup()) return OnPopup(*top);
        if (scene == "Intro") return Step(Range(10, 40));
        if (scene == "Title") return OnTitle();
        if (scene == "Lobby") return OnLobby();
        // Somewhere the bot does not know: the back key, as a lost player would.
        Send({{"cmd", "back"}});
        Step(Range(5, 20));
    }

private:
    int Range(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return static_cast<double>(rng_() % 1000000) < p * 1000000; }
    template <class T>
    T* Pick(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[rng_() % v.size()];
    }

    static UIBase* TopPopup() {
        auto& stack = UIManager::Singleton().uiStack;
        if (stack.empty() || stack.back().empty()) return nullptr;
        return UIManager::Singleton().FindUI(stack.back().back().UIType);
    }

    // A shown button under `root` named `name`.
    engine::Node* Shown(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        engine::Node* n = root->FindDeep(name);
        return n && n->activeInHierarchy() ? n : nullptr;
    }

    void OnPopup(UIBase& popup) {
        engine::Node* root = popup.node();
        const std::string type = popup.node()->name();
        if (type == "ReadyOrEnd") {
            if (Chance(0.03)) Send({{"cmd", "back"}});
            return Step(Range(5, 25));
        }
        if (type == "PauseMenuPopup") {
            Step(Range(1, 30));
            int k = Range(0, 99);
            if (k < 65)
                TapPath(root->Path() + "/board/resume_Button");
            else if (k < 90) {
                TapPath(root->Path() + "/board/stopSales_Button");  // it asks first
                TapPath(root->Path() + (k < 85 ? "/board/confirm/yes_Button" : "/board/confirm/no_Button"));
            } else
                Send({{"cmd", "back"}});
            return Step(Range(1, 8));
        }
        if (type == "SalesEndPopup") {
            if (check_.shiftsSettled() >= target) {
                done = true;
                return;
            }
            Step(Range(1, 40));
            int k = Range(0, 99);
            NewShift();
            if (k < 55)
                TapPath(root->Path() + "/board/restart_Button");
            else if (k < 95)
                TapPath(root->Path() + "/board/lobby_Button");
            else
                Send({{"cmd", "back"}});
            return Step(Range(1, 8));
        }
        // The exit question and anything else: keep playing.
        if (engine::Node* cancel = Shown(root, "cancel_Button"))
            TapPath(cancel->Path());
        else
            Send({{"cmd", "back"}});
        Step(Range(2, 10));
    }

    void OnTitle() {
        engine::Node* check = game_.Find("Canvas/term/board/checkAll");
        if (check && check->activeInHierarchy()) {
            TapPath("Canvas/term/board/checkAll");
            return Step(Range(30, 70));
        }
        engine::Node* start = game_.Find("Canvas/start_Button");
        if (start && start->activeInHierarchy()) {
            if (Chance(0.05))
                Send({{"cmd", "back"}});
            else
                TapPath("Canvas/start_Button");
        }
        Step(Range(10, 40));
    }

    void OnLobby() {
        if (check_.shiftsSettled() >= target) {
            done = true;
            return;
        }
        // What holds back the start, as a player gets past it: the story (skipped, its
        // last words tapped) and, mostly, a cleared quest's reward.
        if (!lobby::TutorialSystem::Finished()) {
            TapPath(game::walk::kStorySkip);
            TapPath(game::walk::kStory);
            return Step(Range(5, 30));
        }
        if (QuestLink::Singleton().shown().bQuest_Clear && Chance(0.8)) {
            if (Info::My::Singleton().lobby_Tab_Number != 2) {
                TapPath(game::walk::kQuestTab);
                Step(60);
            }
            if (Send({{"cmd", "tap"}, {"path", game::walk::kQuestReward}}).value("hit", false))
                ++r_.questRewards;
            return Step(Range(5, 30));
        }
        auto& save = Info::Chef_Save_Item::Singleton();
        // The lobby has no meat shop yet: the stock is topped up through the driver.
        if (save.meat_SaveCount < 60)
            Send({{"cmd", "save.set"}, {"field", "meat_SaveCount"}, {"value", 600}});
        int k = Range(0, 99);
        if (k < 6)
            Send({{"cmd", "back"}});
        else if (k < 12)
            ClockJump();
        else if (k < 45)
            Upgrade();
        else if (k < 52)
            BuffBoxes();
        else if (k < 56)
            TempleUnits();
        else if (k < 59)
            LongShifts();
        else
            TapPath("Canvas/start_Button");
        Step(Range(5, 30));
    }

    // The lobby cannot upgrade yet: the bot sets a level or a bonus through the
    // driver now and then, so shifts are played with more plates, bigger stores,
    // the auto grill, longer clocks and the guests of later quests.
    void Upgrade() {
        struct Field {
            const char* name;
            int lo, hi;
        };
        static const Field kFields[] = {
            {"grill_Level", 0, 5},           {"storage_Level", 0, 10},       {"autoGrill_Level", 0, 9},
            {"heart_Level", 0, 10},          {"kitchen_Level", 0, 10},       {"oil_Level", 0, 10},
            {"interior_Level", 0, 10},       {"scraper_Level", 0, 10},       {"breakTime_Level", 0, 10},
            {"fullSteak_Level", 0, 10},      {"meat_Level", 0, 9},           {"play_Time", 30, 240},
            {"quest_Current_Level", 1, 130}, {"quest_Current_Level", 1, 60}, {"pass_Heart", 0, 60},
            {"pass_WaitTime", 0, 50}};
        const Field& f = kFields[rng_() % std::size(kFields)];
        Send({{"cmd", "save.set"}, {"field", f.name}, {"value", Range(f.lo, f.hi)}});
    }

    // A long clock and many hearts, so a busy shift lives into fever time.
    void LongShifts() {
        Send({{"cmd", "save.set"}, {"field", "play_Time"}, {"value", Range(180, 300)}});
        Send({{"cmd", "save.set"}, {"field", "pass_Heart"}, {"value", Range(100, 200)}});
        Send({{"cmd", "save.set"}, {"field", "daily_Pass_Heart"}, {"value", Range(0, 100)}});
    }

    // Buff boxes switched on for an hour (the buff shop is not built yet), or all off.
    void BuffBoxes() {
        Json times = Json::array();
        const Info::DateTime now = Info::UtcNow();
        bool any = Chance(0.7);
        for (int k = 0; k < 9; ++k)
            times.push_back(any && Chance(0.4) ? Info::TimeToText(now + 3600) : std::string());
        Send({{"cmd", "save.set"}, {"field", "adBox_Buff_Time"}, {"value", times}});
    }

    // Temple units built or not, which lets the temple's guests come.
    void TempleUnits() {
        Json units = Json::array();
        for (int u = 0; u < 20; ++u) units.push_back(u == 0 || u == 9 || u == 19 ? Range(0, 3) : 0);
        Send({{"cmd", "save.set"}, {"field", "temple_Unit_Level"}, {"value", units}});
    }

    void ClockJump() {
        long long s = Chance(0.85) ? Range(60, 3 * 86400) : -Range(60, 7200);
        Send({{"cmd", "advance"}, {"seconds", s}});
    }

    void InShift() {
        if (UIBase* top = TopPopup()) return OnPopup(*top);
        InGame* g = InGame::Singleton();
        if (!g || !g->state.isInitialize || g->state.isEndGame) return Step(Range(1, 10));
        // Each shift gets a style: mostly busy; sometimes idle (guests run out of
        // patience, thieves leave with stock), sometimes grilling without serving.
        if (styleOf_ != g || shiftFrame_ == 0) {
            styleOf_ = g;
            shiftFrame_ = game_.frame();
            int k = Range(0, 99);
            style_ = k < 70 ? Style::Busy : k < 85 ? Style::Idle : Style::GrillOnly;
        }
        if (style_ == Style::Idle && Chance(0.8)) return Step(Range(20, 90));
        int k = Range(0, 999);
        if (style_ == Style::GrillOnly && k >= 330 && k < 640) k = Range(0, 329);
        if (k < 330)
            TapPlate(*g);
        else if (k < 640)
            TapGuest();
        else if (k < 700)
            TapItem();
        else if (k < 725)
            TapAuto();
        else if (k < 740)
            TapPath("Canvas/SafeArea/top/OnClickPauseMenu");
        else if (k < 750)
            Send({{"cmd", "back"}});
        else if (k < 756)
            ClockJump();
        else if (k < 760)
            Send({{"cmd", "tap"}, {"at", {Range(0, 719), Range(0, 1279)}}});
        Step(Range(1, 12));
    }

    void TapPlate(InGame& g) {
        PlateSystem* rack = PlateSystem::Singleton();
        if (!rack) return;
        std::vector<PlateItem*> shown, useful;
        for (PlateItem* p : rack->plateItemList) {
            if (!p || !p->node()->activeInHierarchy()) continue;
            shown.push_back(p);
            bool wanted = (p->state == MeatState::None && g.RemainMeatCount() > 0) || p->isRipe ||
                          p->state == MeatState::WellDone || p->state == MeatState::OverCooked;
            if (wanted) useful.push_back(p);
        }
        PlateItem* p = Chance(0.75) && !useful.empty() ? Pick(useful) : Pick(shown);
        if (p) TapPath(p->node()->Path());
    }

    void TapGuest() {
        CustomerSystem* cs = CustomerSystem::Singleton();
        PlateSystem* rack = PlateSystem::Singleton();
        if (!cs || !rack) return;
        std::vector<Customer*> shown, servable;
        for (Customer* c : cs->SpawnList()) {
            if (!c || !c->isSpawn || !c->node()->activeInHierarchy()) continue;
            shown.push_back(c);
            int type = c->buffCode == Data::GuestBuff::Contrary ? (c->orderType + 1) % 3 : c->orderType;
            int count = NewBuffSystem::Singleton().Buff_Order_Count(*c);
            if (type >= 0 && type < 3 && rack->trays[type] >= count) servable.push_back(c);
        }
        Customer* c = Chance(0.8) && !servable.empty() ? Pick(servable) : Pick(shown);
        if (!c) return;
        check_.tapped = c;
        TapAt(c->node()->CanvasCenter());
        check_.tapped = nullptr;
    }

    void TapItem() {
        PlateSystem* rack = PlateSystem::Singleton();
        if (!rack) return;
        std::vector<engine::Node*> shown;
        for (int i = 0; i < 3; ++i)
            if (auto* b = rack->itemButton(i); b && b->node()->activeInHierarchy())
                shown.push_back(b->node());
        if (engine::Node* n = Pick(shown)) TapPath(n->Path());
    }

    void TapAuto() {
        PlateSystem* rack = PlateSystem::Singleton();
        if (!rack) return;
        std::vector<engine::Node*> shown;
        for (int i = 0; i < 3; ++i)
            if (auto* t = rack->autoToggle(i); t && t->node()->activeInHierarchy())
                shown.push_back(t->node());
        if (engine::Node* n = Pick(shown)) TapPath(n->Path());
    }

public:
    int target = 0;
    bool done = false;
    // A new shift begins: the next decision picks its style.
    void NewShift() { shiftFrame_ = 0; }

private:
    enum class Style { Busy, Idle, GrillOnly };
    Style style_ = Style::Busy;
    const InGame* styleOf_ = nullptr;
    long long shiftFrame_ = 0;

private:
    headless::HeadlessGame& game_;
    headless::Driver& driver_;
    Checker& check_;
    Result& r_;
    std::mt19937_64 rng_;
    std::vector<std::string>& lines_;
};

}  // namespace soak
