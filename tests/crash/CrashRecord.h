#pragma once
// The record the crash helper stores as its n-th save: every field depends on n, so a
// stored record that mixes two saves, or is half of one, cannot pass for either.
#include <memory>

#include "platform/engine/Services.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/TestWorld.h"

namespace crashtest {

inline Info::Chef_Save_Item RecordFor(int n) {
    auto j = Info::Chef_Save_Item{}.ToJsonValue();
    int k = 0;
    for (auto& [name, v] : j.items()) {
        auto fill = [&](nlohmann::ordered_json& x) {
            ++k;
            if (x.is_string())
                x = engine::FormatIsoUtc(1798761600 + 60LL * n + k);
            else
                x = n * 100 + k;
        };
        if (v.is_array())
            for (auto& e : v) fill(e);
        else
            fill(v);
    }
    // A long text so that a save spans several database pages.
    j["today_Time"] = std::string(3000, static_cast<char>('a' + n % 26));
    Info::Chef_Save_Item r;
    r.FromJson(j.dump());
    return r;
}

// What the next start of the game makes of `prefs`: the profile and the save record
// loaded as at the title. Answers the record's load status. It reads a copy of the
// record's keys, so whatever the load would write back (a corrected value) stays out
// of the folder the next round plays on.
inline Info::Chef_Save_Item::LoadStatus LoadAsTheGameWould(
    const std::shared_ptr<engine::IPrefsStore>& prefs) {
    auto copy = std::make_shared<engine::MemoryPrefsStore>();
    if (auto csi = prefs->GetString("csi")) copy->SetString("csi", *csi);
    if (auto marker = prefs->GetInt("isSav_CSI")) copy->SetInt("isSav_CSI", *marker);
    zt::TestWorldOptions o;
    o.prefs = copy;
    o.scratch = false;
    zt::TestWorld world(o);
    Info::My::Singleton().Init();
    Info::Chef_Save_Item::Singleton().Load_Start();
    return Info::Chef_Save_Item::Singleton().loadStatus();
}

}  // namespace crashtest
