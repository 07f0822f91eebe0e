#pragma once
// The one place game code would reach advertising through. This game never shows an
// advertisement: ShowReward grants its reward before it returns, ShowInterstitial
// reports the close before it returns, and no banner exists. The adapter behind it
// (offline here) is started once with the game so its states can still be asked.
//
// Adapter events may come from another thread in general; they reach the game only
// through AddCallbackEvent, which runs them on the main loop in the next frame.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "app/Ads.h"
#include "platform/engine/Component.h"

class AdManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // The facade of the current world, on the node "AdManager" kept across scenes.
    static AdManager& Instance();

    // Makes and starts the adapter; later calls do nothing.
    void Init();
    bool initialized() const { return adsManager_ != nullptr; }

    // Grants at once: onRewarded runs exactly once before this returns; onOpen and
    // onClose are never called (no advertisement opens or closes).
    void ShowReward(REWARD_AD_TYPE type, const Action& onOpen, const Action& onClose,
                    const Action& onRewarded);
    // Nothing to show: onClose runs exactly once before this returns.
    void ShowInterstitial(INTERSTITIAL_TYPE type, const Action& onOpen, const Action& onClose);
    void ShowBanner(BANNER_TYPE type);
    void HideBanner(BANNER_TYPE type);

    BANNER_STATE GetBannerState(BANNER_TYPE type);
    INTERSTITIAL_STATE GetInsterstitialState(INTERSTITIAL_TYPE type);
    REWARD_AD_STATE GetRewardState(REWARD_AD_TYPE type);

    IAdsManager::Token AddChangeInterstitialStateEvent(IAdsManager::InterstitialChange onChange,
                                                       INTERSTITIAL_TYPE type);
    void RemoveChangeInterstitialStateEvent(IAdsManager::Token token, INTERSTITIAL_TYPE type);
    IAdsManager::Token AddEventChangeRewardState(IAdsManager::RewardChange onChange, REWARD_AD_TYPE type);
    void RemoveEventChangeRewardState(IAdsManager::Token token, REWARD_AD_TYPE type);
    void AddChangeBannerStateEvent() {}
    void RemoveChangeBannerStateEvent() {}

    // Queues an action for the main loop: it runs in the next frame, after every
    // action queued before it. Safe to call from any thread.
    void AddCallbackEvent(Action action);
    // Runs the action after `seconds` of real time (the adapter's timer).
    void CallbackWaitAction(float seconds, Action action);

    // Game-side handlers of the adapter's events. Nothing sets them today.
    Action m_actionInterstitialOpen, m_actionInterstitialClose, m_actionRewardOpen, m_actionRewardClose,
        m_actionRewardComplete;

    IAdsManager* adapter() { return adsManager_.get(); }
    // Lets a test put its own adapter behind the facade before Init.
    void UseAdapter(std::unique_ptr<IAdsManager> adapter) { pending_ = std::move(adapter); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CallbackInterstitialOpen();
    void CallbackInterstitialClose();
    void CallbackRewardOpen();
    void CallbackRewardClose();
    void CallbackRewardComplete();

    // Each action carries the frame it was queued in; Update runs those of earlier
    // frames, oldest first. One queued from another thread carries no frame and runs
    // at the next Update.
    struct Queued {
        Action action;
        long long frame;
    };
    std::mutex lock_;
    std::deque<Queued> queue_;
    std::atomic<size_t> queued_{0};  // queue_.size(), read without the lock each frame
    std::thread::id mainThread_;
    std::unique_ptr<IAdsManager> adsManager_, pending_;
};
