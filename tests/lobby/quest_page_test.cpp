// The lobby's quest page as a player meets it: the story on a new profile (taps, skip,
// resuming at the stored step), then the quest face with its texts and the reward.
#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/QuestLink.h"
#include "lobby/QuestPage.h"
#include "platform/engine/Drawing.h"
#include "presentation/Localization.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

const std::string kPage = "Canvas/PageView/content/page_2/QuestPage/";

class QuestPageTest : public ::testing::Test {
protected:
    // The folder outlives each run, so a second start finds what the first stored.
    zt::TempDir dir{"zindorra-quest-page"};
    zt::HarnessOptions options = [this] {
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        return o;
    }();
    std::unique_ptr<zt::GameHarness> h = std::make_unique<zt::GameHarness>(options);
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }

    void ToLobby() { zt::WalkToLobby(*h, zt::Terms::IfAsked); }
    bool Shown(const std::string& path) {
        auto* n = h->Find(kPage + path);
        return n && n->activeInHierarchy();
    }
    std::string Picture() {
        auto* n = h->Find(kPage + "tutorial_Box/tutorial_Main_Image");
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->path : "";
    }
    void TapStory(int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(h->Tap(kPage + "tutorial_Box"));
    }
    lobby::QuestPage& page() { return *h->world().sceneRoot().GetComponentInChildren<lobby::QuestPage>(); }
};

TEST_F(QuestPageTest, ANewPlayerReadsTheStoryPictureByPictureThenMeetsTheFirstQuest) {
    ToLobby();
    ASSERT_TRUE(Shown("tutorial_Box"));
    EXPECT_FALSE(Shown("quest_Main_Box"));
    // Step: picture shown (the grill, the trays and guests, hearts and clock, the quests).
    const std::pair<int, int> pictures[] = {{1, 1}, {4, 1}, {5, 2}, {6, 3}, {8, 3}, {9, 4}};
    int step = 1;
    for (auto [at, picture] : pictures) {
        TapStory(at - step);
        step = at;
        SCOPED_TRACE(step);
        EXPECT_EQ(h->Text(kPage + "tutorial_Box/tutorial_Text"),
                  Localization::getString("Tutorial" + std::to_string(step)));
        EXPECT_NE(Picture().find("tutorial_" + std::to_string(picture)), std::string::npos) << Picture();
        EXPECT_EQ(h->PrefInt("turorial_Save_Level").value_or(1), step);
    }
    TapStory(1);  // the tap that reaches the last step shows the quest at once
    EXPECT_FALSE(Shown("tutorial_Box"));
    EXPECT_FALSE(Shown("tutoril_Skip_Button"));
    ASSERT_TRUE(Shown("quest_Main_Box"));
    EXPECT_EQ(h->PrefInt("questStep"), 1);
    EXPECT_EQ(h->Text(kPage + "quest_Main_Box/quest_Title_Text"),
              "1 : " + Localization::getString("Q.Title_1"));
    EXPECT_EQ(h->Text(kPage + "quest_Main_Box/quest_Story_Text"),
              Localization::getStringFormat("Q.Story_1", QuestLink::Singleton().shown().nQuest_Goal_Count));
    EXPECT_NE(h->Text(kPage + "quest_Main_Box/quest_Main_Text")
                  .find(QuestLink::Singleton().shown().strQuest_Mission),
              std::string::npos);
}

TEST_F(QuestPageTest, SkipThenOneTapEndsTheStory) {
    ToLobby();
    TapStory(2);
    ASSERT_TRUE(h->Tap(kPage + "tutoril_Skip_Button"));
    EXPECT_TRUE(Shown("tutorial_Box"));  // the last words stay on screen
    EXPECT_EQ(h->Text(kPage + "tutorial_Box/tutorial_Text"), Localization::getString("Tutorial10"));
    TapStory(1);
    EXPECT_TRUE(Shown("quest_Main_Box"));
    EXPECT_EQ(h->PrefInt("turorial_Save_Level"), 11);
    EXPECT_EQ(h->PrefInt("questStep"), 1);
}

TEST_F(QuestPageTest, TheStoryResumesAtTheStoredStep) {
    ToLobby();
    TapStory(3);
    // Out of the lobby and back (the start waits for the story, so not through it),
    // then a new start of the game on the same folder.
    EXPECT_FALSE(h->Find("Canvas/start_Button")->activeInHierarchy());
    GameManager::ChangeScene("InGame");
    ASSERT_TRUE(h->StepUntil([&] { return h->world().sceneName() == "InGame"; }, 3));
    GameManager::ChangeScene("Lobby");
    ASSERT_TRUE(h->StepUntil([&] { return h->world().sceneName() == "Lobby"; }, 3));
    h->StepFrames(2);
    EXPECT_EQ(h->Text(kPage + "tutorial_Box/tutorial_Text"), Localization::getString("Tutorial4"));
    h.reset();
    h = std::make_unique<zt::GameHarness>(options);
    ToLobby();
    EXPECT_EQ(h->Text(kPage + "tutorial_Box/tutorial_Text"), Localization::getString("Tutorial4"));
}

TEST_F(QuestPageTest, AStoredStepOfNothingStartsTheStoryAtTheBeginning) {
    ASSERT_TRUE(h->world().prefs().SetInt("turorial_Save_Level", 0));
    ToLobby();
    EXPECT_EQ(h->Text(kPage + "tutorial_Box/tutorial_Text"), Localization::getString("Tutorial1"));
    TapStory(1);
    EXPECT_EQ(h->PrefInt("turorial_Save_Level"), 2);
}

TEST_F(QuestPageTest, TheRewardIsPaidOnceTheQuestIsClearedAndSaved) {
    ToLobby();
    ASSERT_TRUE(h->Tap(kPage + "tutoril_Skip_Button"));
    TapStory(1);
    // Not cleared yet: the reward button is not there, and the page says why if asked.
    EXPECT_FALSE(Shown("quest_Main_Box/reward_Button"));
    page().OnClick_Reward_Button();
    EXPECT_EQ(h->Text(kPage + "getReward_Message_Box/getReward_Message_Text"),
              Localization::getString("quest_Message_2"));
    auto& quest = QuestLink::Singleton();
    const int reward = quest.shown().nReward_Count, kind = quest.shown().nReward_Item_Type;
    ASSERT_EQ(kind, 3);  // the first quest pays meat
    save().quest_Current_Count = quest.shown().nQuest_Goal_Count;
    page().Refresh();
    ASSERT_TRUE(Shown("quest_Main_Box/reward_Button"));
    EXPECT_TRUE(Shown("quest_Main_Box/clear_Imageton"));
    EXPECT_TRUE(page().HasNotice());
    const int meat = save().meat_SaveCount;
    ASSERT_TRUE(h->Tap(kPage + "quest_Main_Box/reward_Button"));
    EXPECT_EQ(
        h->Text(kPage + "getReward_Message_Box/getReward_Message_Text"),
        Localization::getStringFormat("quest_Message_3", std::to_string(reward) + " meat"));  // says of what
    EXPECT_FALSE(Shown("quest_Main_Box/reward_Button"));
    EXPECT_FALSE(page().HasNotice());
    // The note leaves the next quest's texts in sight.
    h->world().Layout(false);
    for (const char* part : {"quest_Title_Text", "quest_Story_Text", "quest_Main_Text", "reward", "info"})
        EXPECT_FALSE(h->Find(kPage + "getReward_Message_Box")
                         ->ContainsCanvasPoint(h->Find(kPage + "quest_Main_Box/" + part)->CanvasCenter()))
            << part;
    EXPECT_EQ(h->Text(kPage + "quest_Main_Box/quest_Title_Text"),
              "2 : " + Localization::getString("Q.Title_2"));
    auto stored = h->StoredSaveRecord();
    EXPECT_EQ(stored["quest_Current_Level"], 2);
    EXPECT_EQ(stored["quest_Current_Count"], 0);
    EXPECT_EQ(stored["meat_SaveCount"], meat + reward);
    // The message goes by itself.
    h->StepSeconds(2);
    EXPECT_FALSE(Shown("getReward_Message_Box"));
}

TEST_F(QuestPageTest, ATempleQuestClearedWhileTheLobbyShowsRedrawsThePanel) {
    ToLobby();
    ASSERT_TRUE(h->Tap(kPage + "tutoril_Skip_Button"));
    TapStory(1);
    save().quest_Current_Level = 60;  // build the first temple unit
    save().temple_Unit_Level = {};
    page().Refresh();
    ASSERT_EQ(QuestLink::Singleton().shown().nQuest_Type, 1300);
    EXPECT_FALSE(Shown("quest_Main_Box/reward_Button"));
    save().temple_Unit_Level[0] = 1;
    QuestLink::Singleton().Check_Quest_Temple();  // what the temple's panel asks on every redraw
    EXPECT_TRUE(Shown("quest_Main_Box/reward_Button"));
    EXPECT_EQ(h->Text(kPage + "quest_Main_Box/quest_Main_Box_Text"),
              Localization::getString("quest_Menu_Title_Clear"));
}

}  // namespace
