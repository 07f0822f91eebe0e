/*
 * Turns the settings asset into ad ids and gives printable names to two of the state enums. Load
 * fetches the text and passes it to Parse, which reads each id pair through IdsOf and each list
 * through ListOf. Bad input does not stop the start: a missing or wrongly typed field keeps its
 * default, and only text that is not a JSON object is reported as an error.
 */
#include "app/Ads.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

const char* ToString(INTERSTITIAL_STATE s) {
    switch (s) {
        case INTERSTITIAL_STATE::NONE:
            return "NONE";
        case INTERSTITIAL_STATE::LOADING:
            return "LOADING";
        case INTERSTITIAL_STATE::LOAD_SUCCESS:
            return "LOAD_SUCCESS";
        case INTERSTITIAL_STATE::LOAD_FAIL:
            return "LOAD_FAIL";
        case INTERSTITIAL_STATE::PLAYING:
            return "PLAYING";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "?";
}

const char* ToString(REWARD_AD_STATE s) {
    switch (s) {
        case REWARD_AD_STATE::NONE:
            return "NONE";
        case REWARD_AD_STATE::LOADING:
            return "LOADING";
        case REWARD_AD_STATE::LOAD_SUCCESS:
            return "LOAD_SUCCESS";
        case REWARD_AD_STATE::LOAD_FAIL:
            return "LOAD_FAIL";
        case REWARD_AD_STATE::PLAYING:
            return "PLAYING";
    }
    return "?";
}

namespace {
AdsIds IdsOf(const nlohmann::json& j) {
    AdsIds ids;
    if (!j.is_object()) return ids;
    if (auto it = j.find("ios_ID"); it != j.end() && it->is_string()) ids.ios_ID = it->get<std::string>();
    if (auto it = j.find("aos_ID"); it != j.end() && it->is_string()) ids.aos_ID = it->get<std::string>();
    return ids;
}

std::vector<AdsIds> ListOf(const nlohmann::json& j, const char* key) {
    std::vector<AdsIds> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    // An entry that is not an object still adds a pair of empty ids, so the entries after it keep
    // their positions.
    for (auto& e : *it) out.push_back(IdsOf(e));
    return out;
}
}  // namespace

AdsSetting AdsSetting::Parse(const std::string& text, std::string* error) {
    AdsSetting s;
    // With the last argument false, a syntax error gives a discarded value instead of an
    // exception, which the next check catches.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return s;
    }
    if (auto it = j.find("IsAutoRetry"); it != j.end() && it->is_boolean()) s.isAutoRetry_ = it->get<bool>();
    if (auto it = j.find("appID"); it != j.end()) s.appID_ = IdsOf(*it);
    s.bannerID_ = ListOf(j, "bannerID");
    s.interstitialID_ = ListOf(j, "interstitialID");
    s.rewardID_ = ListOf(j, "rewardID");
    s.nativeID_ = ListOf(j, "nativeID");
    return s;
}

AdsSetting AdsSetting::Load(engine::Resources& resources) {
    auto text = resources.LoadText("AdsSetting");
    if (!text) {
        engine::Log::Warning("Ads: no settings asset AdsSetting; every id is empty");
        return {};
    }
    std::string error;
    AdsSetting s = Parse(*text, &error);
    // Parse leaves error empty on success, so the text itself serves as the failure flag.
    if (!error.empty())
        engine::Log::Warning("Ads: the settings asset AdsSetting is unreadable (" + error + ")");
    return s;
}
