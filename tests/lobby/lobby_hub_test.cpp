// The lobby's paged view, its popups and its top bar, played in-process.
#include <gtest/gtest.h>

#include <string>

#include "BuildConfig.h"
#include "app/ExternalLinks.h"
#include "app/InputManager.h"
#include "app/ShiftStart.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "lobby/BuyMeatPopup.h"
#include "lobby/Lobby.h"
#include "lobby/NestedScrollManager.h"
#include "lobby/Option_Popup.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Widgets.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/SoundWrapper.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

// Makes the Lobby scene the first one the harness loads, so the tests built on it skip the title.
// The locale is taken by value and moved into the options.
zt::HarnessOptions InLobby(std::string locale = "en_US") {
    zt::HarnessOptions o;
    o.firstScene = "Lobby";
    o.locale = std::move(locale);
    return o;
}

// Looks a popup up by type and gives null in two cases: it was never created, or it exists but is
// hidden. A closed popup can stay registered with UIManager, so a non-null FindUI alone does not
// mean it is open.
template <class T>
T* Shown() {
    auto* p = UIManager::Singleton().FindUI<T>();
    return p && p->shown() ? p : nullptr;
}

// Base fixture for the tests that start in the lobby. GoogleTest builds a new fixture for each
// test, so each one gets its own harness. lobby() and pages() look the singleton up on every call
// instead of keeping a pointer, so after a scene change they refer to the lobby that exists then.
// Neither checks for null, so they may be called only while a lobby exists.
class LobbyHub : public ::testing::Test {
protected:
    void SetUp() override { h.StepFrames(3); }
    Lobby& lobby() { return *Lobby::Singleton(); }
    NestedScrollManager& pages() { return *lobby().scroll(); }
    // Taps a tab and waits for the glide to end.
    void ShowPage(int n) {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers that
        // depend on the page having changed have to check targetIndex themselves, as the drag test
        // does.
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_" + std::to_string(n)));
        ASSERT_TRUE(h.StepUntil([&] { return !pages().moving(); }, 5));
    }
    zt::GameHarness h{InLobby()};
};

TEST_F(LobbyHub, OpensOnTheQuestPageWithEveryPageBuilt) {
    EXPECT_EQ(pages().targetIndex, Lobby::Quest);
    // The five pages are spread evenly over the scroll range 0 to 1, which puts page n at n / 4.
    // The quest page is number 2, hence 0.5.
    EXPECT_FLOAT_EQ(pages().value(), 0.5f);
    for (int i = 0; i < Lobby::kPages; ++i) EXPECT_NE(lobby().page(i), nullptr) << "page " << i;
    // A new player meets the story first, on the quest page.
    EXPECT_TRUE(h.Find("Canvas/PageView/content/page_2/QuestPage/tutorial_Box")->activeInHierarchy());
    EXPECT_TRUE(h.Find("Canvas/TopUI/post_Button")->activeSelf());
}

// Where a drag that lets go on its own ends, from the page it started on.
TEST_F(LobbyHub, DragsFlicksAndTheEnds) {
    // Both distance and speed decide where a drag ends. Moving -300 in 30 steps is 10 pixels a
    // step and springs back, while -120 in 3 steps is 40 a step and turns the page although it is
    // shorter. At the same slow 10 a step, -400 turns the page because it passes the halfway
    // point. From the first and last pages a flick outwards stays where it is.
    struct Case {
        const char* what;
        int from;
        float dx;  // total movement, canvas pixels (negative: towards later pages)
        int steps;
        int expect;
    } cases[] = {
        {"slow drag short of half a page", 2, -300, 30, 2},
        {"quick flick forward", 2, -120, 3, 3},
        {"quick flick back", 2, 120, 3, 1},
        {"flick too gentle to count", 2, -100, 10, 2},
        {"slow drag past half a page", 2, -400, 40, 3},
        {"long drag still one page per page crossed", 2, -800, 40, 3},
        {"flick back from the first page", 0, 120, 3, 0},
        {"flick on from the last page", 4, -120, 3, 4},
        {"drag past the last page", 3, -700, 20, 4},
    };
    for (const Case& c : cases) {
        ShowPage(c.from);
        // Confirms the starting page, since a failure inside ShowPage would not stop this loop and
        // the drag would then be judged from the wrong place.
        ASSERT_EQ(pages().targetIndex, c.from) << c.what;
        // Leftward drags begin at x = 600 and rightward ones at 120, which leaves room in the
        // direction of travel. The longest, -800, ends at x = -200.
        const engine::Vec2 start{c.dx < 0 ? 600.f : 120.f, 600};
        h.Drag(start, {start.x + c.dx, start.y}, c.steps);
        ASSERT_TRUE(h.StepUntil([&] { return !pages().moving(); }, 5)) << c.what;
        EXPECT_EQ(pages().targetIndex, c.expect) << c.what;
        // The target index is the decision and the value is the position, so both are checked:
        // page 3, for instance, must come to rest at 0.75.
        EXPECT_FLOAT_EQ(pages().value(), 0.25f * static_cast<float>(c.expect)) << c.what;
    }
}

TEST_F(LobbyHub, TabsGlideTheViewAndAShiftComesBackOnTheQuestPage) {
    ShowPage(Lobby::Temple);
    EXPECT_FLOAT_EQ(pages().value(), 0.75f);
    // The chosen tab is also recorded in My, outside the Lobby object. The reload further down
    // must still land on the quest page and not on this one.
    EXPECT_EQ(Info::My::Singleton().lobby_Tab_Number, Lobby::Temple);
    // Tabs keep their places whichever is chosen (a second tap lands on the same tab);
    // only the chosen one's caption shows.
    for (int i = 0; i < 5; ++i) {
        engine::Node* tab = h.Find("Canvas/TabBar/tab_" + std::to_string(i));
        // Equal widths of 144 put tab i at x = 144 * i, so tab 3 starts at 432 whether or not it
        // is the chosen one.
        EXPECT_FLOAT_EQ(tab->rect.sizeDelta.x, 144) << i;
        EXPECT_FLOAT_EQ(tab->rect.anchoredPosition.x, 144.f * static_cast<float>(i)) << i;
    }
    EXPECT_TRUE(h.Find("Canvas/TabBar/tab_3/icon/caption")->activeSelf());
    EXPECT_FALSE(h.Find("Canvas/TabBar/tab_2/icon/caption")->activeSelf());

    // A shift later the lobby comes back on the quest page, where the shift's
    // progress and a cleared quest's reward are.
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "InGame"; }, 2));
    // The lobby scene is loaded directly instead of playing the shift to its end, because only the
    // return matters here.
    h.world().LoadScene("Lobby");
    // The singleton is tested for null before _isInit is read, as there may be no lobby while the
    // scenes change. Waiting for _isInit keeps the checks below from reading a half-built page
    // view.
    ASSERT_TRUE(h.StepUntil([&] { return Lobby::Singleton() && Lobby::Singleton()->_isInit; }, 2));
    EXPECT_EQ(pages().targetIndex, Lobby::Quest);
    EXPECT_FLOAT_EQ(pages().value(), 0.5f);
}

// The window draws only while something moves: the glide raises the hint, and an
// idle lobby does not.
TEST_F(LobbyHub, TheAnimatingHintStaysUpOnlyWhileTheViewMoves) {
    // Gives whatever moves when the lobby opens time to finish, so that the hint raised below can
    // come only from the tab.
    h.StepSeconds(2);
    EXPECT_FALSE(h.world().IsAnimating());
    ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_0"));
    h.StepFrames(1);
    EXPECT_TRUE(h.world().IsAnimating());
    ASSERT_TRUE(h.StepUntil([&] { return !h.world().IsAnimating(); }, 5));
    // The position is read at the moment the hint drops, so this also shows that the hint does not
    // go down before the glide has arrived.
    EXPECT_FLOAT_EQ(pages().value(), 0);
    h.StepSeconds(1);
    EXPECT_FALSE(h.world().IsAnimating());
}

TEST_F(LobbyHub, PlusButtonsLeadToTheShopAndBackAsksToQuit) {
    ASSERT_TRUE(h.Tap("Canvas/TopUI/coin/plus_Button"));
    // The target changes with the tap itself, before the view has glided there, so no waiting is
    // needed.
    EXPECT_EQ(pages().targetIndex, Lobby::Shop);
    // Leaves the shop before the second button is tried; otherwise the ruby check would pass
    // without the button doing anything.
    ShowPage(Lobby::Quest);
    ASSERT_TRUE(h.Tap("Canvas/TopUI/ruby/plus_Button"));
    EXPECT_EQ(pages().targetIndex, Lobby::Shop);

    ASSERT_TRUE(h.Tap("Canvas/TopUI/back_Button"));
    EXPECT_NE(UIManager::Singleton().FindUI("End_Popup"), nullptr);
    EXPECT_TRUE(UIManager::Singleton().FindUI("End_Popup")->shown());
    h.Back();  // the question goes away again, the game stays
    // The popup is still found after it closes, so shown() is what tells whether the question is
    // up.
    EXPECT_FALSE(UIManager::Singleton().FindUI("End_Popup")->shown());
    EXPECT_FALSE(h.platform().quitRequested());
}

TEST_F(LobbyHub, ANoteReplacesTheOneShowingAndThenGoes) {
    // The second note opens 0.5 s after the first. At 0.9 s into the second, 1.4 s after the
    // first, the box must still be up, so a timer left over from the first note must not hide it.
    // At 1.5 s into the second it must be gone.
    engine::Node* box = h.Find("Canvas/getReward_Message_Box");
    lobby().Open_Lobby_Message("first");
    h.StepSeconds(0.5);
    lobby().Open_Lobby_Message("second");
    EXPECT_EQ(h.Text("Canvas/getReward_Message_Box/text"), "second");
    h.StepSeconds(0.9);
    EXPECT_TRUE(box->activeSelf()) << "the second note runs its full time";
    h.StepSeconds(0.6);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(LobbyHub, TheMailDotWaitsForTheLongerMailsOnly) {
    auto& my = Info::My::Singleton();
    const Info::DateTime now = Info::UtcNow();
    // A mail lights the dot only once its wait is exceeded, not when it is just reached: slot 0 is
    // dark at 30 minutes and lit at 31, slot 1 turns between 60 and 61, slot 3 between 360 and
    // 361. Slot 4 stays dark even after 600 minutes.
    struct Case {
        int slot;
        int minutes;
        bool lit;
    } cases[] = {{0, 30, false}, {0, 31, true},   {1, 60, false}, {1, 61, true},
                 {2, 121, true}, {3, 360, false}, {3, 361, true}, {4, 600, false}};
    for (const Case& c : cases) {
        // Resets every slot to now, so that the previous case leaves nothing waiting and only the
        // slot under test can light the dot.
        for (int i = 0; i < 5; ++i) my.Set_Mail_Time(i, now);
        // Times count in seconds, hence the factor 60.
        my.Set_Mail_Time(c.slot, now - c.minutes * 60);
        EXPECT_EQ(lobby().Notice_Check_Mail(), c.lit)
            << "slot " << c.slot << " after " << c.minutes << " min";
    }
}

TEST_F(LobbyHub, NoDotChangesDuringTheTutorialStory) {
    auto& my = Info::My::Singleton();
    // With each mail long overdue, questStep is the only thing left that can keep the dot dark.
    for (int i = 0; i < 5; ++i) my.Set_Mail_Time(i, Info::kEarliestTime);  // every mail waiting
    my.questStep = 0;
    h.StepFrames(2);
    EXPECT_FALSE(lobby().MailNotice());
    // Nothing about the mails changes between the two checks. Moving questStep from 0 to 1 is
    // enough to let the dot appear within two frames.
    my.questStep = 1;
    h.StepFrames(2);
    EXPECT_TRUE(lobby().MailNotice());
}

// Adds the popup and the live save record to the lobby fixture. Tests write money, meat and grade
// straight into the record, so only StoredSaveRecord shows whether a purchase was saved as well.
class BuyMeat : public LobbyHub {
protected:
    BuyMeatPopup& Open() {
        EXPECT_TRUE(h.Tap("Canvas/meat_Button"));
        h.StepFrames(2);
        return *Shown<BuyMeatPopup>();
    }
    // Slides to `n` pieces as a finger would: a press on the bar at that point.
    void Slide(BuyMeatPopup& p, int n) { p.slider()->SetValue(static_cast<float>(n)); }
    Info::Chef_Save_Item& record() { return Info::Chef_Save_Item::Singleton(); }
};

TEST_F(BuyMeat, PaysTheGradesPriceToTheLastCoinAndNoMore) {
    // The price comes from the game's table and the amounts are multiples of it, so a change of
    // price does not break the test.
    const int price = Data::NewMeatData::Singleton().GetData(0)->meat_BuyPrice;
    record().save_Money = 50 * price;
    record().meat_SaveCount = 10;
    BuyMeatPopup& p = Open();
    EXPECT_EQ(p.buy_Cost, price);

    // One piece more than the money covers. The refusal must leave both money and meat alone,
    // since the exact purchase below starts from the same amounts.
    Slide(p, 51);
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/buy_Button"));
    EXPECT_EQ(record().save_Money, 50 * price);
    EXPECT_EQ(record().meat_SaveCount, 10);
    EXPECT_EQ(h.Text("BuyMeatPopup/board/message/text"), "Not enough coins.");

    Slide(p, 50);
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/buy_Button"));
    EXPECT_EQ(record().save_Money, 0);
    EXPECT_EQ(record().meat_SaveCount, 60);
    // 10 in stock plus 50 bought. The stored record is read without stepping a frame, so the
    // purchase has to save as part of the tap.
    EXPECT_EQ(h.StoredSaveRecord()["meat_SaveCount"], 60);
    EXPECT_EQ(Info::My::Singleton().firstPlay, 2);

    // Nothing to buy: the button does nothing.
    record().save_Money = 1000;
    // The 1000 coins make sure that the zero amount, and not a lack of money, is what stops the
    // purchase.
    Slide(p, 0);
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/buy_Button"));
    EXPECT_EQ(record().save_Money, 1000);
    EXPECT_EQ(record().meat_SaveCount, 60);
}

TEST_F(BuyMeat, MaxTheSliderAndTheTexts) {
    const int price = Data::NewMeatData::Singleton().GetData(0)->meat_BuyPrice;
    BuyMeatPopup& p = Open();
    // The first opening starts at 50 pieces, unlike the later one below, which starts at 0.
    EXPECT_EQ(h.Text("BuyMeatPopup/board/countValue"), "Amount: 50");
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/max_Button"));
    EXPECT_EQ(p.slider()->value(), 100);
    EXPECT_EQ(h.Text("BuyMeatPopup/board/countValue"), "Amount: 100");
    EXPECT_EQ(h.Text("BuyMeatPopup/board/costValue"), "Total: " + std::to_string(100 * price));
    EXPECT_EQ(h.Text("BuyMeatPopup/board/slider/handleArea/handle/text"), "100 pcs");
    // Closing leaves the slider at 0 for the next opening.
    h.Back();
    EXPECT_EQ(Shown<BuyMeatPopup>(), nullptr);
    BuyMeatPopup& again = Open();
    EXPECT_EQ(again.slider()->value(), 0);
    EXPECT_EQ(h.Text("BuyMeatPopup/board/countValue"), "Amount: 0");
}

TEST_F(BuyMeat, AGradeUpgradedSinceTheLastOpeningChargesTheNewPrice) {
    // Opens the popup once at the old grade, so that a price kept from that opening would show up
    // as wrong after the upgrade.
    Open();
    h.Back();
    record().meat_Level = 5;
    const int price = Data::NewMeatData::Singleton().GetData(5)->meat_BuyPrice;
    // If both grades cost the same, the checks below would pass even with the old price.
    ASSERT_NE(price, Data::NewMeatData::Singleton().GetData(0)->meat_BuyPrice);
    record().save_Money = 10000;
    BuyMeatPopup& p = Open();
    EXPECT_EQ(p.buy_Cost, price);
    // The amount has to be set again because the slider is at 0 after a closing.
    Slide(p, 10);
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/buy_Button"));
    EXPECT_EQ(record().save_Money, 10000 - 10 * price);
}

// The switch is held by ShiftStart, not by the popup, so the flag and the tick are checked
// separately after each press.
TEST_F(BuyMeat, TheAutomaticPurchaseSwitchFlipsAndShows) {
    Open();
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/auto_Button"));
    EXPECT_TRUE(ShiftStart::Singleton().autoBuy);
    EXPECT_TRUE(h.Find("BuyMeatPopup/board/auto_Button/box/check")->activeSelf());
    ASSERT_TRUE(h.Tap("BuyMeatPopup/board/auto_Button"));
    EXPECT_FALSE(ShiftStart::Singleton().autoBuy);
    EXPECT_FALSE(h.Find("BuyMeatPopup/board/auto_Button/box/check")->activeSelf());
}

// Scrolls the options' list so a node in it shows, as a player would.
void ScrollTo(zt::GameHarness& h, const std::string& path) {
    engine::Node* n = h.Find(path);
    EXPECT_NE(n, nullptr) << path;
    // A wrong path is reported above and not scrolled to, so the null node is never dereferenced.
    if (n) h.Find("Option_Popup/board/list")->GetComponent<engine::ScrollRect>()->Reveal(*n);
    // One frame lets the new scroll position take effect before the caller taps.
    h.StepFrames(1);
}

class Options : public LobbyHub {
protected:
    static constexpr const char* kList = "Option_Popup/board/list";
    void Open() {
        ASSERT_TRUE(h.Tap("Canvas/TopUI/option_Button"));
        h.StepFrames(2);
        ASSERT_NE(Shown<Option_Popup>(), nullptr);
    }
    // The path of a node in a row of the list, scrolled into sight as a player would.
    std::string Row(const std::string& path) {
        // Besides returning the full path, this scrolls the list, so the popup must be open. Used
        // as the argument of Tap, it runs first and brings the row into the window before the
        // press.
        const std::string full = std::string(kList) + "/content/" + path;
        ScrollTo(h, full);
        return full;
    }
    // Whether the whole of a node lies inside the list's window.
    bool InSight(const std::string& path) {
        // Runs the layout first, because the rectangles read below would otherwise date from
        // before the last scroll.
        h.world().Layout(false);
        const engine::Rect v = h.Find(kList)->layoutRect(), r = h.Find(path)->layoutRect();
        // Only the vertical extent counts, with half a pixel of slack at each end for rounding.
        return r.y >= v.y - 0.5f && r.y + r.h <= v.y + v.h + 0.5f;
    }
    // Gives the first player registered for the main screen music, or null when the container has
    // no entry for it or an empty one.
    static SoundWrapper* MusicPlayer() {
        auto& dic = SoundContainer::Singleton().soundDic;
        auto it = dic.find(SoundType::Vrl_bgm_MainScreen);
        return it == dic.end() || it->second.empty() ? nullptr : it->second.front();
    }
    static bool Playing(const std::string&) {
        SoundWrapper* p = MusicPlayer();
        return p && p->isUse;
    }
    static float MusicPlayerVolume() {
        SoundWrapper* p = MusicPlayer();
        // -1 cannot be a real volume, so a missing player fails a comparison instead of passing
        // for silence.
        return p && p->source ? p->source->volume() : -1.f;
    }
};

// One version everywhere: the options say what `zindorra --version` says.
TEST_F(Options, ShowTheProgramsVersion) {
    Open();
    EXPECT_EQ(h.Text(Row("version")), "Version " + std::string(build::kVersion));
}

// The two volumes share their shape: − and + step by a tenth, the slider sets any level,
// 0 is the old "off" (kept in step in its key) and stops what plays.
TEST_F(Options, EachVolumeStepsSlidesAndKeepsTheOldSwitchInStep) {
    struct Case {
        const char* row;
        const char* switchKey;
        const char* volumeKey;
        SoundType probe;
        float full;  // the probe's volume at 100 %
    };
    for (const Case& c :
         {Case{"music", "sound_Option", settings::kMusicVolumeKey, SoundType::Vrl_bgm_MainScreen, 0.5f},
          Case{"effect", "effect_Option", settings::kEffectVolumeKey, SoundType::Vrl_Effect_BtnTouch,
               0.5f}}) {
        SCOPED_TRACE(c.row);
        Open();
        const std::string row = std::string(c.row) + "/";
        EXPECT_EQ(h.Text(Row(row + "slider/handleArea/handle/value")), "100%");
        ASSERT_TRUE(h.Tap(Row(row + "down_Button")));
        EXPECT_EQ(h.PrefInt(c.volumeKey), 90);
        // The old switch may not have been written yet while the volume is above 0; a missing key
        // counts as 0, which means on.
        EXPECT_EQ(h.PrefInt(c.switchKey).value_or(0), 0);
        // The level scales the sound's own full volume: at 90 % a probe with 0.5 must give 0.45.
        EXPECT_FLOAT_EQ(SoundContainer::Volume(c.probe), c.full * 0.9f);
        auto* slider = h.Find(Row(row + "slider"))->GetComponent<engine::Slider>();
        slider->SetValue(0);
        EXPECT_EQ(h.PrefInt(c.volumeKey), 0);
        EXPECT_EQ(h.PrefInt(c.switchKey), 1) << "0 is the old off";
        EXPECT_EQ(SoundContainer::Volume(c.probe), 0.f);
        EXPECT_EQ(h.Text(Row(row + "slider/handleArea/handle/value")), "0%");
        ASSERT_TRUE(h.Tap(Row(row + "down_Button")));
        EXPECT_EQ(h.PrefInt(c.volumeKey), 0) << "no lower than silent";
        ASSERT_TRUE(h.Tap(Row(row + "up_Button")));
        EXPECT_EQ(h.PrefInt(c.volumeKey), 10);
        // Leaving silence has to clear the old switch too, or the two keys would contradict each
        // other.
        EXPECT_EQ(h.PrefInt(c.switchKey), 0);
        slider->SetValue(100);
        h.Back();
        EXPECT_EQ(Shown<Option_Popup>(), nullptr) << "Escape closes the options";
        h.StepFrames(2);
    }
}

TEST_F(Options, MusicDownToNothingStopsItAndUpAgainStartsTheLobbyMusic) {
    Open();
    auto* slider = h.Find(Row("music/slider"))->GetComponent<engine::Slider>();
    slider->SetValue(0);
    h.StepFrames(1);
    EXPECT_FALSE(Playing("lobby music"));
    const size_t clips = h.audio().history().size();
    // Setting 0 again must add no entry to the audio history, which is compared by its length.
    slider->SetValue(0);
    EXPECT_EQ(h.audio().history().size(), clips) << "a second 0 plays nothing";
    slider->SetValue(40);
    h.StepFrames(1);
    EXPECT_TRUE(Playing("lobby music"));
    slider->SetValue(80);
    h.StepFrames(1);
    // At 80 % the player's full 0.5 becomes 0.4. The change must reach the player already running,
    // not just the next one started.
    EXPECT_FLOAT_EQ(MusicPlayerVolume(), 0.5f * 0.8f) << "what plays follows the slider";
}

// The comfort switches share their shape: "on" stores 1 and ticks its side, "off" 0.
TEST_F(Options, ComfortSwitchesStoreTheirPreference) {
    struct Case {
        const char* row;
        const char* key;
        bool (*read)();
    };
    Open();
    // Each case carries the settings getter as well as the key, so the test checks both that the
    // press is stored and that the rest of the program reads it.
    for (const Case& c : {Case{"reducedMotion", settings::kReducedMotionKey, settings::ReducedMotion},
                          Case{"largeText", settings::kLargeTextKey, settings::LargeText},
                          Case{"assist", settings::kAssistKey, settings::Assist}}) {
        SCOPED_TRACE(c.row);
        const std::string row = std::string(c.row) + "/";
        EXPECT_FALSE(c.read()) << "off at first";
        // The check sits inside the mark, so activeInHierarchy is needed: hiding the mark hides
        // the check without changing the check's own flag.
        EXPECT_TRUE(h.Find(Row(row + "off_Button/mark/check"))->activeInHierarchy());
        ASSERT_TRUE(h.Tap(Row(row + "on_Button")));
        EXPECT_EQ(h.PrefInt(c.key), 1);
        EXPECT_TRUE(c.read());
        EXPECT_TRUE(h.Find(Row(row + "on_Button/mark/check"))->activeInHierarchy());
        EXPECT_FALSE(h.Find(Row(row + "off_Button/mark"))->activeSelf());
        ASSERT_TRUE(h.Tap(Row(row + "off_Button")));
        EXPECT_EQ(h.PrefInt(c.key), 0);
    }
    ASSERT_TRUE(h.Tap(Row("largeText/on_Button")));
    h.StepFrames(1);
    EXPECT_EQ(h.world().textScale, settings::kLargeTextScale) << "the screens follow at once";
    ASSERT_TRUE(h.Tap(Row("largeText/off_Button")));
    h.StepFrames(1);
    EXPECT_EQ(h.world().textScale, 1.f);
}

// Keys alone set a volume: the slider takes the focus and the left and right keys move it.
TEST_F(Options, ArrowsMoveAFocusedVolumeSlider) {
    Open();
    const std::string slider = Row("music/slider");
    engine::Node* target = h.Find(slider);
    // Tab is pressed at most 20 times, so a focus that never arrives fails the assertion below
    // instead of looping for ever.
    for (int i = 0; i < 20 && h.world().focus.Current(h.world()) != target; ++i) {
        h.world().input.QueueKey(engine::Key::Tab);
        h.StepFrames(1);
    }
    ASSERT_EQ(h.world().focus.Current(h.world()), target);
    // The keys move by 5, half a step of the buttons. From 100 the sequence is 95, 90 and back to
    // 95.
    for (auto [key, volume] :
         {std::pair{engine::Key::Left, 95}, {engine::Key::Left, 90}, {engine::Key::Right, 95}}) {
        h.world().input.QueueKey(key);
        h.StepFrames(1);
        EXPECT_EQ(h.PrefInt(settings::kMusicVolumeKey), volume);
        EXPECT_EQ(h.world().focus.Current(h.world()), target) << "left and right stay on the slider";
    }
}

// A profile from before the volumes: its "off" reads as silent, its "on" as full.
TEST_F(Options, AStoredOffSwitchIsVolumeNothing) {
    auto& prefs = h.world().prefs();
    for (auto [off, volume] : {std::pair{1, 0}, {0, 100}}) {
        // With both volume keys removed, the levels read below can come only from the old
        // switches, where 1 means off and so reads as 0.
        prefs.DeleteKey(settings::kMusicVolumeKey);
        prefs.DeleteKey(settings::kEffectVolumeKey);
        Info::My::Singleton().Sound_Option(off);
        Info::My::Singleton().Effect_Option(off);
        EXPECT_EQ(settings::MusicVolume(), volume);
        EXPECT_EQ(settings::EffectVolume(), volume);
        Open();
        EXPECT_EQ(h.Text(Row("music/slider/handleArea/handle/value")), std::to_string(volume) + "%");
        h.Back();
        h.StepFrames(2);
    }
}

// Keys alone reach every row: the focus goes down the list and scrolls it along.
TEST_F(Options, TheFocusScrollsTheListToEveryRow) {
    // The address must be set before the popup opens, because the row is hidden without one.
    h.world().Singleton<ExternalLinks>().social = "https://links.test/community";  // the last row shows
    Open();
    const std::string last = std::string(kList) + "/content/community_Button";
    // Makes sure there is something to scroll; if the last row were visible already, the test
    // would show nothing.
    EXPECT_FALSE(InSight(last)) << "the list is longer than its window";
    bool reached = false;
    for (int i = 0; i < 40 && !reached; ++i) {
        h.world().input.QueueKey(engine::Key::Tab);
        h.StepFrames(1);
        engine::Node* f = h.world().focus.Current(h.world());
        reached = f == h.Find(last);
        // The focus can also be empty or on a control outside the list, and those stops are not
        // held to the list's window.
        if (f && f->Path().find("/list/content/") != std::string::npos) {
            EXPECT_TRUE(InSight(f->Path())) << f->Path();
        }
    }
    EXPECT_TRUE(reached);
    EXPECT_TRUE(InSight(last));
    h.world().input.QueueKey(engine::Key::Enter);
    h.StepFrames(1);
    // Exactly one address opened also shows that tabbing past the other rows pressed none that
    // lead outside.
    EXPECT_EQ(h.platform().openedUrls().size(), 1u) << "Enter presses the row scrolled to";
}

TEST_F(Options, TheOtherGamesPanelIsSwitchedOnAndOffForGood) {
    // This preference runs the other way from the comfort switches: 0 means the panel is on and 1
    // means it is off.
    h.world().prefs().SetInt("moreGames_Option", 0);
    Open();
    EXPECT_TRUE(h.Find(Row("moreGames/on_Button/mark"))->activeSelf());
    ASSERT_TRUE(h.Tap(Row("moreGames/off_Button")));
    EXPECT_EQ(h.PrefInt("moreGames_Option"), 1);
    EXPECT_TRUE(h.Find(Row("moreGames/off_Button/mark"))->activeSelf());
    EXPECT_FALSE(h.Find(Row("moreGames/on_Button/mark"))->activeSelf());
    ASSERT_TRUE(h.Tap(Row("moreGames/on_Button")));
    EXPECT_EQ(h.PrefInt("moreGames_Option"), 0);
}

TEST_F(Options, MusicInTheBackgroundIsTheFocusLossChoice) {
    Open();
    EXPECT_TRUE(h.Find(Row("bgMusic/off_Button/mark"))->activeSelf()) << "off at first";
    EXPECT_FALSE(h.Find(Row("bgMusic/on_Button/mark"))->activeSelf());
    ASSERT_TRUE(h.Tap(Row("bgMusic/on_Button")));
    EXPECT_EQ(h.PrefInt(InputManager::kMusicInBackgroundKey), 1);
    EXPECT_TRUE(h.Find(Row("bgMusic/on_Button/mark"))->activeSelf());
    // Losing the focus is queued like other input, so the audio is checked only after the next
    // frame.
    h.world().input.LoseFocus();
    h.StepFrames(1);
    EXPECT_TRUE(h.audio().keepsMusic()) << "the window in the background keeps its music";
    // The focus has to come back before it can be lost a second time with the other choice.
    h.world().input.GainFocus();
    h.StepFrames(1);
    ASSERT_TRUE(h.Tap(Row("bgMusic/off_Button")));
    EXPECT_EQ(h.PrefInt(InputManager::kMusicInBackgroundKey), 0);
    h.world().input.LoseFocus();
    h.StepFrames(1);
    EXPECT_FALSE(h.audio().keepsMusic());
}

// Played from the first start, as a player reaches the options.
TEST(OptionsLanguage, TheActiveLanguageChangesNothingAnotherRestartsAtTheTitle) {
    // Uses a plain harness instead of the lobby fixture, so the walk begins at the program's own
    // first scene.
    zt::GameHarness h;
    // The walk runs twice, and the terms are accepted only if the title asks for them, so the same
    // helper serves the first start and the restart.
    auto toLobby = [&] { zt::WalkToLobby(h, zt::Terms::IfAsked); };
    toLobby();
    // A fatal failure inside the helper does not end this test by itself, so it is checked here
    // before anything is tapped.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(h.Tap("Canvas/TopUI/option_Button"));
    h.StepFrames(2);
    ScrollTo(h, "Option_Popup/board/list/content/languages/lang_eng");
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/languages/lang_eng"));
    h.StepFrames(2);
    EXPECT_EQ(h.world().sceneName(), "Lobby");
    EXPECT_NE(Shown<Option_Popup>(), nullptr);

    ScrollTo(h, "Option_Popup/board/list/content/languages/lang_deu");
    ASSERT_TRUE(h.Tap("Option_Popup/board/list/content/languages/lang_deu"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 2));
    // lang_deu is stored as 6. The same value is read again after the second walk, which shows
    // that the restart does not reset the choice.
    EXPECT_EQ(h.PrefInt("lang_Option"), 6);
    toLobby();
    EXPECT_EQ(h.Text("Canvas/start_Button"), "Öffnen");
    EXPECT_EQ(h.PrefInt("lang_Option"), 6);
}

TEST_F(Options, TheCommunityPageIsTheBuildSettingAndHiddenWithoutOne) {
    h.world().Singleton<ExternalLinks>().social = "https://links.test/community";
    Open();
    ASSERT_TRUE(h.Tap(Row("community_Button")));
    ASSERT_EQ(h.platform().openedUrls(), std::vector<std::string>{"https://links.test/community"});
    UIManager::Singleton().AllCloseUI();
    h.StepFrames(2);
    // Clearing the address takes effect at the next opening, which is why the popup was closed
    // first.
    h.world().Singleton<ExternalLinks>().social.clear();
    Open();
    // TryTap is used because the tap is meant to miss: it reports the row's state without counting
    // the miss as a failure.
    EXPECT_FALSE(h.TryTap(std::string(kList) + "/content/community_Button").active);
}

TEST(OptionCodes, LanguageButtonsByName) {
    EXPECT_EQ(Option_Popup::LangCodeOf("lang_eng"), 0);
    EXPECT_EQ(Option_Popup::LangCodeOf("lang_esp"), 7);
    EXPECT_EQ(Option_Popup::LangCodeOf("lang_chs"), 4);
    // A node that is not a language button gives -1, which cannot be confused with a language,
    // since 0 is already one.
    EXPECT_EQ(Option_Popup::LangCodeOf("mark"), -1);
}

}  // namespace
