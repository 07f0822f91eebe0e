// The harness other game tests stand on: it must fail a test loudly when a tap
// cannot land, keep each game in its own folder, and read back what was stored.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Graphic.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

class Box : public engine::Graphic {
public:
    void Populate(engine::DrawContext&) override {}
};

// Adds a Box as well, so each node placed here can take a tap or block one.
engine::Node* Place(engine::Node* parent, const std::string& name, engine::Rect r) {
    engine::Node* n = parent->AddChild(name);
    n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
    n->rect.anchoredPosition = {r.x, r.y};
    n->rect.sizeDelta = {r.w, r.h};
    n->AddComponent<Box>();
    return n;
}

// A harness on a scene of two boxes, the second lying over the first.
zt::HarnessOptions TwoBoxes() {
    zt::HarnessOptions o;
    // The real game is not booted, so a test can load its own small scene instead.
    o.boot = false;
    return o;
}
void BuildTwoBoxes(zt::GameHarness& h) {
    h.world().RegisterScene("Boxes", [](engine::World&, engine::Node& root) {
        Place(&root, "Under", {0, 0, 200, 200});
        Place(&root, "Over", {0, 0, 200, 200});
    });
    // Loads at once, without waiting for a frame, so the caller can tap the boxes as soon as this
    // returns.
    h.world().LoadSceneNow("Boxes");
}

TEST(GameHarness, TapFailsTheTestWithTheReason) {
    zt::GameHarness h(TwoBoxes());
    BuildTwoBoxes(h);
    EXPECT_TRUE(h.Tap("Over"));
    // The macro catches the failure that Tap records and passes only if there is exactly one, with
    // this text in it. A Tap that just returned false would not be enough.
    EXPECT_NONFATAL_FAILURE(h.Tap("Under"), "\"Under\" is covered by \"Over\"");
    EXPECT_NONFATAL_FAILURE(h.Tap("Missing"), "no node at \"Missing\"");
    h.Find("Over")->SetActive(false);
    EXPECT_TRUE(h.Tap("Under")) << "once the cover is gone the tap lands";
    EXPECT_NONFATAL_FAILURE(h.Text("Under"), "shows no text");
}

TEST(GameHarness, EachGameHasItsOwnFolderAndClockAndItIsCleanedUp) {
    std::string folder;
    {
        zt::GameHarness a(TwoBoxes());
        zt::GameHarness b(TwoBoxes());
        EXPECT_NE(a.dataDir(), b.dataDir());
        EXPECT_TRUE(std::filesystem::is_directory(a.dataDir()));
        EXPECT_EQ(a.world().clock().UtcNowSeconds(), *engine::ParseIsoUtc("2027-01-01T00:00:00Z"));
        a.clock().Advance(60);
        // Only a was moved on by 60 seconds, so the two clocks must now differ by exactly that
        // much.
        EXPECT_EQ(b.world().clock().UtcNowSeconds() + 60, a.world().clock().UtcNowSeconds());
        // Copied out, because the harness is gone when the check below the block runs.
        folder = a.dataDir();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(GameHarness, ReadsTheSaveRecordAsStoredOnDisk) {
    zt::HarnessOptions o = TwoBoxes();
    // Declared outside the block, so the folder outlives the first harness and the second one can
    // open it again.
    zt::TempDir keep;
    o.dataDir = keep.path();
    {
        zt::GameHarness h(o);
        EXPECT_TRUE(h.StoredSaveRecord().is_null()) << "nothing stored in a fresh folder";
        auto& save = Info::Chef_Save_Item::Singleton();
        save.save_Money = 4321;
        ASSERT_TRUE(save.Save_Start());
        // Read while the game is still running; the harness made below has to find the same amount
        // in the folder alone.
        EXPECT_EQ(h.SaveRecord()["save_Money"], 4321);
    }
    // A new game on the same folder finds it in the player's store.
    zt::GameHarness again(o);
    auto stored = again.StoredSaveRecord();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["save_Money"], 4321);
    EXPECT_EQ(stored.begin().key(), "meat_Level") << "fields in their stored order";
}

TEST(GameHarness, PlaysTheRealGameByPath) {
    zt::GameHarness h;
    EXPECT_EQ(h.world().sceneName(), "Intro");
    // The limit keeps a scene change that never comes from hanging the test: StepUntil then
    // returns false and the assertion stops it.
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 10));
    h.StepFrames(2);
    // The terms are ticked before the start button is tapped, and the second of stepping in
    // between gives the game time to react.
    ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
    h.StepSeconds(1);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 5));
    h.StepFrames(2);
    // The screen shows the amount with a thousands separator, while the stored record holds the
    // plain number.
    EXPECT_EQ(h.Text("Canvas/TopUI/coin/coinText"), "20,000");
    EXPECT_EQ(h.StoredSaveRecord()["save_Money"], 20000);
}

}  // namespace
