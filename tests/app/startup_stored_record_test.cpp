// What a start makes of the data folder an earlier run left: a save marker that was
// lost, garbled or cut off in the clock check's restart, a damaged record with or
// without a backup, a first run that quit early. A record that can be read is never
// replaced by a new game, and the record the player goes on with has a first-start
// and a daily-reset time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BuildConfig.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"
#include "profile/My.h"
#include "profile/TimeText.h"
#include "support/GameHarness.h"

namespace {

using Status = Info::Chef_Save_Item::LoadStatus;

constexpr int64_t kFirstStart = 1798761600;  // 2027-01-01T00:00:00Z
constexpr int64_t kDay = 86400;

// The progress an earlier run stored: started on kFirstStart, reset daily an hour later.
nlohmann::ordered_json Progress() {
    Info::Chef_Save_Item r;
    r.save_Money = 123456;
    r.meat_Level = 3;
    r.quest_Current_Level = 9;
    r.first_Time = Info::TimeToText(kFirstStart);
    r.today_Time = Info::TimeToText(kFirstStart + 3600);
    return r.ToJsonValue();
}
std::string Sealed(const nlohmann::ordered_json& j) {
    return Info::Cryptolect::Encrypt(j.dump(), build::kSaveKey);
}

struct Folder {
    const char* name;
    std::function<void(store::SqlitePrefsStore&)> prepare;
    int64_t now;         // the clock of this start
    Status status;       // what the load made of the record
    int money;           // the progress the player goes on with
    int64_t firstStart;  // the record's first_Time afterwards
    int64_t dailyReset;  // and its today_Time
    int lang;            // 6 stays as chosen; 1 is chosen again from the (Japanese) system
};

TEST(StartupStoredRecord, AReadableRecordIsKeptWhateverTheMarkerSays) {
    const int64_t later = kFirstStart + 2 * kDay;
    const int64_t setBack = kFirstStart - kDay;
    auto progress = [](store::SqlitePrefsStore& s) { s.SetString("csi", Sealed(Progress())); };
    const Folder folders[] = {
        {"marker 0 (killed in the clock check's restart, clock right again)",
         [&](auto& s) {
             progress(s);
             s.SetInt("isSav_CSI", 0);
         },
         later, Status::Ok, 123456, kFirstStart, kFirstStart + 3600, 6},
        {"marker missing", progress, later, Status::Ok, 123456, kFirstStart, kFirstStart + 3600, 6},
        {"marker a text",
         [&](auto& s) {
             progress(s);
             s.SetString("isSav_CSI", "1x");
         },
         later, Status::Ok, 123456, kFirstStart, kFirstStart + 3600, 6},
        {"marker a float",
         [&](auto& s) {
             progress(s);
             s.SetFloat("isSav_CSI", 1.0f);
         },
         later, Status::Ok, 123456, kFirstStart, kFirstStart + 3600, 6},
        // The clock check's own restart: the progress stays, the start times and the
        // language start over.
        {"marker 0, clock still set back",
         [&](auto& s) {
             progress(s);
             s.SetInt("isSav_CSI", 0);
         },
         setBack, Status::Ok, 123456, setBack, setBack, 1},
        {"marker 0, record garbled, a backup",
         [&](auto& s) {
             s.PushSaveBackup(Sealed(Progress()));
             s.SetString("csi", "%%% not a save %%%");
             s.SetInt("isSav_CSI", 0);
         },
         later, Status::RecoveredFromBackup, 123456, kFirstStart, kFirstStart + 3600, 6},
        {"marker and record gone, a backup", [&](auto& s) { s.PushSaveBackup(Sealed(Progress())); }, later,
         Status::RecoveredFromBackup, 123456, kFirstStart, kFirstStart + 3600, 6},
        // Damaged with nothing to recover from: whatever is left gets this start's times.
        {"record garbled, no backup",
         [&](auto& s) {
             s.SetString("csi", "%%% not a save %%%");
             s.SetInt("isSav_CSI", 1);
         },
         later, Status::StartedNew, 20000, later, later, 6},
        // Nothing readable and no marker: a new game, but the damaged text is kept aside.
        {"marker 0, record garbled, no backup",
         [&](auto& s) {
             s.SetString("csi", "%%% not a save %%%");
             s.SetInt("isSav_CSI", 0);
         },
         later, Status::StartedNew, 20000, later, later, 1},
        {"record partly readable, no backup",
         [&](auto& s) {
             auto j = Progress();
             j["first_Time"] = 5;
             j["today_Time"] = nullptr;
             s.SetString("csi", Sealed(j));
             s.SetInt("isSav_CSI", 1);
         },
         later, Status::Repaired, 123456, later, later, 6},
        // A first run that quit before its next save stored no daily-reset time.
        {"first run quit early",
         [&](auto& s) {
             auto j = Progress();
             j["today_Time"] = "";
             s.SetString("csi", Sealed(j));
             s.SetInt("isSav_CSI", 1);
         },
         later, Status::Ok, 123456, kFirstStart, later, 6},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        zt::TempDir dir;
        std::string left;  // the save text the earlier run left
        {
            auto s = store::OpenPrefsStore(dir.path());
            s->SetInt("lang_Option", 6);
            s->SetInt("TEMSCOUNT", 1000);
            f.prepare(*s);
            left = s->GetString("csi").value_or("");
        }
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        o.utc = f.now;
        o.locale = "ja_JP.UTF-8";
        zt::GameHarness h(o);
        ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
        h.StepFrames(3);
        ASSERT_EQ(h.world().sceneName(), "Title");

        auto& record = Info::Chef_Save_Item::Singleton();
        EXPECT_EQ(record.loadStatus(), f.status);
        EXPECT_EQ(record.save_Money, f.money);
        EXPECT_EQ(Info::My::Singleton().isSav_CSI, 1);
        EXPECT_EQ(h.PrefInt("isSav_CSI"), 1);
        EXPECT_EQ(Info::My::Singleton().lang_Option, f.lang);
        // What the next start reads: the same progress and both times.
        auto stored = h.StoredSaveRecord();
        ASSERT_FALSE(stored.is_null());
        EXPECT_EQ(stored["save_Money"], f.money);
        EXPECT_EQ(stored["first_Time"], Info::TimeToText(f.firstStart));
        EXPECT_EQ(stored["today_Time"], Info::TimeToText(f.dailyReset));
        EXPECT_EQ(Info::My::Singleton().First_Time(), f.firstStart);
        // A text that could not be used as it was is kept aside, and only then replaced.
        const auto kept = h.world().archive().Quarantined();
        if (f.status == Status::Ok || left.empty()) {
            EXPECT_TRUE(kept.empty());
        } else {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].text, left);
        }
    }
}

}  // namespace
