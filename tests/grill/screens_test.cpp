// The screens around the grill: the opening and closing signs, the pause menu, the
// results, the message banners and the reward bundles.
#include <algorithm>
#include <cmath>

#include "ShiftFixture.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/ShiftStart.h"
#include "app/UIManager.h"
#include "grill/InstanceMessage.h"
#include "grill/OrderInfo.h"
#include "grill/PauseMenuPopup.h"
#include "grill/ReadyOrEnd.h"
#include "grill/SalesEndPopup.h"
#include "grill/UIRewardPool.h"
#include "lobby/BuyMeatPopup.h"
#include "lobby/Option_Popup.h"
#include "lobby/SaveFile_Popup.h"
#include "platform/engine/ScrollRect.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "profile/My.h"

using shifttest::Shift;

namespace {

// Fixture for driving the whole shift headlessly: a test usually starts a new shift with Restart,
// stills it with Quiet, taps or steps time through the harness, then reads popups, shift state and
// save. The UI manager, the save and the world's time scale outlive a single Restart, so tests
// that loop over cases release the popups and set the time scale back to 1 at the end of a pass.
// Without that, a results popup left open would hold the next pass at time scale 0.
class Screens : public Shift {
protected:
    void SetUp() override {
        Upgrades({});
        Meat(3, 2.5, 2.5, 4, 5, 25);
        GameManager::Singleton().mode = GameManager::GameMode::InGame;
    }
    // Keeps guests and hearts from ending or disturbing the shift: the next guest is 1e9 seconds
    // off and the hearts are far too many to run out. Called after Restart. A test that does want
    // guests sets spawnTime back to 0 afterwards.
    void Quiet() {
        guests().spawnTime = 1e9f;
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    UIManager& ui() { return UIManager::Singleton(); }
    // Defined further down, after OnCanvas and Overlap, which it needs.
    void BannersClearOfWhatMatters();
    // False both for a popup that was never created and for one that exists but is hidden, so
    // callers need no null check of their own.
    template <class T>
    bool Showing() {
        auto* p = ui().FindUI<T>();
        return p && p->shown();
    }
    // Builds the button's path from the popup's own node, so it holds wherever the UI manager
    // hangs the popup. Returns false when there is no such popup or the tap fails, which lets a
    // test assert on the tap itself.
    template <class T>
    bool Tap(const std::string& button) {
        auto* p = ui().FindUI<T>();
        return p && h.Tap(p->node()->Path() + "/" + button);
    }
    // Dereferences without a check, so assert Showing<ReadyOrEnd>() before calling it.
    ReadyOrEnd& Sign() { return *ui().FindUI<ReadyOrEnd>(); }
    // Ends the shift and waits out the closing sign.
    void EndAndWait() {
        game().SetEndGame();
        // A fatal assertion in a helper returns from the helper alone; the calling test still runs
        // on after a failure here.
        ASSERT_TRUE(h.StepUntil([&] { return Showing<SalesEndPopup>(); }, 5));
    }
};

TEST_F(Screens, BackKeyCannotCutTheSignsShort) {
    for (auto type : {ReadyOrEnd::PopupType::Start, ReadyOrEnd::PopupType::End}) {
        SCOPED_TRACE(static_cast<int>(type));
        Restart();
        Quiet();
        if (type == ReadyOrEnd::PopupType::Start)
            game().Initialize();
        else
            game().SetEndGame();
        h.StepFrames(1);
        ASSERT_TRUE(Showing<ReadyOrEnd>());
        EXPECT_EQ(Sign().type, type);
        EXPECT_TRUE(Sign().isLock);
        // The clip lengths are indexed by the popup type's numeric value, so the enum order and
        // the array order must agree.
        const float length = Sign().aniClipLength[static_cast<int>(type)];
        EXPECT_GT(length, 1.f);
        h.Back();
        h.StepFrames(1);
        EXPECT_TRUE(Showing<ReadyOrEnd>());
        EXPECT_FALSE(Showing<PauseMenuPopup>());
        // Two frames have already passed since the sign opened, so this stops a little under 0.2 s
        // before the clip ends. The 0.3 s step below then carries it about 0.1 s past the end. A
        // sign that closes early fails the first check, and one that hangs fails the second.
        h.StepSeconds(length - 0.2);
        EXPECT_TRUE(Showing<ReadyOrEnd>());
        h.StepSeconds(0.3);
        EXPECT_FALSE(Showing<ReadyOrEnd>());
        // After the opening the grill runs; after the closing the results are up.
        EXPECT_EQ(ui().isZeroStack(), type == ReadyOrEnd::PopupType::Start);
        EXPECT_EQ(Showing<SalesEndPopup>(), type == ReadyOrEnd::PopupType::End);
    }
}

TEST_F(Screens, TheSignFollowsTheLanguage) {
    // Language 2 is the one that shows ani_Kor; 0 stands for the others, which show ani_Eng. The
    // smoke belongs to both.
    for (int lang : {2, 0}) {
        SCOPED_TRACE(lang);
        Info::My::Singleton().lang_Option = lang;
        // Drops the popups left from the pass before, so that the sign is opened anew under the
        // language just set.
        ui().ReleaseAllUIResources();
        h.StepFrames(1);
        game().Initialize();
        h.StepFrames(1);
        EXPECT_EQ(h.Find(Sign().node()->Path() + "/ani_Kor")->activeSelf(), lang == 2);
        EXPECT_EQ(h.Find(Sign().node()->Path() + "/ani_Eng")->activeSelf(), lang != 2);
        EXPECT_TRUE(h.Find(Sign().node()->Path() + "/smoke")->activeSelf());
        ui().AllCloseUI();
    }
}

// The options over a paused shift: the shift stays held beneath them, what would start
// the game again (a new language, an import) or copy a save mid-shift is refused with
// its reason, a comfort switch works, and closing them brings the pause menu back.
TEST_F(Screens, OptionsOverThePauseMenuHoldTheShiftAndRefuseWhatWouldRestartIt) {
    Restart();
    Quiet();
    h.StepSeconds(1);
    // Kept to compare addresses later: a refused action must leave this very InGame object in
    // place, not an equal one built again.
    InGame* shift = InGame::Singleton();
    const int lang = Info::My::Singleton().lang_Option;
    game().OnClickPauseMenu();
    h.StepFrames(1);
    ASSERT_TRUE(Tap<PauseMenuPopup>("board/option_Button"));
    h.StepFrames(2);
    ASSERT_TRUE(Showing<Option_Popup>());
    EXPECT_FALSE(Showing<PauseMenuPopup>());
    // Read while the options are already up, so the later comparisons show that no time at all
    // passed, from here until the shift is resumed.
    const float clock = game().state.play_Time;
    h.StepSeconds(2);
    EXPECT_FLOAT_EQ(game().state.play_Time, clock) << "held under the options";
    const std::string list = "Option_Popup/board/list";
    struct Case {
        const char* row;
        const char* reason;
    };
    // Picks a language that differs from the current one, so the tap asks for a real change: index
    // 6, or index 0 when 6 is already in use. The string needs its own variable because Case
    // stores a bare pointer, which must stay valid through the loop.
    const std::string other = std::string("languages/lang_") + Option_Popup::kLangCodes[lang == 6 ? 0 : 6];
    for (const Case& c : {Case{other.c_str(), "ui_Option_LangInShift"},
                          Case{"saveFile/export_Button", "ui_Option_SaveInShift"},
                          Case{"saveFile/import_Button", "ui_Option_SaveInShift"}}) {
        SCOPED_TRACE(c.row);
        const std::string row = list + "/content/" + c.row;
        // The list scrolls, so the row is brought into view first and given a frame to settle; a
        // tap goes to a place on the screen, and a row outside the view could not receive it.
        h.Find(list)->GetComponent<engine::ScrollRect>()->Reveal(*h.Find(row));
        h.StepFrames(1);
        ASSERT_TRUE(h.Tap(row));
        h.StepFrames(2);
        // All three refusals reuse the save file popup as the message box, even the one about the
        // language, and differ just in the text.
        ASSERT_TRUE(Showing<SaveFile_Popup>());
        EXPECT_EQ(h.Text("SaveFile_Popup/board/text"), Localization::getString(c.reason));
        ASSERT_TRUE(h.Tap("SaveFile_Popup/board/ok_Button"));
        h.StepFrames(2);
        EXPECT_TRUE(Showing<Option_Popup>());
        EXPECT_EQ(h.world().sceneName(), "InGame");
        EXPECT_EQ(InGame::Singleton(), shift) << "the same shift, not a new one";
        EXPECT_EQ(Info::My::Singleton().lang_Option, lang);
    }
    // The counterpart to the refusals: a setting that does not touch the shift takes effect at
    // once, with no message in between.
    const std::string motion = list + "/content/reducedMotion/on_Button";
    h.Find(list)->GetComponent<engine::ScrollRect>()->Reveal(*h.Find(motion));
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap(motion));
    EXPECT_TRUE(settings::ReducedMotion());
    // The setting is global, so it is put back before anything else runs with reduced motion on.
    settings::SetReducedMotion(false);
    h.Back();
    h.StepFrames(2);
    EXPECT_FALSE(Showing<Option_Popup>());
    ASSERT_TRUE(Showing<PauseMenuPopup>()) << "the pause menu comes back";
    // Coming back must show the plain menu, not the stop-sales question.
    EXPECT_FALSE(h.Find("PauseMenuPopup/board/confirm")->activeSelf());
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(game().state.play_Time, clock) << "still paused under the menu";
    EXPECT_FALSE(game().state.isEndGame);
    ASSERT_TRUE(Tap<PauseMenuPopup>("board/resume_Button"));
    h.StepSeconds(1);
    // play_Time counts down, so a running clock shows as a smaller value.
    EXPECT_LT(game().state.play_Time, clock) << "the clock runs again";
}

TEST_F(Screens, StopSalesSettlesExactlyAsATimeOut) {
    struct Outcome {
        int money, ruby, meat;
        std::vector<std::string> results;
    };
    // Plays one shift to its end from fixed numbers and returns what was saved and shown. The two
    // runs differ in nothing but how the shift ends, so any difference between the outcomes comes
    // from the way of stopping. It returns a value, which is why it uses EXPECT throughout: ASSERT
    // needs a void function.
    auto play = [&](bool stopSales) {
        Restart();
        Quiet();
        save().save_Money = 100;
        save().save_Ruby = 1;
        game().state.money = 4321;
        game().state.EndPopup_HighGold = 75;
        game().RemainMeatCount(12);
        guests().spawnCount = 8;
        guests().satisfiedCount = 5;
        if (stopSales) {
            game().OnClickPauseMenu();
            h.StepFrames(1);
            EXPECT_TRUE(Showing<PauseMenuPopup>());
            EXPECT_EQ(h.world().time.timeScale, 0);
            const float clock = game().state.play_Time;
            h.StepSeconds(2);
            EXPECT_FLOAT_EQ(game().state.play_Time, clock);  // the clock stands while paused
            EXPECT_TRUE(Tap<PauseMenuPopup>("board/stopSales_Button"));
            EXPECT_TRUE(Tap<PauseMenuPopup>("board/confirm/yes_Button"));
        } else {
            // Leaves a hundredth of a second on the clock, so the shift runs out by itself almost
            // at once.
            game().state.play_Time = 0.01f;
        }
        // The wait has to cover the closing sign as well, since the results open after it.
        h.StepUntil([&] { return Showing<SalesEndPopup>(); }, 6);
        Outcome o{save().save_Money, save().save_Ruby, save().meat_SaveCount, {}};
        auto* r = ui().FindUI<SalesEndPopup>();
        // If the results never opened, the list stays empty and the size check below fails instead
        // of this line crashing.
        if (r)
            for (auto* t : {r->revenueGold_Text, r->highGold_Text, r->ruby_Text, r->spawnCount_Text,
                            r->safeCount_Text, r->angryCount_Text})
                o.results.push_back(t->text);
        // Compares the stored record with the save in memory, so settling must also have written
        // the money out.
        EXPECT_EQ(h.StoredSaveRecord()["save_Money"], o.money);
        return o;
    };
    Outcome timeOut = play(false);
    Outcome stopped = play(true);
    // The takings are added to what was there: 100 + 4321 = 4421.
    EXPECT_EQ(stopped.money, 100 + 4321);
    EXPECT_EQ(stopped.ruby, 1 + 4);
    // The 12 pieces left on the shift's counter become the saved stock.
    EXPECT_EQ(stopped.meat, 12);
    // The checks above pin the stopped run to known numbers; these tie the timed-out run to it, so
    // a change to one ending alone is caught.
    EXPECT_EQ(stopped.money, timeOut.money);
    EXPECT_EQ(stopped.ruby, timeOut.ruby);
    EXPECT_EQ(stopped.meat, timeOut.meat);
    EXPECT_EQ(stopped.results, timeOut.results);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(stopped.results.size(), 6u);
    EXPECT_EQ(stopped.results[0], "4,321 " + Localization::getString("unit_Text_money"));
}

TEST_F(Screens, ResultsShowTheShiftsRowsAndSayWhyItEnded) {
    struct Case {
        const char* how;
        SalesEndPopup::EndReason reason;
        const char* key;
    };
    const Case cases[] = {
        {"hearts", SalesEndPopup::EndReason::Hearts, "ui_Result_End_Hearts"},
        {"clock", SalesEndPopup::EndReason::Clock, "ui_Result_End_Clock"},
        {"stop sales", SalesEndPopup::EndReason::Closed, "ui_Result_End_Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Restart();
        Quiet();
        save().save_Money = 0;
        // Ten percent on top of the takings: 12345 gives 1234.5, cut down to 1234, so the save
        // ends at 13579 while the results still show 12,345.
        game().state.setup.temple.coin = 10;
        game().state.money = 12345;
        guests().spawnCount = 8;
        guests().satisfiedCount = 5;
        // Each reason is brought about the way play would do it, not by setting the reason
        // directly, so the popup has to receive the right one from the shift itself. Quiet had put
        // the hearts out of reach; this undoes it.
        if (c.reason == SalesEndPopup::EndReason::Hearts) hearts().curHp = 0;
        if (c.reason == SalesEndPopup::EndReason::Clock) game().state.play_Time = 0.01f;
        if (c.reason == SalesEndPopup::EndReason::Closed) {
            game().OnClickPauseMenu();
            h.StepFrames(1);
            // The first tap asks; "no" keeps the shift going, "yes" closes the shop.
            ASSERT_TRUE(Tap<PauseMenuPopup>("board/stopSales_Button"));
            EXPECT_FALSE(game().state.isEndGame);
            ASSERT_TRUE(Tap<PauseMenuPopup>("board/confirm/no_Button"));
            EXPECT_TRUE(Showing<PauseMenuPopup>());
            EXPECT_FALSE(game().state.isEndGame);
            ASSERT_TRUE(Tap<PauseMenuPopup>("board/stopSales_Button"));
            ASSERT_TRUE(Tap<PauseMenuPopup>("board/confirm/yes_Button"));
        }
        ASSERT_TRUE(h.StepUntil([&] { return Showing<SalesEndPopup>(); }, 6));
        auto* r = ui().FindUI<SalesEndPopup>();
        EXPECT_EQ(r->endReason, c.reason);
        auto unit = [](const char* key) { return " " + Localization::getString(key); };
        // The takings before the temple's bonus; the save record gets them after it.
        EXPECT_EQ(r->revenueGold_Text->text, "12,345" + unit("unit_Text_money"));
        EXPECT_EQ(save().save_Money, 12345 + 1234);
        // From here to the end of the loop body this name hides the fixture's guests(), so the
        // spawn and satisfied counts have to be set above it.
        auto guests = [](int n) { return Localization::getStringFormat("ui_Result_GuestCount", n); };
        EXPECT_EQ(r->spawnCount_Text->text, guests(8));
        EXPECT_EQ(r->safeCount_Text->text, guests(5));
        // Angry guests are derived, not stored: 8 came, 5 were satisfied, 3 are left.
        EXPECT_EQ(r->angryCount_Text->text, guests(3));
        EXPECT_EQ(h.Text(r->node()->Path() + "/board/reason"), Localization::getString(c.key));
        ui().ReleaseAllUIResources();
        // The results hold the time scale at 0; without this the next pass would never reach its
        // own results.
        h.world().time.timeScale = 1;
    }
    // Opened without a reason (as from an older caller) the line is not shown.
    Restart();
    // Eight numbers and no reason as a ninth argument.
    ui().Open<SalesEndPopup>({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_FALSE(ui().FindUI<SalesEndPopup>()->reason_Text->node()->activeSelf());
}

TEST_F(Screens, ResumeGoesBackToTheGrillWithTheClockRunning) {
    // The resume button and the back key both close the pause menu.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey);
        Restart();
        Quiet();
        h.Back();  // no popup during a shift: the back key pauses
        ASSERT_TRUE(Showing<PauseMenuPopup>());
        EXPECT_EQ(h.world().time.timeScale, 0);
        if (byBackKey)
            h.Back();
        else
            EXPECT_TRUE(Tap<PauseMenuPopup>("board/resume_Button"));
        EXPECT_FALSE(Showing<PauseMenuPopup>());
        EXPECT_TRUE(ui().isZeroStack());
        // A popup that closes must also take its entry off the back key's stack, or the next press
        // would go to something already gone.
        EXPECT_TRUE(InputManager::Singleton().escapeStack.empty());
        EXPECT_EQ(h.world().time.timeScale, 1);
        const float clock = game().state.play_Time;
        h.StepSeconds(1);
        EXPECT_LT(game().state.play_Time, clock);
        EXPECT_FALSE(game().state.isEndGame);
    }
}

TEST_F(Screens, LosingTheWindowFocusPausesOnlyARunningShift) {
    // The window backend only queues the event; the frame routes it to the shift.
    auto loseFocus = [&] {
        h.world().input.LoseFocus();
        h.StepFrames(1);
    };
    Restart();
    Quiet();
    loseFocus();
    EXPECT_TRUE(Showing<PauseMenuPopup>());
    // The count catches a second pause menu stacked on the first, which Showing alone would not
    // notice.
    EXPECT_EQ(ui().uiStack.size(), 1u);
    loseFocus();  // already paused: nothing more opens
    EXPECT_EQ(ui().uiStack.size(), 1u);
    ui().AllCloseUI();
    // The other half of the rule: the sign holds the screen, so losing focus here must neither
    // open the menu nor take the sign away.
    game().Initialize();  // the opening sign is playing
    h.StepFrames(1);
    loseFocus();
    EXPECT_FALSE(Showing<PauseMenuPopup>());
    EXPECT_TRUE(Showing<ReadyOrEnd>());
}

TEST_F(Screens, ResultsValuesUnitsAndFlags) {
    Restart();
    auto& my = Info::My::Singleton();
    my.isFirstPlay(true);
    my.FirstPlay(1);
    // The arguments go in this order: takings, highest sale, bonus money, rubies, guests,
    // satisfied guests, meat used, bonus meat. The angry count is not passed; the popup works it
    // out as 8 - 5 = 3.
    auto* r = ui().Open<SalesEndPopup>({12345, 980, 0, 12, 8, 5, 1234567, 3});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(h.world().time.timeScale, 0);
    EXPECT_TRUE(r->isLock);
    EXPECT_EQ(r->angryCount, 3);
    auto unit = [](const char* key) { return " " + Localization::getString(key); };
    struct Case {
        engine::Text* text;
        std::string shown;
    };
    for (const Case& c :
         {Case{r->revenueGold_Text, "12,345" + unit("unit_Text_money")},
          Case{r->highGold_Text, "980" + unit("unit_Text_money")},
          Case{r->bonus_Money_Text, "0" + unit("unit_Text_money")}, Case{r->ruby_Text, "12"},
          // Counts stand alone: their row says what they count.
          Case{r->spawnCount_Text, "8"}, Case{r->safeCount_Text, "5"}, Case{r->angryCount_Text, "3"},
          Case{r->useMeat_Text, "1,234,567"}, Case{r->bonus_Meat_Text, "3"}})
        EXPECT_EQ(c.text->text, c.shown);
    // Opening the results is what ends the first play: the flag drops and the step moves from 1 to
    // 100, in memory and in the stored preferences. The -1 stands for a missing preference, so an
    // unwritten one fails too.
    EXPECT_FALSE(my.isFirstPlay());
    EXPECT_EQ(my.firstPlay, 100);
    EXPECT_EQ(h.PrefInt("firstPlay").value_or(-1), 100);
    h.Back();  // locked
    EXPECT_TRUE(r->shown());
}

TEST_F(Screens, AOneShiftQuestMissedStartsAgainFromZero) {
    struct Case {
        int type;
        bool clear;
        int countAfter;
    };
    // Types 1201 and 1298 lose their count when the quest was not cleared. 1299 and 1100 lie
    // outside that range and keep their 7, and so does 1201 once it is cleared.
    for (Case c : {Case{1201, false, 0}, Case{1298, false, 0}, Case{1201, true, 7}, Case{1299, false, 7},
                   Case{1100, false, 7}}) {
        SCOPED_TRACE(c.type);
        Restart();
        auto& quest = QuestLink::Singleton();
        quest.shownForTests().nQuest_Type = c.type;
        quest.shownForTests().bQuest_Clear = c.clear;
        quest.shownForTests().nCurrent_Quest_Count = 7;
        // The count lives both in the shown quest and in the profile, so both start at 7; after
        // the shift those two and the save must agree.
        Info::My::Singleton().Quest_Current_Count(7);
        EndAndWait();
        EXPECT_EQ(quest.shown().nCurrent_Quest_Count, c.countAfter);
        EXPECT_EQ(Info::My::Singleton().quest_Current_Count, c.countAfter);
        EXPECT_EQ(save().quest_Current_Count, c.countAfter);
        ui().ReleaseAllUIResources();
        h.world().time.timeScale = 1;
    }
}

TEST_F(Screens, RestartIsAFreshShiftInTheSameScene) {
    Restart();
    Quiet();
    game().state.money = 900;
    game().RemainMeatCount(30);
    InGame* before = &game();
    EndAndWait();
    EXPECT_TRUE(Tap<SalesEndPopup>("board/restart_Button"));
    h.StepFrames(1);
    EXPECT_EQ(h.world().sceneName(), "InGame");
    // The same object is reset in place, so pointers to the shift taken before the restart stay
    // valid.
    EXPECT_EQ(InGame::Singleton(), before);
    EXPECT_FALSE(game().state.isEndGame);
    EXPECT_EQ(game().state.money, 0);
    // Unlike the takings, meat carries over: the 30 left go to the save and come back as the new
    // shift's stock. Thirty is also the least a restart accepts, so a smaller number here would
    // open the meat purchase instead.
    EXPECT_EQ(game().RemainMeatCount(), 30);
    EXPECT_EQ(h.world().time.timeScale, 1);
    ASSERT_TRUE(Showing<ReadyOrEnd>());
    EXPECT_EQ(Sign().type, ReadyOrEnd::PopupType::Start);
    EXPECT_EQ(ui().uiStack.size(), 1u);
    EXPECT_FALSE(Showing<SalesEndPopup>());
    ASSERT_TRUE(h.StepUntil([&] { return ui().isZeroStack(); }, 3));
    // Calls the first guest at once, now that the opening sign has gone and the shift runs.
    guests().spawnTime = 0;
    h.StepFrames(2);
    EXPECT_EQ(guests().CustomerCount(), 1);  // the grill runs again
}

TEST_F(Screens, RewardBundlesTwoAndSixInTheAir) {
    Restart();
    Quiet();
    auto& pool = UIRewardPool::Singleton();
    // The pool starts with five bundles and grows when more are needed at once: two in the air
    // leave it at 5, six make it 6.
    EXPECT_EQ(pool.rewardList.size(), 5u);
    for (int n : {2, 6}) {
        SCOPED_TRACE(n);
        int landed = 0;
        // Seats wrap round, so with six bundles seats 0 and 1 get two each. The amounts are 100,
        // 200 and so on, and the second bundle alone carries 5 seconds, which shows that a zero
        // part stays blank.
        for (int i = 0; i < n; ++i)
            pool.InitReward(i % 4, 100 * (i + 1), 3, 0, i == 1 ? 5 : 0, 0, false, [&] { ++landed; });
        EXPECT_EQ(pool.flying(), n);
        EXPECT_EQ(pool.rewardList.size(), n > 5 ? 6u : 5u);
        EXPECT_EQ(pool.rewardList[0]->DigitsShown(UIReward::Money), "+100");
        EXPECT_EQ(pool.rewardList[1]->DigitsShown(UIReward::Money), "+200");
        EXPECT_EQ(pool.rewardList[1]->DigitsShown(UIReward::Time), "+5");
        EXPECT_EQ(pool.rewardList[0]->DigitsShown(UIReward::Time), "");
        // The flight lasts between 0.7 and 0.8 s. The callback belongs to the landing, so none may
        // have run yet at 0.7, and each must have run once by 0.8.
        h.StepSeconds(0.7);
        EXPECT_EQ(landed, 0);
        h.StepSeconds(0.1);
        EXPECT_EQ(landed, n);
        EXPECT_EQ(pool.flying(), 0);
    }
}

TEST_F(Screens, RewardBundlesStayInsideTheScreenOverEverySeat) {
    Restart();
    Quiet();
    auto& pool = UIRewardPool::Singleton();
    const float width = h.world().canvasSize().x;
    for (int seat = 0; seat < 4; ++seat) {
        // A six-digit amount with all five parts filled makes a wide bundle, the hard case for the
        // seats nearest the edges.
        pool.InitReward(seat, 123456, 4, 7, 9, 10, false, nullptr);
        UIReward* r = pool.rewardList[0];
        for (int frame = 0; frame < 40; frame += 4) {  // its whole flight
            // Positions are read straight from the nodes, so the layout has to be brought up to
            // date first.
            h.world().EnsureLayout();
            const float x = r->node()->CanvasCenter().x, half = r->node()->rect.sizeDelta.x / 2;
            // Half a unit of slack on both sides absorbs rounding.
            EXPECT_GE(x - half, -0.5f) << "seat " << seat << ", frame " << frame;
            EXPECT_LE(x + half, width + 0.5f) << "seat " << seat << ", frame " << frame;
            h.StepFrames(4);
        }
        // Lets the bundle land, so the next seat gets rewardList[0] again.
        h.StepSeconds(1);
    }
}

TEST_F(Screens, RewardDigitsAndSigns) {
    Restart();
    Quiet();
    auto& pool = UIRewardPool::Singleton();
    // The arguments after the seat are money, hearts, meat, seconds and rubies; the flag marks a
    // loss.
    pool.InitReward(0, 123456, 4, 7, 9, 10, true, nullptr);
    UIReward* r = pool.rewardList[0];
    struct Case {
        UIReward::Part part;
        const char* shown;
    };
    // A loss shows minus signs on hearts and seconds; amounts past five places keep every digit.
    for (Case c : {Case{UIReward::Money, "+123456"}, Case{UIReward::Repute, "-4"}, Case{UIReward::Meat, "+7"},
                   Case{UIReward::Time, "-9"}, Case{UIReward::Ruby, "+10"}})
        EXPECT_EQ(r->DigitsShown(c.part), c.shown);
    // Past the flight time, so the pool hands out the same bundle again and r still points to it.
    // Digits from its last use must be cleared, not left standing.
    h.StepSeconds(0.8);
    pool.InitReward(0, 0, 2, 0, 0, 0, false, nullptr);  // the same icon again, with only hearts
    EXPECT_EQ(r->DigitsShown(UIReward::Money), "");
    EXPECT_EQ(r->DigitsShown(UIReward::Repute), "+2");
}

TEST_F(Screens, GuestBannersWaitTheirTurnAndEachRunsItsCourse) {
    Restart();
    Quiet();
    auto* guest = h.Find("Canvas/guestMessage");
    auto* text = h.Find("Canvas/guestMessage/text")->GetComponent<engine::Text>();
    // A sale brings the guest's gift, its bonus meat and its seconds in one frame.
    game().screen().OpenGuestMessage("gift", 0.5f);
    game().screen().OpenGuestMessage("meat", 0.5f);
    game().screen().OpenGuestMessage("seconds", 0.5f);
    // Times from the opening: "gift" at 0.8 and 1.7 s, "meat" at 1.9, "seconds" at 3.7, still up
    // at 5.4, gone by 5.7. Three equal courses fit that at 1.8 to 1.9 s each, so changing the
    // length of a course means moving these steps.
    h.StepSeconds(0.8);
    EXPECT_EQ(text->color.r, 1.f);  // full red, never past it
    EXPECT_EQ(text->color.g, 0.f);
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), "gift");
    h.StepSeconds(0.9);  // 1.7 s: still the first, fading
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), "gift");
    h.StepSeconds(0.2);
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), "meat");
    EXPECT_TRUE(guest->activeSelf());
    h.StepSeconds(1.8);
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), "seconds");
    h.StepSeconds(1.7);
    EXPECT_TRUE(guest->activeSelf());  // the last one runs its whole course too
    h.StepSeconds(0.3);
    EXPECT_FALSE(guest->activeSelf());
    // The end of a shift drops what was waiting: the next shift's first news shows at once.
    game().screen().OpenGuestMessage("old", 0.5f);
    game().screen().OpenGuestMessage("stale", 0.5f);
    game().SetEndGame();
    Restart();
    Quiet();
    game().screen().OpenGuestMessage("fresh", 0.5f);
    EXPECT_EQ(h.Text("Canvas/guestMessage/text"), "fresh");
    // Longer than one course but shorter than two: if "old" or "stale" were still waiting, the
    // banner would be up at this point.
    h.StepSeconds(2.2);
    EXPECT_FALSE(guest->activeSelf());

    auto* banner = h.Find("Canvas/message");
    game().screen().OpenIngameMessage("no", 0.5f);
    // Starts fully transparent, is solid white at 1.2 s and gone at 1.8 s.
    EXPECT_EQ(h.Find("Canvas/message/text")->GetComponent<engine::Text>()->color.a, 0.f);
    h.StepSeconds(1.2);
    EXPECT_EQ(h.Find("Canvas/message/text")->GetComponent<engine::Text>()->color, engine::Color::White());
    h.StepSeconds(0.6);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(Screens, ShiftButtonsSayWhatTheyDo) {
    Restart();
    Quiet();
    // The top-right button opens the pause menu during the shift, the lobby after it.
    EXPECT_EQ(h.Text("Canvas/return_Button/label"), Localization::getString("ui_Menu_Button"));
    ASSERT_TRUE(h.Tap("Canvas/return_Button"));
    EXPECT_TRUE(Showing<PauseMenuPopup>());
    ui().AllCloseUI();
    game().SetEndGame();
    EXPECT_EQ(h.Text("Canvas/return_Button/label"), Localization::getString("ui_Lobby"));
    // The label has to change back as well, since a restart stays in the same scene and nothing
    // rebuilds the button.
    Restart();
    EXPECT_EQ(h.Text("Canvas/return_Button/label"), Localization::getString("ui_Menu_Button"));

    // Item counters: what the player owns and what this shift gives free, apart.
    save().scraper_Count = 5;
    game().init_ItemCount();
    game().state.up_Scraper_Count = 1;
    game().screen().UpdateItemInfo();
    EXPECT_EQ(h.Text("Canvas/SafeArea/bottom/scraper/count"), "5 owned\n+1 free");
}

// A node's rectangle on the canvas (axis-aligned nodes).
engine::Rect OnCanvas(engine::Node* n) {
    const engine::Affine& m = n->localToCanvas();
    engine::Vec2 a = m.Apply({0, 0}), b = m.Apply(n->localSize());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 10 and another starting at 10 are apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(Screens, BannersCoverNeitherStoresNorPlatesNorOrders) {
    // The smallest grill and the largest, whose nine plates reach furthest down.
    for (int grill : {0, 5}) {
        SCOPED_TRACE(grill);
        // Set before the helper calls Restart, so that the new shift is built with this grill.
        save().grill_Level = grill;
        BannersClearOfWhatMatters();
    }
}

// Brings up the guests, their orders and all three banners together, collects whatever must stay
// visible, then tests each banner against the whole list.
void Screens::BannersClearOfWhatMatters() {
    Restart();
    Quiet();
    // Undoes Quiet's long wait, so the seats fill during the next three seconds.
    guests().spawnTime = 0;
    h.StepSeconds(3);  // guests in every seat, their orders showing
    game().screen().OpenIngameMessage("no", 0.5f);
    game().screen().OpenGuestMessage("gift", 0.5f);
    // After the 0.6 s step below, 4.9 s are left when the rectangles are measured.
    game().state.play_Time = 5.5f;  // the large stopwatch of the last seconds shows too
    h.StepSeconds(0.6);
    const float width = h.world().canvasSize().x, height = h.world().canvasSize().y;
    // The names go along with the nodes so that a failure says what was covered.
    std::vector<std::pair<std::string, engine::Node*>> matter;
    for (const char* s : {"rare", "medium", "wellDone"})
        matter.emplace_back(s, h.Find(std::string("Canvas/SafeArea/stores/") + s));
    for (PlateItem* p : rack().plateItemList)
        if (p->node()->activeInHierarchy()) matter.emplace_back("plate " + p->node()->name(), p->node());
    std::vector<OrderInfo*> orders;
    h.world().sceneRoot().GetComponentsInChildren<OrderInfo>(orders);
    int shown = 0;
    // The comma keeps both steps under the one if: a visible order is listed and counted.
    for (OrderInfo* o : orders)
        if (o->node()->activeInHierarchy()) matter.emplace_back("order", o->node()), ++shown;
    ASSERT_GT(shown, 0);
    // Checks the collecting itself: without the orders and the three stores, the rest must be the
    // plates in use. With nine plates and four orders that is 16 - 4 - 3 = 9. A plate missed here
    // would otherwise pass unnoticed.
    ASSERT_EQ(static_cast<int>(matter.size()) - shown - 3, PlateSystem::PlatesInUse());
    for (const char* path :
         {"Canvas/message", "Canvas/guestMessage", "Canvas/SafeArea/top/clock/stopwatch"}) {
        engine::Node* banner = h.Find(path);
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << path;
        engine::Rect b = OnCanvas(banner);
        // The banner must also lie wholly on the canvas; pushed off the edge, it would cover
        // nothing and pass the overlap test.
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= width && b.y + b.h <= height) << path;
        for (auto& [what, n] : matter) EXPECT_FALSE(Overlap(b, OnCanvas(n))) << path << " covers " << what;
    }
}

TEST_F(Screens, NoGuestsOrderReachesTheGuestBanner) {
    // Every guest figure (one of a kind seated at a time): the tallest carries its order highest.
    for (int type = 1; type <= 16; ++type) {
        SCOPED_TRACE(type);
        // Replaces the guest table with a single row whose first field is the type, so whoever
        // comes in is the figure under test. It has to be in place before Restart.
        Guests({std::to_string(type) + ",1,-1,0,60,1,1,1,0,0,0,14,8,0"});
        Restart();
        Quiet();
        guests().spawnTime = 0;
        ASSERT_TRUE(h.StepUntil([&] { return guests().CustomerCount() > 0; }, 5));
        h.StepSeconds(0.5);  // seated, orders out
        game().screen().OpenGuestMessage("gift", 0.5f);
        h.StepFrames(2);
        const engine::Rect banner = OnCanvas(h.Find("Canvas/guestMessage"));
        std::vector<OrderInfo*> orders;
        h.world().sceneRoot().GetComponentsInChildren<OrderInfo>(orders);
        int shown = 0;
        for (OrderInfo* o : orders)
            if (o->node()->activeInHierarchy()) {
                ++shown;
                EXPECT_FALSE(Overlap(banner, OnCanvas(o->node())))
                    << "the order of " << o->node()->parent()->Path() << " is under the banner";
            }
        // Exactly one visible order proves that the overlap check above really ran for this
        // figure.
        EXPECT_EQ(shown, 1);
        // Ends the shift, which also drops the banner, so the next figure starts without it.
        game().SetEndGame();
    }
}

TEST_F(Screens, ToastShowsOverThePopupBelowAndGoesByItself) {
    Restart();
    Quiet();
    game().OnClickPauseMenu();
    // Opened on top of the pause menu. Other popups, such as the options, hide the one beneath; a
    // toast must not.
    auto* toast = ui().Open<InstanceMessage>({std::string("Saved")});
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->contentText->text, "Saved");
    EXPECT_TRUE(Showing<PauseMenuPopup>());  // not hidden by the note
    h.world().time.timeScale = 1;            // the note fades on frame time
    h.StepSeconds(InstanceMessage::kFadeIn + 0.1);
    EXPECT_EQ(toast->contentText->color, engine::Color::White());
    h.StepSeconds(InstanceMessage::kHold);
    EXPECT_FALSE(toast->shown());
    EXPECT_TRUE(Showing<PauseMenuPopup>());
    // The toast leaves the stack when it fades, so the back key goes to the pause menu again.
    EXPECT_EQ(ui().uiStack.size(), 1u);
}

// "Again" is the lobby's start: the automatic purchase first, then at least 30 meat.
// Short of meat the results stay and the meat purchase opens over them.
TEST_F(Screens, AgainKeepsTheLobbysMeatRuleAndItsAutomaticPurchase) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Quiet();
        EndAndWait();
        // Set after the results are up, because settling the shift writes its own meat and money
        // to the save and would overwrite these.
        save().meat_SaveCount = c.meat;
        save().save_Money = c.money;
        ShiftStart::Singleton().autoBuy = c.autoBuy;
        ASSERT_TRUE(Tap<SalesEndPopup>("board/restart_Button"));
        h.StepFrames(1);
        EXPECT_EQ(save().meat_SaveCount, c.meatAfter);
        EXPECT_EQ(save().save_Money, c.moneyAfter);
        if (c.starts) {
            EXPECT_FALSE(game().state.isEndGame);
            EXPECT_TRUE(Showing<ReadyOrEnd>());
        } else {
            EXPECT_TRUE(game().state.isEndGame);
            EXPECT_TRUE(Showing<BuyMeatPopup>());
            // An automatic purchase that could not be paid also switches itself off; in the first
            // row it was off from the start.
            EXPECT_FALSE(ShiftStart::Singleton().autoBuy);
            ui().Close();  // the purchase closed: the results are back
            EXPECT_TRUE(Showing<SalesEndPopup>());
        }
        ui().ReleaseAllUIResources();
        h.world().time.timeScale = 1;
    }
}

// F1 waits while the opening or closing sign is up, as the pause keys do; a sign that
// another popup covered still lets go once it is back on top, so the shift goes on.
TEST_F(Screens, F1WaitsForTheSignsAndACoveredSignStillLetsGo) {
    for (auto type : {ReadyOrEnd::PopupType::Start, ReadyOrEnd::PopupType::End}) {
        SCOPED_TRACE(static_cast<int>(type));
        Restart();
        Quiet();
        if (type == ReadyOrEnd::PopupType::Start)
            game().Initialize();
        else
            game().SetEndGame();
        h.StepFrames(1);
        ASSERT_TRUE(Showing<ReadyOrEnd>());
        h.world().input.QueueKey(engine::Key::F1);
        h.StepFrames(1);
        // The popup may never have been created, so it is looked up before it is asked whether it
        // is shown.
        EXPECT_FALSE(ui().FindUI("Controls_Popup") && ui().FindUI("Controls_Popup")->shown());
        // Covered all the same (as by any popup over it), for longer than its clip.
        ui().Open("Controls_Popup");
        h.StepSeconds(5);
        ui().FindUI("Controls_Popup")->OnClickClose();
        // The clip's time ran out while the sign was covered, so it has to finish after it is
        // uncovered; if it missed its end, the locked sign would stay up for good.
        EXPECT_TRUE(h.StepUntil([&] { return !Showing<ReadyOrEnd>(); }, 5));
        if (type == ReadyOrEnd::PopupType::Start) {
            EXPECT_TRUE(ui().isZeroStack());
            EXPECT_EQ(h.world().time.timeScale, 1);
        } else {
            EXPECT_TRUE(Showing<SalesEndPopup>());
        }
        ui().ReleaseAllUIResources();
        h.world().time.timeScale = 1;
    }
}

}  // namespace
