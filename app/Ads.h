#pragma once
// Advertising, as far as this game goes: nowhere. The desktop game shows no
// advertisement and needs no network; every reward another edition tied to watching
// one is granted at the tap. What stays is the small facade the game's code would
// call (AdManager) and the adapter interface behind it, so the formats, their states
// and the settings asset have one honest home.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

enum class BANNER_TYPE { NORMAL = 0, MAX = 1 };
enum class BANNER_STATE { NONE = 0, LOADING = 1, LOAD_SUCCESS = 2, LOAD_FAIL = 3 };
enum class INTERSTITIAL_TYPE { NORMAL = 0, MAX = 1 };
enum class INTERSTITIAL_STATE { NONE = 0, LOADING = 1, LOAD_SUCCESS = 2, LOAD_FAIL = 3, PLAYING = 4 };
enum class REWARD_AD_TYPE { NORMAL = 0, MAX = 1 };
enum class REWARD_AD_STATE { NONE = 0, LOADING = 1, LOAD_SUCCESS = 2, LOAD_FAIL = 3, PLAYING = 4 };
enum class NATIVE_TYPE { NORMAL = 0, MAX = 1 };
enum class NATIVE_STATE { NONE = 0, LOADING = 1, LOAD_SUCCESS = 2, LOAD_FAIL = 3, LOAD_COMPLETE = 4 };

const char* ToString(INTERSTITIAL_STATE s);
const char* ToString(REWARD_AD_STATE s);

// One id per phone platform. Only one of the two phones takes `aos_ID`; every other
// platform, the desktop among them, gets `ios_ID`.
struct AdsIds {
    std::string ios_ID;
    std::string aos_ID;
    const std::string& GetID() const { return ios_ID; }
    void Copy(const AdsIds& other) {
        ios_ID = other.ios_ID;
        aos_ID = other.aos_ID;
    }
};

// The settings asset "AdsSetting" (resources/AdsSetting.json): the network's app id and
// one placement id per format and type. They are placeholders a packager may replace;
// the offline adapter only logs them.
class AdsSetting {
public:
    // Reads the asset; a missing or damaged file gives empty ids and a log line, never
    // a failed start.
    static AdsSetting Load(engine::Resources& resources);
    static AdsSetting Parse(const std::string& json, std::string* error = nullptr);

    bool GetIsAutoRetry() const { return isAutoRetry_; }
    const AdsIds& GetAppID() const { return appID_; }
    const std::vector<AdsIds>& GetBannerID() const { return bannerID_; }
    const std::vector<AdsIds>& GetInterstitialID() const { return interstitialID_; }
    const std::vector<AdsIds>& GetRewardID() const { return rewardID_; }
    const std::vector<AdsIds>& GetNativeID() const { return nativeID_; }

private:
    bool isAutoRetry_ = false;
    AdsIds appID_;
    std::vector<AdsIds> bannerID_, interstitialID_, rewardID_, nativeID_;
};

// The adapter behind the facade: one ad network, or none.
class IAdsManager {
public:
    using Action = std::function<void()>;
    using WaitForAction = std::function<void(float seconds, Action)>;
    using InterstitialChange = std::function<void(INTERSTITIAL_STATE)>;
    using RewardChange = std::function<void(REWARD_AD_STATE)>;
    // Subscriptions are told apart by the token their Add call returned.
    using Token = int;

    virtual ~IAdsManager() = default;
    virtual void Init(WaitForAction waitForAction, Action onInitComplete, Action onOpenInterstitial,
                      Action onCloseInterstitial, Action onOpenReward, Action onCloseReward,
                      Action onCompleteReward) = 0;
    virtual void Release() = 0;
    virtual void ShowBanner(BANNER_TYPE type) = 0;
    virtual void HideBanner(BANNER_TYPE type) = 0;
    virtual BANNER_STATE GetBannerState(BANNER_TYPE type) = 0;
    virtual void ShowInterstitial(INTERSTITIAL_TYPE type) = 0;
    virtual Token AddChangeInterstitialState(INTERSTITIAL_TYPE type, InterstitialChange onChange) = 0;
    virtual void RemoveChangeInterstitialState(INTERSTITIAL_TYPE type, Token token) = 0;
    virtual INTERSTITIAL_STATE GetInterstitialState(INTERSTITIAL_TYPE type) = 0;
    virtual void ShowReward(REWARD_AD_TYPE type) = 0;
    virtual Token AddChangeRewardState(REWARD_AD_TYPE type, RewardChange onChange) = 0;
    virtual void RemoveChangeRewardState(REWARD_AD_TYPE type, Token token) = 0;
    virtual REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type) = 0;
};
