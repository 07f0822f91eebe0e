// The profile: settings in their own keys, timers and counters kept in the save record.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"
#include "profile/My.h"
#include "support/TestWorld.h"

using Info::Chef_Save_Item;
using Info::DateTime;
using Info::My;

namespace {

// Runs the player's profile, its settings, timers and counters, against a preference store and a
// clock held in memory. Each test starts from an empty store and a fixed time; the tests change
// values through My or directly on Chef_Save_Item, then compare the live record with the text
// saved under "csi". The store and clock belong to the fixture rather than to the world, so NewRun
// can replace the world while the saved keys stay, as a restart would.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = std::make_shared<engine::MemoryPrefsStore>();
        clock_ = std::make_shared<engine::ManualClock>(1798804800);  // 2027-01-01T12:00:00Z
        // Comes last because NewRun hands prefs_ and clock_ to the new world.
        NewRun();
    }
    void TearDown() override { world_.reset(); }
    // The player quits and starts again: a new world over the same store and clock.
    void NewRun() {
        world_.reset();
        zt::TestWorldOptions o;
        o.clock = clock_;
        o.prefs = prefs_;
        o.scratch = false;
        world_.emplace(o);
    }
    // The stored record, read back from the preference key.
    Chef_Save_Item Stored() {
        engine::World::Current().Commit();  // the end of the frame that made the change
        Chef_Save_Item r;
        // A missing key becomes an empty text here. The check is an EXPECT because gtest's ASSERT
        // macros cannot be used in a function that returns a value; after a failure the caller
        // still gets whatever was read.
        EXPECT_TRUE(r.FromStoredText(prefs_->GetString("csi").value_or("")).clean);
        return r;
    }

    std::shared_ptr<engine::MemoryPrefsStore> prefs_;
    std::shared_ptr<engine::ManualClock> clock_;
    // Declared last, so it is destroyed before the clock and store it was given.
    std::optional<zt::TestWorld> world_;
};

TEST_F(ProfileTest, TimeTextsReadBackAndTheUnreadableCountAsEarliest) {
    EXPECT_EQ(Info::TimeToText(1798804800), "2027-01-01T12:00:00Z");
    EXPECT_EQ(Info::TimeToText(Info::kEarliestTime), "0001-01-01T00:00:00Z");
    for (const char* t : {"0001-01-01T00:00:00Z", "2027-01-01T12:00:00Z", "2099-12-31T23:59:59Z"})
        EXPECT_EQ(Info::TimeToText(Info::TextToTime(t)), t);
    // A month of 13, a local date style and a missing T and Z give the same result as an empty
    // text, so a caller cannot tell a damaged time from one that was never set.
    for (const char* bad :
         {"", "garbage", "2027-13-01T00:00:00Z", "12/31/2026 11:59:59 PM", "2027-01-01 12:00:00"})
        EXPECT_EQ(Info::TextToTime(bad), Info::kEarliestTime) << bad;
}

TEST_F(ProfileTest, TimersSaveTheirTextsAndReadThemBack) {
    auto& my = My::Singleton();
    auto& rec = Chef_Save_Item::Singleton();
    my.Init();
    EXPECT_EQ(my.Get_Mail_Time(3), Info::kEarliestTime);  // never set
    EXPECT_EQ(my.First_Time(), Info::kEarliestTime);

    // 12345 seconds are 3 h 25 min 45 s, so noon becomes the 15:25:45 expected below.
    const DateTime t = 1798804800 + 12345;
    struct Timer {
        const char* name;
        std::function<void(DateTime)> set;
        std::function<DateTime()> get;
        // Takes the record as a parameter so that one reader serves both the live record and the
        // copy read back from the store.
        std::function<std::string(const Chef_Save_Item&)> text;
    };
    // Mail 4 and temple 19 are the last valid indexes; 5 and 20 are tried as out of range further
    // down.
    const Timer timers[] = {
        {"mail 4", [&](DateTime v) { my.Set_Mail_Time(4, v); }, [&] { return my.Get_Mail_Time(4); },
         [](const Chef_Save_Item& r) { return r.save_Mail_AD_Time[4]; }},
        {"buff box 4", [&](DateTime v) { my.Set_AdBox_Buff_Time(4, v); },
         [&] { return my.Get_ADBox_Buff_Time(4); },
         [](const Chef_Save_Item& r) { return r.adBox_Buff_Time[4]; }},
        {"temple level-up 19", [&](DateTime v) { my.Set_Temple_LvUp_Time(19, v); },
         [&] { return my.Get_Temple_LvUp_Time(19); },
         [](const Chef_Save_Item& r) { return r.save_Temple_LvUp_Time[19]; }},
        {"temple reward 2", [&](DateTime v) { my.Set_Temple_Reward_Time(2, v); },
         [&] { return my.Get_Temple_Reward_Time(2); },
         [](const Chef_Save_Item& r) { return r.temple_Get_Reward_Time[2]; }},
        {"first start", [&](DateTime v) { my.Set_First_Time(v); }, [&] { return my.First_Time(); },
         [](const Chef_Save_Item& r) { return r.first_Time; }},
    };
    for (const auto& timer : timers) {
        SCOPED_TRACE(timer.name);
        timer.set(t);
        EXPECT_EQ(timer.get(), t);
        EXPECT_EQ(timer.text(rec), "2027-01-01T15:25:45Z");
        EXPECT_EQ(timer.text(Stored()), "2027-01-01T15:25:45Z");  // saved at once
    }
    // Indexes outside the arrays are refused, not written somewhere else.
    const std::string before = rec.ToJson();
    // Comparing the whole record as JSON also catches a bad index that lands in a neighbouring
    // field.
    my.Set_Mail_Time(5, t);
    my.Set_AdBox_Buff_Time(-1, t);
    EXPECT_EQ(rec.ToJson(), before);
    EXPECT_EQ(my.Get_Temple_LvUp_Time(20), Info::kEarliestTime);
}

TEST_F(ProfileTest, TempleOpenTimeStartsTheRewardClockOfItsUnit) {
    // A clock of -1 matches no k in the loop below, so for steps 10 and 1 all three reward times
    // must stay unset.
    const struct {
        int step;
        int clock;
    } cases[] = {{0, 0}, {9, 1}, {11, 2}, {10, -1}, {1, -1}};
    const DateTime t = 1798804800 + 99;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Without a new run, the clock started by step 0 would still be set when step 9 expects it
        // to be unset. The references are taken again afterwards for the same reason.
        NewRun();
        auto& my = My::Singleton();
        auto& rec = Chef_Save_Item::Singleton();
        // The step must be in place before the open time is set, since it decides which reward
        // clock starts.
        rec.temple_Open_Step = c.step;
        my.Temple_Open_Time(t);
        EXPECT_EQ(my.Temple_Open_Time(), t);
        EXPECT_EQ(Stored().save_Temple_Open_Time, Info::TimeToText(t));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(my.Get_Temple_Reward_Time(k), k == c.clock ? t : Info::kEarliestTime) << k;
            // An unset time is stored as an empty text, while the getter reports it as
            // kEarliestTime.
            EXPECT_EQ(Stored().temple_Get_Reward_Time[k], k == c.clock ? Info::TimeToText(t) : "") << k;
        }
    }
}

TEST_F(ProfileTest, MissionCountersWriteOnlyTheirOwnEntry) {
    auto& my = My::Singleton();
    auto& rec = Chef_Save_Item::Singleton();
    my.Init();
    my.Set_Mission_Count(2, 1, 5);
    // The nine counters lie in rows of three: 2 * 3 + 1 = 7. In the same way (1, 2) below is entry
    // 5, which holds 6, and (3, 0) would be entry 9, past the end, so it gives -1.
    EXPECT_EQ(rec.mission_Count[7], 5);
    EXPECT_EQ(Stored().mission_Count[7], 5);
    EXPECT_EQ(my.Get_Mission_Count(2, 1), 5);

    // Start-up loads the record after the profile filled its caches; a counter
    // written then must not bring the stale cache back over the loaded ones.
    rec.mission_Count = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    my.Set_Mission_Count(0, 0, 50);
    EXPECT_EQ(Stored().mission_Count, (std::array<int, 9>{50, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(my.Get_Mission_Count(1, 2), 6);
    EXPECT_EQ(my.Get_Mission_Count(3, 0), -1);
}

TEST_F(ProfileTest, SettingsLiveInTheirOwnKeys) {
    // Put in the store before Init runs. effect_Option is left out on purpose, to show that an
    // absent key reads as 0.
    prefs_->SetInt("turorial_Save_Level", 0);
    prefs_->SetInt("sound_Option", 1);
    prefs_->SetInt("lang_Option", 5);
    prefs_->SetInt("isSav_CSI", 1);
    auto& my = My::Singleton();
    auto& rec = Chef_Save_Item::Singleton();
    rec.quest_Current_Level = 0;
    my.Init();
    EXPECT_EQ(my.Turorial_Save_Level(), 1);               // 0 reads as 1 ...
    EXPECT_EQ(prefs_->GetInt("turorial_Save_Level"), 0);  // ... and is not written back
    EXPECT_EQ(my.Sound_Option(), 1);
    EXPECT_EQ(my.Lang_Option(), 5);
    EXPECT_EQ(my.IsSav_CSI(), 1);
    EXPECT_EQ(my.Effect_Option(), 0);  // absent
    // Init raises a quest level of 0 to 1 on the record itself, unlike the tutorial level, whose
    // stored 0 stays.
    EXPECT_EQ(rec.quest_Current_Level, 1);

    my.Effect_Option(1);
    my.FirstPlay(100);
    my.QuestStep(1);
    my.isFirstPlay(false);
    EXPECT_EQ(prefs_->GetInt("effect_Option"), 1);
    EXPECT_EQ(prefs_->GetInt("firstPlay"), 100);
    EXPECT_EQ(prefs_->GetInt("questStep"), 1);
    // The key receives 1 even though false was passed, so its value cannot be read as the flag;
    // the getter gives the real answer.
    EXPECT_EQ(prefs_->GetInt("isFirst"), 1);  // always 1
    EXPECT_FALSE(my.isFirstPlay());

    my.Quest_Current_Count(17);
    EXPECT_EQ(rec.quest_Current_Count, 17);
    EXPECT_EQ(Stored().quest_Current_Count, 17);
    // The getter must follow the record, so a copy cached by the profile would fail here.
    rec.quest_Current_Level = 6;  // changed on the record directly
    EXPECT_EQ(my.Quest_Current_Level(), 6);
}

TEST_F(ProfileTest, DamagedTextIsKeptEvenWithoutAStoreOnDisk) {
    // A world whose preferences live in memory has the in-memory archive: the text
    // still goes aside there.
    prefs_->SetString("csi", "%%%");
    // Set along with the text, the way a run that had saved would leave both keys.
    prefs_->SetInt("isSav_CSI", 1);
    My::Singleton().Init();
    Chef_Save_Item::Singleton().Load_Start();
    EXPECT_EQ(Chef_Save_Item::Singleton().loadStatus(), Chef_Save_Item::LoadStatus::StartedNew);
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(world_->world().archive().Quarantined().size(), 1u);
    EXPECT_EQ(world_->world().archive().Quarantined()[0].text, "%%%");
    // Stored() also checks that the text reads clean, so this fails if "%%%" is still under the
    // key.
    EXPECT_EQ(Stored().save_Money, 20000);  // the new record is stored readably
}

}  // namespace
