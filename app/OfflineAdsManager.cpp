/*
 * Answers the ad interface without a network. Init builds the placements from the settings' ids,
 * and the lookups after it work on those maps; a type with no entry reads as NONE and takes no
 * subscriber. A load runs to its failure inside the call, telling the placement's subscribers on
 * the way, so nothing stays pending. Interstitials and rewards share one token counter and one
 * request counter.
 */
#include "app/OfflineAdsManager.h"

#include "platform/engine/Log.h"

namespace {
template <class Vec>
std::string IdAt(const Vec& ids, size_t k) {
    // An index past the end gives an empty id, so a settings list with no entries still yields a
    // placement.
    return k < ids.size() ? ids[k].GetID() : std::string();
}
}  // namespace

void OfflineAdsManager::Init(WaitForAction waitForAction, Action onInitComplete, Action onOpenInterstitial,
                             Action onCloseInterstitial, Action onOpenReward, Action onCloseReward,
                             Action onCompleteReward) {
    waitForAction_ = std::move(waitForAction);
    onInitComplete_ = std::move(onInitComplete);
    onOpenInterstitial_ = std::move(onOpenInterstitial);
    onCloseInterstitial_ = std::move(onCloseInterstitial);
    onOpenReward_ = std::move(onOpenReward);
    onCloseReward_ = std::move(onCloseReward);
    onCompleteReward_ = std::move(onCompleteReward);
    engine::Log::Info("Ads: offline, no advertisement is loaded or shown (app id \"" +
                      setting_.GetAppID().GetID() + "\")");

    // The banner holds nothing: it is never loaded, so it says so.
    banner_[BANNER_TYPE::NORMAL] = Banner{BANNER_STATE::NONE, IdAt(setting_.GetBannerID(), 0), false};

    auto& inter = interstitial_[INTERSTITIAL_TYPE::NORMAL];
    inter.id = IdAt(setting_.GetInterstitialID(), 0);
    LoadInterstitial(inter);

    // The position in the list becomes the enum value: three ids make placements for the values 0,
    // 1 and 2, and a higher type reads as NONE.
    for (size_t k = 0; k < setting_.GetRewardID().size(); ++k) {
        auto& r = reward_[static_cast<REWARD_AD_TYPE>(k)];
        r.id = IdAt(setting_.GetRewardID(), k);
        LoadReward(r);
    }
}

// A request to the offline network is answered at once: nothing to fill.
void OfflineAdsManager::LoadInterstitial(Interstitial& p) {
    ++requests_;
    // LOADING has to come first: on a repeated request the state is already LOAD_FAIL, and Change
    // ignores an equal state, so without this step subscribers would hear nothing.
    p.Change(INTERSTITIAL_STATE::LOADING);
    p.Change(INTERSTITIAL_STATE::LOAD_FAIL);
}

void OfflineAdsManager::LoadReward(Reward& p) {
    ++requests_;
    p.Change(REWARD_AD_STATE::LOADING);
    p.Change(REWARD_AD_STATE::LOAD_FAIL);
}

// Interstitial and reward placements keep their states and subscribers; only banners read as NONE
// afterwards.
void OfflineAdsManager::Release() { banner_.clear(); }

void OfflineAdsManager::ShowBanner(BANNER_TYPE) { engine::Log::Info("Ads: no banner offline"); }

void OfflineAdsManager::HideBanner(BANNER_TYPE type) {
    if (auto it = banner_.find(type); it != banner_.end()) it->second.isShow = false;
}

BANNER_STATE OfflineAdsManager::GetBannerState(BANNER_TYPE type) {
    auto it = banner_.find(type);
    if (it == banner_.end()) return BANNER_STATE::NONE;
    if (it->second.state == BANNER_STATE::LOAD_FAIL) it->second.state = BANNER_STATE::LOADING;
    return it->second.state;
}

void OfflineAdsManager::ShowInterstitial(INTERSTITIAL_TYPE type) {
    engine::Log::Info("Ads: no interstitial offline; closed at once");
    // A caller waiting for the close goes on as after a failed show.
    if (auto it = interstitial_.find(type); it != interstitial_.end()) LoadInterstitial(it->second);
    // Runs after the reload, so state subscribers hear LOADING and LOAD_FAIL before the close is
    // reported.
    if (onCloseInterstitial_) onCloseInterstitial_();
}

IAdsManager::Token OfflineAdsManager::AddChangeInterstitialState(INTERSTITIAL_TYPE type,
                                                                 InterstitialChange f) {
    auto it = interstitial_.find(type);
    // 0 means not subscribed; it cannot clash with a real token, because nextToken_ starts at 1.
    if (it == interstitial_.end()) return 0;
    it->second.subscribers.emplace_back(nextToken_, std::move(f));
    return nextToken_++;
}

void OfflineAdsManager::RemoveChangeInterstitialState(INTERSTITIAL_TYPE type, Token token) {
    if (auto it = interstitial_.find(type); it != interstitial_.end())
        std::erase_if(it->second.subscribers, [token](const auto& s) { return s.first == token; });
}

INTERSTITIAL_STATE OfflineAdsManager::GetInterstitialState(INTERSTITIAL_TYPE type) {
    auto it = interstitial_.find(type);
    if (it == interstitial_.end()) return INTERSTITIAL_STATE::NONE;
    // Reading has a side effect: after Init with one interstitial and three rewards requests_ is
    // 4, and this read makes it 5.
    if (it->second.state == INTERSTITIAL_STATE::LOAD_FAIL) LoadInterstitial(it->second);
    return it->second.state;
}

// Unlike ShowInterstitial, this makes no new request and runs no callback, so a caller must not
// wait for a close.
void OfflineAdsManager::ShowReward(REWARD_AD_TYPE) {
    // As a failed show: nothing opens, nothing closes, nothing is earned here (the
    // facade grants rewards itself).
    engine::Log::Info("Ads: no rewarded placement offline");
}

IAdsManager::Token OfflineAdsManager::AddChangeRewardState(REWARD_AD_TYPE type, RewardChange f) {
    auto it = reward_.find(type);
    if (it == reward_.end()) return 0;
    it->second.subscribers.emplace_back(nextToken_, std::move(f));
    return nextToken_++;
}

// An unknown token removes nothing. A subscriber removed during a change may still hear that one,
// since Change walks a copy.
void OfflineAdsManager::RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) {
    if (auto it = reward_.find(type); it != reward_.end())
        std::erase_if(it->second.subscribers, [token](const auto& s) { return s.first == token; });
}

REWARD_AD_STATE OfflineAdsManager::GetRewardState(REWARD_AD_TYPE type) {
    auto it = reward_.find(type);
    if (it == reward_.end()) return REWARD_AD_STATE::NONE;
    if (it->second.state == REWARD_AD_STATE::LOAD_FAIL) LoadReward(it->second);
    return it->second.state;
}
