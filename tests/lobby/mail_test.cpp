// The mailbox: five timed gifts, ready again a fixed wait after their claim on the
// UTC clock, paid at the tap; slot 3's mystery gift by its odds.
#include "app/Mail.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lobby/Mail_Popup.h"
#include "platform/engine/World.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

// Plays from the first start through the title. If SetUp fails fatally, the test framework skips
// the test body.
struct MailTest : ::testing::Test {
    zt::GameHarness h;
    Info::Chef_Save_Item& record() { return Info::Chef_Save_Item::Singleton(); }

    void SetUp() override {
        zt::WalkToLobby(h);
        if (HasFatalFailure()) return;
    }
    // Looks at the parents too, so a slot inside a closed mailbox does not count as shown.
    bool Shown(const std::string& path) {
        engine::Node* n = h.Find(path);
        return n && n->activeInHierarchy();
    }
    // Without a part this is the box itself; Slot(4, "claim_Button") ends in
    // Mail_Box_4/claim_Button.
    static std::string Slot(int i, const std::string& part = "") {
        return "Mail_Popup/board/mail_View/Mail_Box_" + std::to_string(i) + (part.empty() ? "" : "/" + part);
    }
    void OpenMail() {
        ASSERT_TRUE(h.Tap("Canvas/TopUI/post_Button"));
        h.StepFrames(1);
        ASSERT_TRUE(Shown("Mail_Popup"));
    }
};

TEST_F(MailTest, ANewSaveHasAllFiveAndAClaimedSlotWaitsStrictlyLongerThanItsTime) {
    // During the story the lobby lights no dots; a player past it sees the mail's.
    EXPECT_FALSE(Shown("Canvas/TopUI/post_Button/dot"));
    Info::My::Singleton().questStep = 1;
    h.StepFrames(1);
    EXPECT_TRUE(Shown("Canvas/TopUI/post_Button/dot"));
    OpenMail();
    for (int i = 0; i < mail::kSlots; ++i) EXPECT_TRUE(Shown(Slot(i))) << i;
    EXPECT_EQ(h.Text(Slot(4, "item_Text")), "200 rubies");

    const int rubies = record().save_Ruby;
    ASSERT_TRUE(h.Tap(Slot(4, "claim_Button")));
    EXPECT_EQ(record().save_Ruby, rubies + 200);
    EXPECT_FALSE(Shown(Slot(4)));
    // The stored time is the harness clock's start: stepping frames on the way to the lobby does
    // not move the UTC clock, only Advance does.
    EXPECT_EQ(h.StoredSaveRecord()["save_Mail_AD_Time"][4], "2027-01-01T00:00:00Z");
    EXPECT_EQ(h.StoredSaveRecord()["save_Ruby"], rubies + 200);
    // A claim is one granted reward for the missions and achievement 0.
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(0, 2), 1);
    EXPECT_EQ(record().save_achieve_Now_Count[0], 1);

    // 600 seconds is exactly slot 4's wait and still not enough; the second after it makes the
    // gift ready.
    h.clock().Advance(600);
    EXPECT_FALSE(mail::IsReady(4));
    h.clock().Advance(1);
    EXPECT_TRUE(mail::IsReady(4));
}

TEST_F(MailTest, EachSlotPaysItsGift) {
    OpenMail();
    auto& r = record();
    // A copy, while r stays a reference to the live record. The claims follow one another, so
    // rubies add up from here: 400, 800, then 1200.
    const auto before = r;
    ASSERT_TRUE(h.Tap(Slot(1, "claim_Button")));
    auto* popup = h.Find("Mail_Popup")->GetComponent<Mail_Popup>();
    EXPECT_EQ(popup->lastMessage, "You received 2 of each item and 400 rubies!");
    EXPECT_EQ(r.scraper_Count, before.scraper_Count + 2);
    EXPECT_EQ(r.breakTime_Count, before.breakTime_Count + 2);
    EXPECT_EQ(r.fullSteak_Count, before.fullSteak_Count + 2);
    EXPECT_EQ(r.save_Ruby, before.save_Ruby + 400);
    ASSERT_TRUE(h.Tap(Slot(2, "claim_Button")));
    EXPECT_EQ(r.meat_SaveCount, before.meat_SaveCount + 400);
    EXPECT_EQ(r.save_Ruby, before.save_Ruby + 800);
    EXPECT_EQ(r.save_Money, before.save_Money + 4000);
    EXPECT_EQ(Info::My::Singleton().Get_Mission_Count(0, 1), 4000);  // coins earned
    ASSERT_TRUE(h.Tap(Slot(0, "claim_Button")));
    EXPECT_EQ(r.save_Ruby, before.save_Ruby + 1200);
    // A slot that is not ready pays nothing, whoever asks.
    EXPECT_EQ(mail::Claim(0, h.world().random), "");
    EXPECT_EQ(r.save_Ruby, before.save_Ruby + 1200);

    ASSERT_TRUE(h.Tap("Mail_Popup/board/close_Button"));
    h.StepFrames(1);
    EXPECT_FALSE(Shown("Mail_Popup"));
}

TEST_F(MailTest, AClockSetBackKeepsTheSlotWaitingUntilTheStoredTimePlusTheWait) {
    OpenMail();
    ASSERT_TRUE(h.Tap(Slot(0, "claim_Button")));
    // The time since the claim is now negative, which must read as still waiting.
    h.clock().Advance(-86400);  // a day back
    EXPECT_FALSE(mail::IsReady(0));
    // Makes up the day and adds 30 minutes, landing exactly on slot 0's wait; one second more is
    // needed.
    h.clock().Advance(86400 + 30 * 60);
    EXPECT_FALSE(mail::IsReady(0));
    h.clock().Advance(1);
    EXPECT_TRUE(mail::IsReady(0));
}

TEST_F(MailTest, TheMysteryGiftFollowsItsOdds) {
    // A fixed seed makes the counts below the same on each run.
    h.world().random.Seed(17);
    auto& r = record();
    constexpr int kClaims = 2100;
    std::array<int, 3> kinds{};
    for (int i = 0; i < kClaims; ++i) {
        const int meat = r.meat_SaveCount, money = r.save_Money, rubies = r.save_Ruby;
        ASSERT_FALSE(mail::Claim(3, h.world().random).empty());
        // The three gifts change different balances, so comparing each with its value before the
        // claim tells which one was paid.
        if (r.meat_SaveCount == meat + 2000) ++kinds[0];
        if (r.save_Money == money + 10000) ++kinds[1];
        if (r.save_Ruby == rubies + 4000) ++kinds[2];
        // Slot 3 waits 360 minutes, and 361 is the first whole minute past it. Without this the
        // next claim would come back empty.
        h.clock().Advance(361 * 60);
    }
    // A claim that paid none of the three amounts would leave this sum short.
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], kClaims);
    // 4 in 7, 2 in 7, 1 in 7: 1,200 / 600 / 300 expected; about four standard deviations.
    EXPECT_NEAR(kinds[0], 1200, 90);
    // For 2 in 7 the deviation is the root of 2100 * 2/7 * 5/7, about 20.7, so four of them come
    // to roughly 80.
    EXPECT_NEAR(kinds[1], 600, 80);
    EXPECT_NEAR(kinds[2], 300, 65);
    // Checks the split itself, free of chance: rolls 0 to 3 give meat, 4 and 5 coins, 6 rubies.
    for (int rr = 0; rr < 7; ++rr) EXPECT_EQ(mail::MysteryKind(rr), rr < 4 ? 0 : rr < 6 ? 1 : 2);
}

}  // namespace
