// The game shows no advertisement: what another edition got from watching one is
// granted at once, the offline adapter starts and answers "nothing to show", and
// events an adapter would send from elsewhere reach the game in the next frame.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/AdManager.h"
#include "app/OfflineAdsManager.h"
#include "support/TestWorld.h"

namespace {

struct AdsTest : ::testing::Test {
    zt::TestWorld tw;
    AdManager& ads = AdManager::Instance();
    void Frame() { tw.world().Step(1.f / 60); }
};

TEST_F(AdsTest, RewardAndInterstitialAreGrantedBeforeTheCallReturns) {
    ads.Init();
    int opened = 0, closed = 0, rewarded = 0;
    ads.ShowReward(
        REWARD_AD_TYPE::NORMAL, [&] { ++opened; }, [&] { ++closed; }, [&] { ++rewarded; });
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(opened + closed, 0);

    ads.ShowInterstitial(
        INTERSTITIAL_TYPE::NORMAL, [&] { ++opened; }, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 0);

    // Nothing more turns up later either.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 0);

    // A call without its handler is refused with a line, not a crash.
    ads.ShowReward(REWARD_AD_TYPE::NORMAL, {}, {}, {});
    EXPECT_EQ(tw.LoggedContaining("without a reward"), 1);
}

TEST_F(AdsTest, ActionsQueuedInOneFrameRunInTheNextInOrder) {
    std::vector<int> ran;
    Frame();
    for (int i = 1; i <= 3; ++i) ads.AddCallbackEvent([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // One queued while the queue runs waits for the frame after; one from another
    // thread arrives on the main loop too.
    ads.AddCallbackEvent([&] {
        ads.AddCallbackEvent([&] { ran.push_back(5); });
        ran.push_back(4);
    });
    std::thread([&] { ads.AddCallbackEvent([&] { ran.push_back(6); }); }).join();
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 6}));
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 6, 5}));
}

TEST_F(AdsTest, TheOfflineAdapterStartsAndReportsThatNothingIsAvailable) {
    tw.Write("AdsSetting.json",
             R"({"appID": {"ios_ID": "app-1"}, "interstitialID": [{"ios_ID": "i-1"}],
                 "rewardID": [{"ios_ID": "r-1"}]})");
    ads.Init();
    ads.Init();  // once only
    EXPECT_EQ(tw.LoggedContaining("app id \"app-1\""), 1);
    EXPECT_EQ(ads.GetBannerState(BANNER_TYPE::NORMAL), BANNER_STATE::NONE);

    auto* adapter = static_cast<OfflineAdsManager*>(ads.adapter());
    const int requested = adapter->requests();
    EXPECT_EQ(requested, 2);  // the interstitial and the one rewarded placement

    // Reading a failed placement asks again; its subscribers see it go and fail.
    std::vector<std::string> seen;
    auto token = ads.AddEventChangeRewardState([&](REWARD_AD_STATE s) { seen.push_back(ToString(s)); },
                                               REWARD_AD_TYPE::NORMAL);
    EXPECT_EQ(ads.GetRewardState(REWARD_AD_TYPE::NORMAL), REWARD_AD_STATE::LOAD_FAIL);
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING", "LOAD_FAIL"}));
    ads.RemoveEventChangeRewardState(token, REWARD_AD_TYPE::NORMAL);
    ads.GetRewardState(REWARD_AD_TYPE::NORMAL);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(adapter->requests(), requested + 2);
    EXPECT_EQ(ads.GetInsterstitialState(INTERSTITIAL_TYPE::NORMAL), INTERSTITIAL_STATE::LOAD_FAIL);
}

TEST_F(AdsTest, AMissingOrDamagedSettingsAssetStartsWithEmptyIds) {
    for (const char* text : {"", "{not json", "[1, 2]"}) {
        SCOPED_TRACE(text);
        std::string error;
        AdsSetting s = AdsSetting::Parse(text, &error);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(s.GetAppID().GetID().empty());
        EXPECT_TRUE(s.GetRewardID().empty());
    }
    ads.Init();  // no asset in the scratch folder
    EXPECT_EQ(tw.LoggedContaining("no settings asset"), 1);
    EXPECT_EQ(ads.GetRewardState(REWARD_AD_TYPE::NORMAL), REWARD_AD_STATE::NONE);
}

}  // namespace
