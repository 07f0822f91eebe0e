#pragma once
// The ad adapter of the desktop game: no network, no advertisement. It starts as an
// adapter starts (reads the settings asset, makes one placement per format and type,
// requests the interstitial and the rewarded ones) and reports what an offline
// network answers: nothing is available. Reading a failed placement asks again, and
// every change of state reaches its subscribers, so code written against the states
// behaves as it would with a network that has no fill. Nothing is ever drawn.
#include <map>
#include <vector>

#include "app/Ads.h"

class OfflineAdsManager : public IAdsManager {
public:
    explicit OfflineAdsManager(AdsSetting setting) : setting_(std::move(setting)) {}

    void Init(WaitForAction waitForAction, Action onInitComplete, Action onOpenInterstitial,
              Action onCloseInterstitial, Action onOpenReward, Action onCloseReward,
              Action onCompleteReward) override;
    void Release() override;
    void ShowBanner(BANNER_TYPE type) override;
    void HideBanner(BANNER_TYPE type) override;
    BANNER_STATE GetBannerState(BANNER_TYPE type) override;
    void ShowInterstitial(INTERSTITIAL_TYPE type) override;
    Token AddChangeInterstitialState(INTERSTITIAL_TYPE type, InterstitialChange onChange) override;
    void RemoveChangeInterstitialState(INTERSTITIAL_TYPE type, Token token) override;
    INTERSTITIAL_STATE GetInterstitialState(INTERSTITIAL_TYPE type) override;
    void ShowReward(REWARD_AD_TYPE type) override;
    Token AddChangeRewardState(REWARD_AD_TYPE type, RewardChange onChange) override;
    void RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) override;
    REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type) override;

    // How many times a placement was requested (tests follow the re-requests).
    int requests() const { return requests_; }

private:
    template <class State, class Subscriber>
    struct Placement {
        State state{};
        std::string id;
        std::vector<std::pair<Token, Subscriber>> subscribers;
        void Change(State next) {
            if (next == state) return;
            state = next;
            // A subscriber may unsubscribe while being told: tell a copy.
            auto list = subscribers;
            for (auto& [token, f] : list)
                if (f) f(next);
        }
    };
    using Interstitial = Placement<INTERSTITIAL_STATE, InterstitialChange>;
    using Reward = Placement<REWARD_AD_STATE, RewardChange>;
    struct Banner {
        BANNER_STATE state = BANNER_STATE::NONE;
        std::string id;
        bool isShow = false;
    };

    void LoadInterstitial(Interstitial& p);
    void LoadReward(Reward& p);

    AdsSetting setting_;
    WaitForAction waitForAction_;
    Action onInitComplete_, onOpenInterstitial_, onCloseInterstitial_, onOpenReward_, onCloseReward_,
        onCompleteReward_;
    std::map<BANNER_TYPE, Banner> banner_;
    std::map<INTERSTITIAL_TYPE, Interstitial> interstitial_;
    std::map<REWARD_AD_TYPE, Reward> reward_;
    Token nextToken_ = 1;
    int requests_ = 0;
};
