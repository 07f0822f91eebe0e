#pragma once
// The record the crash helper stores as its n-th save: every field depends on n, so a
// stored record that mixes two saves, or is half of one, cannot pass for either.
#include <memory>

#include "platform/engine/Services.h"
#include "platform/engine/World.h"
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
            if (x.is_string()) x = engine::FormatIsoUtc(1798761600 + 60LL * n + k);
            else x = n * 100 + k;
        };
        if (v.is_array()) for (auto& e : v) fill(e);
        else fill(v);
    }
    // A long text so that a save spans several database pages.
    j["today_Time"] = std::string(3000, static_cast<char>('a' + n % 26));
    Info::Chef_Save_Item r;
    r.FromJson(j.dump());
    return r;
}

// What the next start of the game makes of `prefs`: the profile and the save record
// loaded as at the title. Answers the record's load status.
inline Info::Chef_Save_Item::LoadStatus LoadAsTheGameWould(std::shared_ptr<engine::IPrefsStore> prefs) {
    zt::TestWorldOptions o;
    o.prefs = std::move(prefs);
    o.scratch = false;
    zt::TestWorld world(o);
    Info::My::Singleton().Init();
    Info::Chef_Save_Item::Singleton().Load_Start();
    return Info::Chef_Save_Item::Singleton().loadStatus();
}

}  // namespace crashtest
