// Where the lobby's parts meet: every start button keeps the same rules, a panel that
// waits for an answer holds the rest of the lobby, a covered popup's note still goes,
// the quest page's refresh starts the new day, and play time is real time.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/GameManager.h"
#include "app/QuestLink.h"
#include "app/ShiftStart.h"
#include "app/UIManager.h"
#include "lobby/BuyMeatPopup.h"
#include "lobby/Lobby.h"
#include "lobby/Mail_Popup.h"
#include "lobby/NestedScrollManager.h"
#include "lobby/QuestPage.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

const std::string kQuest = "Canvas/PageView/content/page_2/QuestPage/";
const std::string kTemple = "Canvas/PageView/content/page_3/TemplePage/board/";

struct BetweenScreens : ::testing::Test {
    zt::GameHarness h;
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }
    Lobby& lobby() { return *Lobby::Singleton(); }
    void SetUp() override {
        zt::WalkToLobby(h);
        if (HasFatalFailure()) return;
        // The story read to its end, as a player who has played before.
        zt::ReadyToStart(h);
        h.StepFrames(1);
    }
    bool Shown(const std::string& path) {
        engine::Node* n = h.Find(path);
        return n && n->activeInHierarchy();
    }
    void BackToTheLobby() {
        h.world().LoadScene("Lobby");
        ASSERT_TRUE(h.StepUntil([&] { return Lobby::Singleton() && Lobby::Singleton()->_isInit; }, 3));
        h.StepFrames(2);
    }
    void ShowPage(int n) {
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_" + std::to_string(n)));
        ASSERT_TRUE(h.StepUntil([&] { return !lobby().scroll()->moving(); }, 5));
    }
};

// The lobby's start and the quest box's start are one start: the automatic purchase,
// then at least 30 meat ("again" on the results is in the shift's screen tests).
TEST_F(BetweenScreens, EveryStartButtonKeepsTheMeatRuleAndTheAutomaticPurchase) {
    struct Case {
        const char* what;
        int meat, money;
        bool autoBuy, starts;
        int meatAfter, moneyAfter;
    } cases[] = {
        {"29 meat", 29, 10000, false, false, 29, 10000},
        {"29 meat, the purchase a coin short", 29, 449, true, false, 29, 449},
        {"29 meat, the purchase paid", 29, 450, true, true, 79, 0},
        {"30 meat", 30, 0, false, true, 30, 0},
    };
    enum class Way { LobbyButton, QuestBox, Enter, PadA };
    const std::pair<Way, const char*> ways[] = {{Way::LobbyButton, "the lobby's start"},
                                                {Way::QuestBox, "the quest box's start"},
                                                {Way::Enter, "Enter on the focused start"},
                                                {Way::PadA, "the pad's A on the focused start"}};
    for (const auto& [way, name] : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            BackToTheLobby();
            if (HasFatalFailure()) return;
            save().meat_SaveCount = c.meat;
            save().save_Money = c.money;
            ShiftStart::Singleton().autoBuy = c.autoBuy;
            if (way == Way::QuestBox) {
                // A scene that shows the quest box's own start (the lobby shows its own).
                auto* page = dynamic_cast<lobby::QuestPage*>(lobby().page(Lobby::Quest));
                page->ownStart = true;
                page->Refresh();
                ASSERT_TRUE(h.Tap(kQuest + "quest_Main_Box/start_Button"));
            } else if (way == Way::LobbyButton) {
                ASSERT_TRUE(h.Tap("Canvas/start_Button"));
            } else {
                // The start is where the focus waits in a lobby just come to.
                ASSERT_EQ(h.world().focus.Current(h.world()), h.Find("Canvas/start_Button"))
                    << (h.world().focus.Current(h.world()) ? h.world().focus.Current(h.world())->Path()
                                                           : "none");
                h.world().input.QueueKey(
                    way == Way::Enter ? engine::Key::Enter : engine::Key::PadA,
                    way == Way::Enter ? engine::InputDevice::Keyboard : engine::InputDevice::Gamepad);
            }
            h.StepFrames(2);
            EXPECT_EQ(h.world().sceneName(), c.starts ? "InGame" : "Lobby");
            EXPECT_EQ(save().meat_SaveCount, c.meatAfter);
            EXPECT_EQ(save().save_Money, c.moneyAfter);
            if (!c.starts) {
                EXPECT_TRUE(Shown("Canvas/getReward_Message_Box"));
                EXPECT_FALSE(ShiftStart::Singleton().autoBuy);
            }
        }
    }
}

TEST_F(BetweenScreens, TheLobbysStartStepsAsideWhileAClearedQuestsRewardWaits) {
    EXPECT_TRUE(Shown("Canvas/start_Button"));
    auto& quest = QuestLink::Singleton();
    Info::My::Singleton().Quest_Current_Count(quest.shown().nQuest_Goal_Count);
    lobby().OnReturnLobby();  // as back from the shift that cleared it
    ASSERT_TRUE(quest.shown().bQuest_Clear);
    h.StepFrames(1);
    EXPECT_FALSE(Shown("Canvas/start_Button"));
    EXPECT_TRUE(Shown(kQuest + "quest_Main_Box/reward_Button"));
    ASSERT_TRUE(h.Tap(kQuest + "quest_Main_Box/reward_Button"));
    h.StepFrames(1);
    EXPECT_TRUE(Shown("Canvas/start_Button"));
}

// The lobby's start waits while the quest page has something to be done first: the
// story, or a cleared quest's reward. Meanwhile no key reaches the start (the focus
// waits on what is to be done) and the quest tab's dot shows the way from any page;
// once done, the start is back with the focus and Enter opens the shop.
TEST(LobbyStartWaits, ForTheStoryAndForAWaitingRewardWithTheFocusOnWhatIsToBeDone) {
    struct Case {
        const char* what;
        bool story;
        std::string waitsOn;
    } cases[] = {{"the story", true, kQuest + "tutorial_Box"},
                 {"a cleared quest's reward", false, kQuest + "quest_Main_Box/reward_Button"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zt::GameHarness h;
        zt::WalkToLobby(h);
        if (::testing::Test::HasFatalFailure()) return;
        auto& w = h.world();
        auto shown = [&](const std::string& path) {
            engine::Node* n = h.Find(path);
            return n && n->activeInHierarchy();
        };
        engine::Node* start = h.Find("Canvas/start_Button");
        if (!c.story) {
            zt::ReadyToStart(h);
            Info::My::Singleton().Quest_Current_Count(QuestLink::Singleton().shown().nQuest_Goal_Count);
            Lobby::Singleton()->OnReturnLobby();  // as back from the shift that cleared it
        }
        h.StepFrames(2);
        EXPECT_FALSE(shown("Canvas/start_Button"));
        EXPECT_TRUE(shown("Canvas/TabBar/tab_2/dot"));
        for (engine::Node* n : w.focus.Focusables(w)) EXPECT_NE(n, start);
        EXPECT_EQ(w.focus.Current(w), h.Find(c.waitsOn))
            << (w.focus.Current(w) ? w.focus.Current(w)->Path() : "none");
        // The dot stays lit on another page (the way back to the quest page).
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_0"));
        h.StepSeconds(1);
        EXPECT_TRUE(shown("Canvas/TabBar/tab_2/dot"));
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_2"));
        h.StepSeconds(1);
        // Enter on the focus does what is to be done, and never opens the shop meanwhile.
        for (int i = 0; i < 20 && !shown("Canvas/start_Button"); ++i) {
            w.input.QueueKey(engine::Key::Enter, engine::InputDevice::Keyboard);
            h.StepFrames(2);
            ASSERT_EQ(w.sceneName(), "Lobby");
        }
        ASSERT_TRUE(shown("Canvas/start_Button"));
        EXPECT_FALSE(shown("Canvas/TabBar/tab_2/dot"));
        EXPECT_EQ(w.focus.Current(w), start);
        w.input.QueueKey(engine::Key::Enter, engine::InputDevice::Keyboard);
        h.StepFrames(2);
        EXPECT_EQ(w.sceneName(), "InGame");
    }
}

// While a panel asks its question, the tabs, the top bar, the start and meat buttons
// and flicks change nothing under it; the back key answers for the panel first.
TEST_F(BetweenScreens, APanelThatWaitsForAnAnswerHoldsTheLobby) {
    struct Case {
        const char* what;
        int tab;
        void (*setup)(Info::Chef_Save_Item&);
        std::string opener, panel;
    } cases[] = {
        {"upgrade confirmation", 1, [](Info::Chef_Save_Item& s) { s.save_Money = 5000; },
         "Canvas/PageView/content/page_1/UpgradePage/boxes/box_1/button",
         "Canvas/PageView/content/page_1/UpgradePage/confirm"},
        {"temple construction", 3,
         [](Info::Chef_Save_Item& s) {
             for (int i = 0; i < 20; ++i) s.temple_Unit_Level[static_cast<size_t>(i)] = i < 4 ? 1 : 0;
             s.temple_Open_Step = 4;
             s.isTemple_Open = 0;
         },
         kTemple + "build_Button", kTemple + "build_View"},
        {"temple levels", 3,
         [](Info::Chef_Save_Item& s) {
             for (int i = 0; i < 20; ++i) s.temple_Unit_Level[static_cast<size_t>(i)] = 1;
             s.temple_Open_Step = 20;
             s.isTemple_Open = 0;
         },
         kTemple + "build_Button", kTemple + "lv_View"},
        {"temple offering", 3,
         [](Info::Chef_Save_Item& s) {
             for (int i = 0; i < 20; ++i) s.temple_Unit_Level[static_cast<size_t>(i)] = i < 5 ? 1 : 0;
             s.temple_Open_Step = 5;
             s.isTemple_Open = 0;
         },
         kTemple + "offering_Button", kTemple + "offer_View"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackToTheLobby();
        if (HasFatalFailure()) return;
        c.setup(save());
        ShowPage(c.tab);
        ASSERT_TRUE(h.Tap(c.opener));
        h.StepFrames(2);
        ASSERT_TRUE(Shown(c.panel));
        for (const char* other : {"Canvas/TabBar/tab_0", "Canvas/TopUI/coin/plus_Button",
                                  "Canvas/start_Button", "Canvas/meat_Button"}) {
            h.game().Tap(other);
            h.StepFrames(2);
            EXPECT_EQ(lobby().scroll()->targetIndex, c.tab) << other;
            EXPECT_EQ(h.world().sceneName(), "Lobby") << other;
            EXPECT_TRUE(UIManager::isZeroStack()) << other;
        }
        h.Drag({600, 600}, {480, 600}, 3);  // a flick towards the next page
        h.StepSeconds(1);
        EXPECT_EQ(lobby().scroll()->targetIndex, c.tab);
        EXPECT_TRUE(Shown(c.panel));
        h.Back();
        h.StepFrames(2);
        EXPECT_FALSE(Shown(c.panel));
        EXPECT_TRUE(UIManager::isZeroStack());  // no quit question
        // Answered: the lobby is free again.
        ShowPage(Lobby::Quest);
        EXPECT_EQ(lobby().scroll()->targetIndex, Lobby::Quest);
    }
}

// A popup opened over the meat purchase or the mail cuts neither's note short for
// good: back on top, a note whose time is over has gone.
TEST_F(BetweenScreens, ANoteOfACoveredPopupStillGoes) {
    struct Case {
        const char* popup;
        std::string box;
        void (*note)(UIBase*);
    } cases[] = {
        {"BuyMeatPopup", "BuyMeatPopup/board/message",
         [](UIBase* p) { static_cast<BuyMeatPopup*>(p)->OpenBuyMessage("note", 0.5f); }},
        {"Mail_Popup", "Mail_Popup/board/message",
         [](UIBase* p) { static_cast<Mail_Popup*>(p)->ShowMessage("note"); }},
    };
    auto& ui = UIManager::Singleton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        UIBase* popup = ui.Open(c.popup);
        ASSERT_NE(popup, nullptr);
        h.StepFrames(1);
        c.note(popup);
        h.StepFrames(1);
        ASSERT_TRUE(Shown(c.box));
        ui.Open("Controls_Popup");
        h.StepSeconds(4);
        ui.FindUI("Controls_Popup")->OnClickClose();
        h.StepFrames(1);
        EXPECT_TRUE(popup->shown());
        EXPECT_FALSE(Shown(c.box));
        ui.AllCloseUI();
        h.StepFrames(1);
    }
}

TEST_F(BetweenScreens, TheQuestPagesRefreshStartsTheNewDay) {
    save().today_Time = Info::TimeToText(Info::UtcNow() - 25 * 60 * 60);
    save().daily_Pass_Time = 30;
    save().daily_Pass_CoinBonus = 5;
    lobby().page(Lobby::Quest)->Refresh();
    EXPECT_EQ(save().daily_Pass_Time, 0);
    EXPECT_EQ(save().daily_Pass_CoinBonus, 0);
    EXPECT_EQ(save().today_Time, Info::TimeToText(Info::UtcNow()));
}

// "Play for 10 minutes" counts the time played, also while a still window sleeps a
// second between frames (longer than a frame's cut of a third of a second).
TEST_F(BetweenScreens, PlayTimeIsRealTimeAlsoWhenTheWindowSleeps) {
    auto& gm = GameManager::Singleton();
    gm.adTime = 0;
    for (int i = 0; i < 10; ++i) h.world().Step(1.f);
    EXPECT_NEAR(gm.adTime, 10.f, 0.01f);
    // A machine that slept for an hour does not count the hour.
    h.world().Step(3600.f);
    EXPECT_NEAR(gm.adTime, 11.f, 0.01f);
}

}  // namespace
