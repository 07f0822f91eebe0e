/*
 * Answers game requests for advertising on the spot and carries adapter events over to the main
 * loop. Init must come first for state queries and subscriptions to reach an adapter. Events from
 * the adapter are wrapped by the Callback methods, queued under a lock by AddCallbackEvent and run
 * by Update in queue order. The adapter's timer takes another path: it becomes a routine on this
 * component.
 */
#include "app/AdManager.h"

#include "app/OfflineAdsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"

AdManager& AdManager::Instance() {
    auto& w = engine::World::Current();
    // A facade whose node is already destroyed is not handed out again; a new node and component
    // take its place.
    if (auto* c = w.slots.Find<AdManager>(); c && !c->node()->destroyed()) return *c;
    engine::Node* n = w.persistentRoot().AddChild("AdManager");
    auto* c = n->AddComponent<AdManager>();
    w.slots.Bind(c);
    return *c;
}

void AdManager::Awake() {
    // Whatever thread runs Awake counts as the main one when AddCallbackEvent compares ids.
    mainThread_ = std::this_thread::get_id();
    world()->slots.Bind(this);
}

void AdManager::OnDestroy() {
    // The adapter was given callbacks that capture this object, so it is told to stop while the
    // object still exists.
    if (adsManager_) adsManager_->Release();
    world()->slots.Unbind(this);
}

void AdManager::Init() {
    if (adsManager_) return;
    // An adapter left by UseAdapter wins over the offline one. Once Init has run, the check above
    // keeps a later one from being taken up.
    adsManager_ = pending_ ? std::move(pending_)
                           : std::make_unique<OfflineAdsManager>(AdsSetting::Load(world()->resources));
    adsManager_->Init([this](float t, Action a) { CallbackWaitAction(t, std::move(a)); },
                      [] {},  // nothing waits for the start
                      [this] { CallbackInterstitialOpen(); }, [this] { CallbackInterstitialClose(); },
                      [this] { CallbackRewardOpen(); }, [this] { CallbackRewardClose(); },
                      [this] { CallbackRewardComplete(); });
}

void AdManager::ShowReward(REWARD_AD_TYPE, const Action&, const Action&, const Action& onRewarded) {
    if (!onRewarded) {
        engine::Log::Error("Ads: a reward was asked for without a reward to grant");
        return;
    }
    onRewarded();
}

void AdManager::ShowInterstitial(INTERSTITIAL_TYPE, const Action&, const Action& onClose) {
    if (!onClose) {
        engine::Log::Error("Ads: an interstitial was asked for without a close handler");
        return;
    }
    onClose();
}

void AdManager::ShowBanner(BANNER_TYPE) { engine::Log::Info("ShowBannerShowBannerShowBanner"); }

void AdManager::HideBanner(BANNER_TYPE type) {
    if (adsManager_) adsManager_->HideBanner(type);
}

BANNER_STATE AdManager::GetBannerState(BANNER_TYPE type) {
    return adsManager_ ? adsManager_->GetBannerState(type) : BANNER_STATE::NONE;
}
INTERSTITIAL_STATE AdManager::GetInsterstitialState(INTERSTITIAL_TYPE type) {
    return adsManager_ ? adsManager_->GetInterstitialState(type) : INTERSTITIAL_STATE::NONE;
}
REWARD_AD_STATE AdManager::GetRewardState(REWARD_AD_TYPE type) {
    return adsManager_ ? adsManager_->GetRewardState(type) : REWARD_AD_STATE::NONE;
}

// Before Init the handler is dropped and the token is 0, so subscribers have to come after it.
IAdsManager::Token AdManager::AddChangeInterstitialStateEvent(IAdsManager::InterstitialChange f,
                                                              INTERSTITIAL_TYPE type) {
    return adsManager_ ? adsManager_->AddChangeInterstitialState(type, std::move(f)) : 0;
}
void AdManager::RemoveChangeInterstitialStateEvent(IAdsManager::Token token, INTERSTITIAL_TYPE type) {
    if (adsManager_) adsManager_->RemoveChangeInterstitialState(type, token);
}
IAdsManager::Token AdManager::AddEventChangeRewardState(IAdsManager::RewardChange f, REWARD_AD_TYPE type) {
    return adsManager_ ? adsManager_->AddChangeRewardState(type, std::move(f)) : 0;
}
void AdManager::RemoveEventChangeRewardState(IAdsManager::Token token, REWARD_AD_TYPE type) {
    if (adsManager_) adsManager_->RemoveChangeRewardState(type, token);
}

void AdManager::AddCallbackEvent(Action action) {
    if (!action) return;
    // Between two frames belongs to the one just run: its action runs in the next.
    const engine::World& w = *world();
    const bool main = std::this_thread::get_id() == mainThread_;
    // With the counter at 41, an action queued between frames is stamped 40 and runs in frame 41;
    // one queued during frame 41 is stamped 41 and waits for 42. Other threads get -1, below any
    // frame number, and the test order keeps them from reading the frame counter.
    const long long frame = !main ? -1 : w.inFrame() ? w.time.frameCount : w.time.frameCount - 1;
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back({std::move(action), frame});
    queued_ = queue_.size();
}

void AdManager::Update() {
    if (queued_.load() == 0) return;  // nothing to hand over: no lock taken
    const long long now = world()->time.frameCount;
    for (;;) {
        Action next;
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Stops at the first entry that is too new, so nothing overtakes it, not even a -1
            // entry queued behind it.
            if (queue_.empty() || queue_.front().frame >= now) return;
            next = std::move(queue_.front().action);
            queue_.pop_front();
            queued_ = queue_.size();
        }
        // Runs with the lock released, because the action may call AddCallbackEvent, which takes
        // the same non-recursive mutex. What it queues is stamped with this frame, so the loop
        // still ends.
        next();
    }
}

namespace {
// Both parameters are taken by value: the coroutine outlives the call that starts it, and a
// reference would dangle after the wait.
engine::Routine WaitThen(float seconds, std::function<void()> action) {
    co_await engine::WaitSecondsRealtime{seconds};
    if (action) action();
}
}  // namespace

void AdManager::CallbackWaitAction(float seconds, Action action) {
    StartRoutine(WaitThen(seconds, std::move(action)));
}

void AdManager::CallbackInterstitialOpen() {
    // The handler is copied into the queue now, so replacing it before the next frame does not
    // change what runs.
    if (m_actionInterstitialOpen) AddCallbackEvent(m_actionInterstitialOpen);
}
void AdManager::CallbackInterstitialClose() {
    if (m_actionInterstitialClose) AddCallbackEvent(m_actionInterstitialClose);
}
void AdManager::CallbackRewardOpen() {
    if (m_actionRewardOpen) AddCallbackEvent(m_actionRewardOpen);
}
void AdManager::CallbackRewardClose() {
    if (m_actionRewardClose) AddCallbackEvent(m_actionRewardClose);
}
void AdManager::CallbackRewardComplete() {
    // The handler is read when the action runs, so one set in between is the one told.
    AddCallbackEvent([this] {
        if (m_actionRewardComplete) m_actionRewardComplete();
    });
}
