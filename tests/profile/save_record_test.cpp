// The save record: its stored form, what a load copies, and what happens to a stored
// text that cannot be read (kept aside, never lost, the player told).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "BuildConfig.h"
#include "data/CSVReader.h"
#include "data/ProgressionTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"
#include "profile/My.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using Info::Chef_Save_Item;
using Info::Cryptolect;
using Info::My;
using Status = Chef_Save_Item::LoadStatus;

namespace {

std::string Fixture(const char* name) {
    std::ifstream f(fs::path(__FILE__).parent_path() / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// One run of the game over a real store in a folder of its own; Restart() is the
// player quitting and starting again.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zindorra_profile_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        clock_ = std::make_shared<engine::ManualClock>(1798804800);  // 2027-01-01T12:00:00Z
        Restart();
    }
    void TearDown() override {
        world_.reset();
        store_.reset();
        fs::remove_all(dir_);
    }
    void Restart() {
        world_.reset();
        store_.reset();
        store_ = store::OpenPrefsStore(dir_.string());
        zt::TestWorldOptions o;
        o.clock = clock_;
        o.prefs = store_;
        o.archive = store_;
        o.scratch = false;
        world_.emplace(o);
    }
    // What start-up does with a stored record.
    Chef_Save_Item& Boot() {
        My::Singleton().Init();
        Chef_Save_Item::Singleton().Load_Start();
        return Chef_Save_Item::Singleton();
    }
    // Puts a stored text in place as an earlier run would have left it.
    void StoreText(const std::string& text) {
        store_->SetString("csi", text);
        store_->SetInt("isSav_CSI", 1);
        Restart();
    }
    static std::string Sealed(const std::string& json) { return Cryptolect::Encrypt(json, build::kSaveKey); }
    std::string Yesterday() const { return engine::FormatIsoUtc(clock_->UtcNowSeconds() - 86400); }

    fs::path dir_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::shared_ptr<store::SqlitePrefsStore> store_;
    std::optional<zt::TestWorld> world_;
};

// A record with a different value in every field and every array entry.
Chef_Save_Item EveryFieldDifferent() {
    auto j = Chef_Save_Item{}.ToJsonValue();
    int n = 1;
    for (auto& [name, v] : j.items()) {
        auto fill = [&](nlohmann::ordered_json& x) {
            if (x.is_string())
                x = engine::FormatIsoUtc(1798761600 + 3607 * n++);
            else
                x = 11 * n++;
        };
        if (v.is_array())
            for (auto& e : v) fill(e);
        else
            fill(v);
    }
    Chef_Save_Item r;
    EXPECT_TRUE(r.FromJson(j.dump()).clean);
    // Levels past the tables' top and flags above 1 are taken in at their limits, which
    // still differ from the new-save values.
    r.KeepValuesInRange();
    return r;
}

TEST_F(SaveTest, NewRecordHasTheStoredFormByteForByte) {
    // new_save.json is a new record as the first release stored it; the fields added
    // since (the shift history) follow it, so the release's fields keep their bytes.
    const std::string json = Fixture("new_save.json");
    ASSERT_FALSE(json.empty());
    ASSERT_EQ(json.back(), '}');
    Chef_Save_Item fresh;
    const std::string release = json.substr(0, json.size() - 1) + ",";
    EXPECT_EQ(fresh.ToJson().substr(0, release.size()), release);
    EXPECT_EQ(fresh.ToJson().substr(release.size(), 17), "\"history_Served\":");
    // The release's text loads clean, every field as it was, with no history yet.
    Chef_Save_Item old;
    EXPECT_TRUE(old.FromJson(json).clean);
    EXPECT_EQ(old, fresh);
    // With the shipped key text, the stored text of a new record, made by an
    // independent AES/Base64 tool.
    EXPECT_EQ(Cryptolect::Encrypt(json, "ZindorraChefSave18"), Fixture("new_save.csi"));
    EXPECT_EQ(Cryptolect::Decrypt(Fixture("new_save.csi"), "ZindorraChefSave18"), json);

    // The quick writer escapes texts exactly as the JSON library would.
    Chef_Save_Item odd;
    odd.today_Time = "quote \" slash \\ tab \t nl \n ctl \x01 \x1f utf8 \xc3\xa9";
    EXPECT_EQ(odd.ToJson(), odd.ToJsonValue().dump());
    Chef_Save_Item back;
    EXPECT_TRUE(back.FromJson(odd.ToJson()).clean);
    EXPECT_EQ(back.today_Time, odd.today_Time);
}

TEST_F(SaveTest, KeyTextIsCutOrFilledToSixteenBytes) {
    // Expected texts from an independent AES/Base64 tool with the key bytes spelled out.
    const struct {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"short", "MejnSpia/JlmuZQCsWCTlg=="},                    // + eleven zero bytes
        {"ZindorraChefSave18extra", "tDCVFI44n2h+Nu7LOQ1eqA=="},  // only "ZindorraChefSave"
        {"ZindorraChefSave", "tDCVFI44n2h+Nu7LOQ1eqA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Cryptolect::Encrypt("abc", c.key), c.cipher);
        EXPECT_EQ(Cryptolect::Decrypt(c.cipher, c.key), "abc");
    }
}

TEST_F(SaveTest, StoredJsonIsWhatTheJsonLibraryWouldWrite) {
    // The record writes its JSON by hand: numbers at their limits and texts that need
    // escapes must come out as the library writes them.
    Chef_Save_Item r = EveryFieldDifferent();
    r.meat_Level = 0;
    r.save_Money = std::numeric_limits<int>::max();
    r.save_Ruby = std::numeric_limits<int>::min();
    r.history_Takings = {-1, 9, 10, 99, 100, -100, 1000000000, -999999999};
    r.today_Time = "quote \" back \\ \b\f\n\r\t \x01\x1f\x7f caf\xc3\xa9 \xe6\x97\xa5";
    r.first_Time = "";
    EXPECT_EQ(r.ToJson(), r.ToJsonValue().dump());
}

TEST_F(SaveTest, SaveThenLoadKeepsEveryField) {
    const Chef_Save_Item saved = EveryFieldDifferent();
    Chef_Save_Item::Singleton() = saved;
    ASSERT_TRUE(Chef_Save_Item::Singleton().Save_Start());
    EXPECT_EQ(store_->Backups().front(), store_->GetString("csi"));  // each save is also a backup

    Restart();
    auto& loaded = Boot();
    EXPECT_EQ(loaded.loadStatus(), Status::Ok);
    EXPECT_STREQ(loaded.loadStatusKey(), "");
    Chef_Save_Item expected = saved;
    expected.save_ADD_Mail_AD_Time = "";  // written, never read back
    EXPECT_EQ(loaded.ToJson(), expected.ToJson());
}

TEST_F(SaveTest, LoadCopiesByTheRecordsOwnRules) {
    // A stranger record: an array longer than its field, mails never claimed, the
    // add-mail time set. (A record missing fields is damaged: see GarbledCases.)
    auto j = Chef_Save_Item{}.ToJsonValue();
    j["meat_Level"] = 4;
    j["save_ADD_Mail_AD_Time"] = "2027-01-09T00:00:00Z";
    j["save_Mail_AD_Time"] = {"", "2027-01-05T10:20:30Z", "", "", ""};
    j["temple_Unit_Level"] = nlohmann::ordered_json::array();
    for (int i = 1; i <= 25; ++i) j["temple_Unit_Level"].push_back(i);
    j["today_Time"] = "2026-12-31T23:59:59Z";
    const std::string json = j.dump();
    StoreText(Sealed(json));
    auto& r = Boot();

    EXPECT_EQ(r.loadStatus(), Status::Ok);
    EXPECT_EQ(r.meat_Level, 4);
    EXPECT_EQ(r.save_ADD_Mail_AD_Time, "");  // never copied
    EXPECT_EQ(r.save_Mail_AD_Time[0], Yesterday());
    EXPECT_EQ(r.save_Mail_AD_Time[1], "2027-01-05T10:20:30Z");
    for (int i = 2; i < 5; ++i) EXPECT_EQ(r.save_Mail_AD_Time[i], Yesterday()) << i;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.temple_Unit_Level[i], i + 1);
    EXPECT_EQ(r.today_Time, "2026-12-31T23:59:59Z");
    // Loading does not write the record back.
    EXPECT_EQ(store_->GetString("csi"), Sealed(json));
}

TEST_F(SaveTest, ItemLevelsByCode) {
    auto& r = Chef_Save_Item::Singleton();
    int* byCode[] = {&r.meat_Level,      &r.grill_Level,     &r.scraper_Level, &r.breakTime_Level,
                     &r.kitchen_Level,   &r.storage_Level,   &r.heart_Level,   &r.interior_Level,
                     &r.autoGrill_Level, &r.fullSteak_Level, &r.oil_Level};
    for (int code = 1; code <= 11; ++code) *byCode[code - 1] = 100 + code;
    for (int code = -1; code <= 13; ++code)
        EXPECT_EQ(r.Get_Item_Leve(code), code >= 1 && code <= 11 ? 100 + code : -1) << code;
}

TEST_F(SaveTest, PassLanesAndPoints) {
    auto& r = Chef_Save_Item::Singleton();
    EXPECT_EQ(r.getPass(0), &r.passDaily);
    EXPECT_EQ(r.getPass(1), &r.passQuest);
    EXPECT_EQ(r.getPass(2), nullptr);
    EXPECT_EQ(r.getPassPoint(1), 0);  // quest 1
    r.quest_Current_Level = 8;
    r.passDaily[2] = 35;
    EXPECT_EQ(r.getPassPoint(1), 7);
    EXPECT_EQ(r.getPassPoint(0), 35);
    EXPECT_EQ(r.getPassPoint(2), 0);
    // A lane index past the rows, or below zero, is never ready.
    r.passDaily = {1000, -1, 1000};
    r.passQuest = {1000, -1, 0};
    EXPECT_FALSE(r.checkDailyPass());
    EXPECT_FALSE(r.checkQuestPass());
}

TEST_F(SaveTest, PassChecksLookAtTheNextRowOfBothLanes) {
    // Rows: id, points, left reward type and count, right reward type and count.
    Data::Pass_Data::Load(Data::CSVReader::LoadFromString("1,0,1,1,1,1\n2,10,1,1,1,1\n3,20,1,1,1,1\n"),
                          Data::CSVReader::LoadFromString("1,1,1,1,1,1\n2,3,1,1,1,1\n"));
    auto& r = Chef_Save_Item::Singleton();
    const struct {
        std::array<int, 3> daily;
        bool ready;
    } daily[] = {
        {{0, 0, 0}, true},                         // first row needs 0 points
        {{1, 1, 9}, false},                        // both lanes wait for 10
        {{1, 1, 10}, true},   {{3, 1, 10}, true},  // only the right lane can claim
        {{3, 3, 999}, false},                      // both lanes claimed every row
    };
    for (const auto& c : daily) {
        r.passDaily = c.daily;
        EXPECT_EQ(r.checkDailyPass(), c.ready) << c.daily[0] << "," << c.daily[1] << " at " << c.daily[2];
    }
    const struct {
        std::array<int, 3> quest;
        int level;
        bool ready;
    } quest[] = {
        {{0, 0, 0}, 1, false},                          // quest 1 = 0 points, the first row needs 1
        {{0, 0, 0}, 2, true},   {{2, 1, 0}, 3, false},  // right lane's next row needs 3, quest 3 gives 2
        {{2, 1, 0}, 4, true},                           // only the right lane
        {{2, 2, 0}, 99, false},
    };
    for (const auto& c : quest) {
        r.passQuest = c.quest;
        r.quest_Current_Level = c.level;
        EXPECT_EQ(r.checkQuestPass(), c.ready) << c.quest[0] << "," << c.quest[1] << " at quest " << c.level;
    }
}

// Damaged stored texts. Each is kept aside exactly as it was; the player goes on from
// the newest good backup, or from what could be read, or from a new record.
struct Garbled {
    const char* name;
    std::function<std::string()> text;
    Status withoutBackup;
};

const std::vector<Garbled>& GarbledCases() {
    static const std::vector<Garbled> cases = {
        {"bad Base64", [] { return std::string("@@ this is not Base64 @@"); }, Status::StartedNew},
        {"Base64 cut short",
         [] {
             auto t = Cryptolect::Encrypt(Chef_Save_Item{}.ToJson(), build::kSaveKey);
             return t.substr(0, t.size() - 3);
         },
         Status::StartedNew},
        {"Base64 padding in the middle",
         [] {
             auto t = Cryptolect::Encrypt(Chef_Save_Item{}.ToJson(), build::kSaveKey);
             t[8] = '=';
             return t;
         },
         Status::StartedNew},
        {"cipher padding wrong (another key)",
         [] { return Cryptolect::Encrypt(Chef_Save_Item{}.ToJson(), "another key text"); },
         Status::StartedNew},
        {"bad JSON", [] { return Cryptolect::Encrypt(R"({"meat_Level":3,)", build::kSaveKey); },
         Status::StartedNew},
        {"JSON that is not a record", [] { return Cryptolect::Encrypt("[1,2,3]", build::kSaveKey); },
         Status::StartedNew},
        {"an empty object", [] { return Cryptolect::Encrypt("{}", build::kSaveKey); }, Status::StartedNew},
        {"an object of another program",
         [] { return Cryptolect::Encrypt(R"({"volume":3})", build::kSaveKey); }, Status::StartedNew},
        {"a record cut to a few fields",
         [] {
             return Cryptolect::Encrypt(R"({"meat_Level":7,"temple_Unit_Level":[1,0,3]})", build::kSaveKey);
         },
         Status::Repaired},
        {"wrong types",
         [] {
             return Cryptolect::Encrypt(R"({"meat_Level":7,"save_Money":"lots","save_Ruby":3000000000,)"
                                        R"("play_Time":12.5,"first_Time":5,"temple_Unit_Level":[1,"x",3],)"
                                        R"("passDaily":{"a":1}})",
                                        build::kSaveKey);
         },
         Status::Repaired},
    };
    return cases;
}

TEST_F(SaveTest, GarbledTextWithABackupRecoversTheBackup) {
    for (const auto& c : GarbledCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        Restart();
        auto& before = Chef_Save_Item::Singleton();
        before.save_Money = 4242;
        before.Save_Start();
        const std::string good = before.ToJson();
        const std::string garbled = c.text();
        StoreText(garbled);

        auto& r = Boot();
        EXPECT_EQ(r.loadStatus(), Status::RecoveredFromBackup);
        EXPECT_STREQ(r.loadStatusKey(), "msg_SaveRecovered");
        EXPECT_EQ(r.save_Money, 4242);
        ASSERT_EQ(store_->Quarantined().size(), 1u);
        EXPECT_EQ(store_->Quarantined()[0].text, garbled);
        EXPECT_NE(store_->Quarantined()[0].reason, "");

        // The record the player goes on with is stored; the next start is quiet.
        Restart();
        EXPECT_EQ(Boot().loadStatus(), Status::Ok);
        EXPECT_EQ(Chef_Save_Item::Singleton().save_Money, 4242);
        EXPECT_EQ(store_->Quarantined().size(), 1u);
    }
}

TEST_F(SaveTest, GarbledTextWithoutABackupStartsOverButIsKept) {
    for (const auto& c : GarbledCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        Restart();
        const std::string garbled = c.text();
        StoreText(garbled);

        auto& r = Boot();
        EXPECT_EQ(r.loadStatus(), c.withoutBackup);
        EXPECT_STREQ(r.loadStatusKey(),
                     c.withoutBackup == Status::StartedNew ? "msg_SaveReset" : "msg_SaveRepaired");
        ASSERT_EQ(store_->Quarantined().size(), 1u);
        EXPECT_EQ(store_->Quarantined()[0].text, garbled);
        if (c.withoutBackup == Status::Repaired) {
            // What could be read stays; each unreadable field starts from its new-save value.
            EXPECT_EQ(r.meat_Level, 7);
            EXPECT_EQ(r.save_Money, 20000);
            EXPECT_EQ(r.save_Ruby, 1000);
            EXPECT_EQ(r.play_Time, 50);
            EXPECT_EQ(r.first_Time, "");
            EXPECT_EQ(r.temple_Unit_Level[0], 1);
            EXPECT_EQ(r.temple_Unit_Level[1], 0);
            EXPECT_EQ(r.temple_Unit_Level[2], 3);
            EXPECT_EQ(r.passDaily, (std::array<int, 3>{0, 0, 0}));
        } else {
            Chef_Save_Item fresh;
            for (auto& m : fresh.save_Mail_AD_Time) m = Yesterday();
            EXPECT_EQ(r.ToJson(), fresh.ToJson());
        }
    }
}

// Readable records holding values the game never writes (an edited or damaged save):
// each is taken in at the nearest sound value, the text as it was is kept aside, and
// the corrected record is what the next start reads.
TEST_F(SaveTest, ValuesOutOfRangeAreCorrectedAndTheOriginalKeptAside) {
    const struct {
        const char* field;
        int index;  // -1: the field itself
        nlohmann::json stored, loaded;
    } cases[] = {
        {"save_Money", -1, -5, 0},
        {"save_Ruby", -1, -1, 0},
        {"meat_SaveCount", -1, -100, 0},
        {"meat_Level", -1, 99, 40},  // the meat table's top grade
        {"grill_Level", -1, 6, 5},
        {"grill_Level", -1, -1, 0},
        {"autoGrill_Level", -1, 10, 9},
        {"quest_Current_Level", -1, 0, 1},
        {"quest_Current_Level", -1, -3, 1},
        {"mission_Count", 4, -2, 0},
        {"isTemple_Open", -1, 2, 1},
        {"temple_Open_Step", -1, 21, 20},
        {"quest_Current_Level", -1, 9999, 534},  // the last quest
        {"temple_Unit_Level", 3, 1 << 30, 999},
        {"mission_Count", -1, {5, 6}, {5, 6, 0, 0, 0, 0, 0, 0, 0}},  // an array cut short
        {"first_Time", -1, "2027-01-01T00:00:00Z and then some", ""},
        {"adBox_Buff_Time", 3, "not a time", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.stored.dump());
        fs::remove_all(dir_);
        Restart();
        auto j = Chef_Save_Item{}.ToJsonValue();
        j["save_Money"] = 31337;  // progress that must stay
        auto& slot = c.index < 0 ? j[c.field] : j[c.field][static_cast<size_t>(c.index)];
        slot = c.stored;
        const std::string text = Sealed(j.dump());
        StoreText(text);

        auto& r = Boot();
        EXPECT_EQ(r.loadStatus(), Status::Ok);
        const auto loaded = r.ToJsonValue();
        const auto& got = c.index < 0 ? loaded[c.field] : loaded[c.field][static_cast<size_t>(c.index)];
        EXPECT_EQ(got.dump(), c.loaded.dump());
        if (std::string(c.field) != "save_Money") {
            EXPECT_EQ(r.save_Money, 31337);
        }
        ASSERT_EQ(store_->Quarantined().size(), 1u);
        EXPECT_EQ(store_->Quarantined()[0].text, text);
        EXPECT_NE(store_->Quarantined()[0].reason.find(c.field), std::string::npos)
            << store_->Quarantined()[0].reason;
        Chef_Save_Item stored;
        ASSERT_TRUE(stored.FromStoredText(store_->GetString("csi").value_or("")).clean);
        EXPECT_EQ(stored.ToJson(), r.ToJson());

        Restart();
        Boot();
        EXPECT_EQ(store_->Quarantined().size(), 1u);  // nothing more to correct
    }
}

// A record as this release writes it, mid-game (temple, pass, mail, missions, boxes):
// every later release must read it as it is, with nothing to correct or keep aside.
TEST_F(SaveTest, ARecordOfThisReleaseLoadsUnchanged) {
    StoreText(Fixture("release_record.csi"));
    auto& r = Boot();
    EXPECT_EQ(r.loadStatus(), Status::Ok);
    EXPECT_TRUE(store_->Quarantined().empty());
    // Every field it holds reads as it was; fields of later releases start new.
    const auto loaded = nlohmann::json::parse(r.ToJson());
    const auto fixture = nlohmann::json::parse(Fixture("release_record.json"));
    for (auto it = fixture.begin(); it != fixture.end(); ++it)
        EXPECT_EQ(loaded[it.key()], it.value()) << it.key();
}

TEST_F(SaveTest, AnEnormousFieldIsKeptAsideOnceAndNeverSavedAgain) {
    auto j = Chef_Save_Item{}.ToJsonValue();
    j["save_Money"] = 31337;
    j["today_Time"] = std::string(8 << 20, 'x');
    const std::string text = Sealed(j.dump());
    StoreText(text);

    auto& r = Boot();
    EXPECT_EQ(r.save_Money, 31337);
    EXPECT_EQ(r.today_Time, "");
    ASSERT_EQ(store_->Quarantined().size(), 1u);
    EXPECT_EQ(store_->Quarantined()[0].text.size(), text.size());
    // The reason names the field by its length, not by its contents.
    EXPECT_LT(store_->Quarantined()[0].reason.size(), 200u);
    r.save_Money = 31338;
    ASSERT_TRUE(r.Save_Start());
    EXPECT_LT(store_->GetString("csi").value_or("").size(), 4096u);
    for (const auto& backup : store_->Backups()) EXPECT_LT(backup.size(), 4096u);
}

}  // namespace
