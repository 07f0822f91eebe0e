// Save files a player carries: what a file holds comes back field for field, and
// every kind of file the game must not take is refused with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "profile/SaveFile.h"
#include "profile/TimeText.h"
#include "support/GameHarness.h"

namespace {

using Info::Chef_Save_Item;
using Info::SaveFile;
using Json = nlohmann::ordered_json;
using Refusal = SaveFile::Refusal;

// A record in which (nearly) every field holds a value of its own, none the new-save
// one: a field the file drops or swaps shows up as a difference.
Chef_Save_Item Varied() {
    Json j = Chef_Save_Item{}.ToJsonValue();
    int n = 3;
    auto value = [&](Json& v) {
        if (v.is_number_integer()) {
            v = (n * 7) % 97 + 2;
        } else if (v.is_string()) {
            v = Info::TimeToText(1798761600 + n * 3607);
        }
        ++n;
    };
    for (auto& [key, v] : j.items()) {
        if (key == "save_ADD_Mail_AD_Time") continue;  // written, never read: always ""
        if (v.is_array())
            for (auto& e : v) value(e);
        else
            value(v);
    }
    Chef_Save_Item r;
    EXPECT_TRUE(r.FromJson(j.dump()).clean);
    r.KeepValuesInRange();  // flags to 0..1, levels under their tops
    return r;
}

SaveFile FileOf(const Chef_Save_Item& r) {
    SaveFile f;
    f.record = r;
    f.written = "2027-01-04T16:20:00Z";
    f.game = "1.2.3";
    f.prefs = {{"lang_Option", 6}, {"sound_Option", 1}, {"questStep", 1}, {"shiftHints", 5}};
    return f;
}

// The file with `edit` applied and, unless `resign` is false, a check that fits again
// (a file another program wrote on purpose, not a damaged one).
std::string Edited(const std::string& text, const std::function<void(Json&)>& edit, bool resign = true) {
    Json j = Json::parse(text);
    edit(j);
    if (resign) {
        j.erase("check");
        j["check"] = SaveFile::CheckOf(j);
    }
    return j.dump(1);
}

TEST(SaveFile, WhatIsWrittenReadsBackFieldForField) {
    zt::GameHarness h;  // the pass tables the record's lanes are checked against
    const Chef_Save_Item varied = Varied();
    const Json fresh = Chef_Save_Item{}.ToJsonValue(), mine = varied.ToJsonValue();
    int same = 0;
    for (auto& [key, v] : mine.items()) same += v == fresh[key];
    EXPECT_LE(same, 2) << "the fixture leaves few fields at their new-save values: " << mine.dump();

    const SaveFile f = FileOf(varied);
    const std::string text = f.Write();
    const auto read = SaveFile::Read(text);
    ASSERT_EQ(read.refusal, Refusal::None) << read.detail;
    ASSERT_TRUE(read.file);
    EXPECT_EQ(read.file->record.ToJson(), varied.ToJson());
    EXPECT_EQ(read.file->prefs, f.prefs);
    EXPECT_EQ(read.file->written, f.written);
    EXPECT_EQ(read.file->game, f.game);
    EXPECT_EQ(read.version, SaveFile::kFormatVersion);
    EXPECT_EQ(read.file->Write(), text) << "written again, the same bytes";
}

TEST(SaveFile, RefusesEveryFileItMustNotTake) {
    zt::GameHarness h;
    const std::string good = FileOf(Varied()).Write();
    ASSERT_EQ(SaveFile::Read(good).refusal, Refusal::None);
    struct Case {
        const char* what;
        std::string text;
        Refusal refusal;
    };
    const std::vector<Case> cases = {
        {"empty", "", Refusal::NotASaveFile},
        {"not JSON", "hello\n", Refusal::NotASaveFile},
        {"a JSON array", "[1,2]", Refusal::NotASaveFile},
        {"another program's JSON", R"({"format":"spreadsheet","version":1})", Refusal::NotASaveFile},
        {"far too large", std::string(SaveFile::kMaxBytes + 1, ' '), Refusal::NotASaveFile},
        {"cut short", good.substr(0, good.size() / 2), Refusal::Damaged},
        {"a newer format", Edited(good, [](Json& j) { j["version"] = SaveFile::kFormatVersion + 1; }),
         Refusal::NewerFormat},
        {"no version", Edited(good, [](Json& j) { j.erase("version"); }), Refusal::Damaged},
        {"version zero", Edited(good, [](Json& j) { j["version"] = 0; }), Refusal::Damaged},
        {"a coin changed without the check",
         Edited(
             good, [](Json& j) { j["record"]["save_Money"] = 99999999; }, false),
         Refusal::Damaged},
        {"no check",
         Edited(
             good, [](Json& j) { j.erase("check"); }, false),
         Refusal::Damaged},
        {"a record missing a field", Edited(good, [](Json& j) { j["record"].erase("save_Ruby"); }),
         Refusal::Damaged},
        {"a field of the wrong type", Edited(good, [](Json& j) { j["record"]["save_Ruby"] = "many"; }),
         Refusal::Damaged},
        {"rubies below zero", Edited(good, [](Json& j) { j["record"]["save_Ruby"] = -5; }), Refusal::Damaged},
        {"no record", Edited(good, [](Json& j) { j.erase("record"); }), Refusal::Damaged},
        {"a language that is none", Edited(good, [](Json& j) { j["prefs"]["lang_Option"] = 9; }),
         Refusal::Damaged},
        {"a setting that is no number", Edited(good, [](Json& j) { j["prefs"]["sound_Option"] = "off"; }),
         Refusal::Damaged},
        {"no settings", Edited(good, [](Json& j) { j.erase("prefs"); }), Refusal::Damaged},
        {"no time written", Edited(good, [](Json& j) { j["written"] = "yesterday"; }), Refusal::Damaged},
    };
    std::set<std::string> details;
    for (const auto& c : cases) {
        const auto r = SaveFile::Read(c.text);
        EXPECT_EQ(r.refusal, c.refusal) << c.what << ": " << r.detail;
        EXPECT_FALSE(r.file) << c.what;
        EXPECT_FALSE(r.detail.empty()) << c.what << " says why";
        details.insert(r.detail);
    }
    EXPECT_GE(details.size(), 12u) << "the reasons tell the cases apart";

    // Settings the file does not name stay as they are; unknown ones are ignored.
    const auto partial = SaveFile::Read(Edited(good, [](Json& j) {
        j["prefs"] = Json{{"effect_Option", 1}, {"windowWidth", 4000}};
    }));
    ASSERT_TRUE(partial.file) << partial.detail;
    EXPECT_EQ(partial.file->prefs, (std::vector<std::pair<std::string, int>>{{"effect_Option", 1}}));
}

}  // namespace
