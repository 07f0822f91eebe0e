/*
 * Shows the lobby's current quest or, until it is finished, the tutorial in its place.
 * Lobby_Quest_Pannel_Init chooses between the two, and a finished tutorial or a claimed reward
 * leads back to it. The state of the quest is kept in QuestLink, which also holds a callback to
 * redraw this page; Awake sets it and OnDestroy must clear it. Short notes share one box, which
 * Update hides when their time has run out.
 */
#include "lobby/QuestPage.h"

#include "app/GameManager.h"
#include "app/QuestLink.h"
#include "app/ShiftStart.h"
#include "app/TempleLink.h"
#include "lobby/QuestTutorial.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace lobby {

namespace {
// Zero is written out here, so the text never depends on how Format::Thousands treats it.
std::string AmountOrZero(int v) { return v == 0 ? std::string("0") : Format::Thousands(v); }
void Click() { SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch); }
}  // namespace

// A template without the key is valid and leaves ownStart at its default. A value that is not a
// boolean gives false and changes nothing.
bool QuestPage::ReadTemplate(const nlohmann::json& j) {
    auto it = j.find("ownStart");
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    ownStart = it->get<bool>();
    return true;
}

void QuestPage::Awake() {
    // The paths below have to match the template letter by letter, odd spellings such as
    // "clear_Imageton" and "tutoril_Skip_Button" included.
    engine::Node* n = node();
    speakers_ = view::Child(n, "quest_Speaker");
    mainBox_ = view::Child(n, "quest_Main_Box");
    boxCaption_ = view::TextOf(n, "quest_Main_Box/quest_Main_Box_Text");
    title_ = view::TextOf(n, "quest_Main_Box/quest_Title_Text");
    story_ = view::TextOf(n, "quest_Main_Box/quest_Story_Text");
    mission_ = view::TextOf(n, "quest_Main_Box/quest_Main_Text");
    rewardCount_ = view::TextOf(n, "quest_Main_Box/reward/quest_Reward_Count_Text");
    rewardIcon_ = view::ImageOf(n, "quest_Main_Box/reward/reward_Item_Icon");
    playTime_ = view::TextOf(n, "quest_Main_Box/info/quest_PlayTime_Text");
    meatCount_ = view::TextOf(n, "quest_Main_Box/info/quest_MeatCount_Text");
    startButton_ = view::Child(n, "quest_Main_Box/start_Button");
    rewardButton_ = view::Child(n, "quest_Main_Box/reward_Button");
    clearStamp_ = view::Child(n, "quest_Main_Box/clear_Imageton");
    messageBox_ = view::Child(n, "getReward_Message_Box");
    messageText_ = view::TextOf(n, "getReward_Message_Box/getReward_Message_Text");
    tutorialBox_ = view::Child(n, "tutorial_Box");
    tutorialImage_ = view::ImageOf(n, "tutorial_Box/tutorial_Main_Image");
    tutorialText_ = view::TextOf(n, "tutorial_Box/tutorial_Text");
    skipButton_ = view::Child(n, "tutoril_Skip_Button");
    view::OnClick(n, "quest_Main_Box/start_Button", [this] { OnClickStart(); });
    view::OnClick(n, "quest_Main_Box/reward_Button", [this] { OnClick_Reward_Button(); });
    view::OnClick(n, "tutorial_Box", [this] { OnTutoStoryClick(); });
    view::OnClick(n, "tutoril_Skip_Button", [this] { OnSkipClick(); });
    view::SetActive(messageBox_, false);
    // The callback holds a bare `this`, so it must not outlive the page. During the tutorial it
    // does nothing, because the quest box is hidden then and is filled when the tutorial ends.
    QuestLink::Singleton().redrawPanel = [this] {
        if (TutorialSystem::Finished()) Load_Quest_Pannel();
    };
}

// Runs each time the page is enabled, so progress made elsewhere shows on return.
void QuestPage::OnEnable() { Lobby_Quest_Pannel_Init(); }

void QuestPage::OnDestroy() {
    // At shutdown the world may already be gone, and the link may never have been made, so both
    // are looked up in ways that can give null instead of through Singleton.
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* q = w->slots.Find<QuestLink>()) q->redrawPanel = nullptr;
}

void QuestPage::Update() {
    if (messageLeft_ <= 0) return;
    // Unscaled time, so a note goes away at the same pace whatever the game's time scale.
    messageLeft_ -= world()->time.unscaledDeltaTime;
    if (messageLeft_ <= 0) view::SetActive(messageBox_, false);
}

bool QuestPage::HasNotice() {
    auto& q = QuestLink::Singleton();
    // Reads the flag as the last check left it and does not check the goal itself;
    // Load_Quest_Pannel does that through Check_Quest_Clear.
    return TutorialSystem::Finished() && q.shown().bQuest_Clear;
}

// Shows one child and hides the others. An index outside the range, such as -1, hides them all.
void QuestPage::ShowSpeaker(int index) {
    if (!speakers_) return;
    for (int i = 0; i < speakers_->childCount(); ++i) speakers_->GetChild(i)->SetActive(i == index);
}

void QuestPage::Lobby_Quest_Pannel_Init() {
    // The quest line shows the day it is: yesterday's daily pass goes first.
    ShiftStart::DailyReset();
    // Comes before either view is filled, since both branches may go on to read the link.
    QuestLink::Singleton().Initialize();
    if (TutorialSystem::Finished()) {
        view::SetActive(mainBox_, true);
        view::SetActive(tutorialBox_, false);
        view::SetActive(skipButton_, false);
        Load_Quest_Pannel();
        return;
    }
    view::SetActive(mainBox_, false);
    view::SetActive(tutorialBox_, true);
    view::SetActive(skipButton_, true);
    ShowSpeaker(0);
    TutorialSystem::Singleton().Initialize();
    // UpdateTutorial calls back here once tuto_Close is set. Finished() must be true by then, or
    // the two would call each other without end.
    UpdateTutorial();
}

// Kinds 1 to 6 are the same numbers that index kUnit in OnClick_Reward_Button, so a new kind has
// to be added in both places. An unknown kind gives an empty path, which hides the icon.
std::string QuestPage::Check_Reward_Icon(int rewardKind) {
    switch (rewardKind) {
        case 1:
            return "Texture/Icon/icon_Sora";
        case 2:
            return "Texture/Icon/icon_Ruby";
        case 3:
            return "Texture/Icon/MeatGrade_1";
        // The shift's own item pictures: the player knows them from its buttons.
        case 4:
            return "Texture/Game/ui/scraper";
        case 5:
            return "Texture/Game/ui/breaktime";
        case 6:
            return "Texture/Game/ui/fullsteak";
        default:
            return "";
    }
}

void QuestPage::Load_Quest_Pannel() {
    auto& q = QuestLink::Singleton();
    // Speakers count from 1 and the children from 0: speaker 1 is child 0, and speaker 0 would
    // show nobody.
    ShowSpeaker(q.shown().nQuest_Speaker - 1);
    // The check and the texts come before the reads below, which would otherwise show the clear
    // flag and the counts of an earlier moment.
    q.Check_Quest_Clear();
    q.Set_Quest_Text();
    const std::string titleKey = "Q.Title_" + std::to_string(q.shown().nQuestLevel);
    view::SetText(title_, std::to_string(q.shown().nQuestLevel) + " : " + Localization::getString(titleKey));
    const bool clear = q.shown().bQuest_Clear;
    view::SetText(boxCaption_,
                  Localization::getString(clear ? "quest_Menu_Title_Clear" : "quest_Menu_Title_Normal"));
    // The story names the goal; it is written with the player's separators.
    const std::string storyKey = clear ? "Quest.Clear_" + std::to_string(q.shown().nQuest_Speaker)
                                       : "Q.Story_" + std::to_string(q.shown().nQuestLevel);
    // An open quest has a story for its level, a cleared one a story for its speaker: level 12
    // with speaker 2 reads "Q.Story_12", then "Quest.Clear_2".
    view::SetText(story_, Localization::getStringFormat(storyKey, AmountOrZero(q.shown().nQuest_Goal_Count)));
    // The start and the reward button never show together, and a page without ownStart shows no
    // start button at all.
    view::SetActive(startButton_, !clear && ownStart);
    view::SetActive(rewardButton_, clear);
    view::SetActive(clearStamp_, clear);
    view::SetText(mission_, q.shown().strQuest_Mission + "\n" + q.shown().strQuest_Now_Count + " / " +
                                q.shown().strQuest_Goal_Count);
    if (rewardIcon_) {
        const std::string icon = Check_Reward_Icon(q.shown().nReward_Item_Type);
        if (icon.empty())
            rewardIcon_->SetSprite(engine::SpritePtr{});
        else
            rewardIcon_->SetSprite(icon);
        rewardIcon_->node()->SetActive(!icon.empty());
    }
    view::SetText(rewardCount_, AmountOrZero(q.shown().nReward_Count));
    auto& save = Info::Chef_Save_Item::Singleton();
    // The temple's added seconds join this once its link is reachable from the lobby.
    // The shift's clock as it will start: the kitchen's time and the temple's and
    // the passes' bonus seconds.
    auto& temple = TempleLink::Singleton();
    // Initialized before total_Time_Bonus is read just below. With a play_Time of 60 and a bonus
    // of 5, the text would say 65.
    temple.Initialize();
    view::SetText(playTime_,
                  Localization::getStringFormat("quest_PlayTime", save.play_Time + temple.total_Time_Bonus));
    view::SetText(meatCount_,
                  Localization::getStringFormat("BuyMeatMessage3", AmountOrZero(save.meat_SaveCount)));
}

void QuestPage::OnClick_Reward_Button() {
    Click();
    auto& q = QuestLink::Singleton();
    // The button is shown only for a cleared quest, but the state is tested again so that nothing
    // is paid out early.
    if (!q.shown().bQuest_Clear) {
        ShowMessage(Localization::getString("quest_Message_2"));
        return;
    }
    // Says what was received: "Reward received: 30 rubies!".
    static const char* const kUnit[] = {"",
                                        "Offering_Text_1",
                                        "Offering_Text_3",
                                        "Offering_Text_2",
                                        "Offering_Text_4",
                                        "Offering_Text_5",
                                        "Offering_Text_6"};
    // The whole message is built before Quest_GetReward, so it names the reward being claimed even
    // if that call moves on to the next quest.
    std::string amount = AmountOrZero(q.shown().nReward_Count);
    // Keeps the index inside kUnit, whose entry 0 is only a filler. For any other kind the message
    // gives the bare number.
    if (q.shown().nReward_Item_Type >= 1 && q.shown().nReward_Item_Type <= 6)
        amount +=
            " " + Localization::getStringCount(kUnit[q.shown().nReward_Item_Type], q.shown().nReward_Count);
    const std::string message = Localization::getStringFormat("quest_Message_3", amount);
    q.Quest_GetReward();
    ShowMessage(message);
    // Refills the page after the claim. It does not touch the note's box, so the message stays up.
    Lobby_Quest_Pannel_Init();
}

void QuestPage::UpdateTutorial() {
    auto& tutorial = TutorialSystem::Singleton();
    if (tutorial.tuto_Close) {
        Lobby_Quest_Pannel_Init();
        return;
    }
    const int step = tutorial.nCurrent_Tuto_Level;
    // The picture's number comes from PictureOf, while the text below uses the step itself, so the
    // two need not be equal.
    if (tutorialImage_)
        tutorialImage_->SetSprite("Texture/Tutorial/tutorial_" +
                                  std::to_string(TutorialSystem::PictureOf(step)));
    const std::string textKey = "Tutorial" + std::to_string(step);
    view::SetText(tutorialText_, Localization::getString(textKey));
}

void QuestPage::OnTutoStoryClick() {
    Click();
    // A tap that arrives after the tutorial is over must not advance it again.
    if (TutorialSystem::Finished()) return;
    auto& tutorial = TutorialSystem::Singleton();
    // True means that was the last step, so the page turns to the quest; otherwise the next step
    // is drawn.
    if (tutorial.Advance())
        Lobby_Quest_Pannel_Init();
    else
        UpdateTutorial();
}

void QuestPage::OnSkipClick() {
    Click();
    TutorialSystem::Singleton().Skip();
    // Goes through UpdateTutorial, which turns to the quest when it finds tuto_Close set.
    UpdateTutorial();
}

// A second note replaces the first and starts the time afresh. The seconds must be above 0, since
// Update ignores anything else and the box would stay open.
void QuestPage::ShowMessage(const std::string& text, float seconds) {
    view::SetText(messageText_, text);
    view::SetActive(messageBox_, true);
    messageLeft_ = seconds;
}

void QuestPage::OnClickStart() {
    // A hub that sets onStart takes over the start completely, and nothing below runs.
    if (onStart) {
        onStart();
        return;
    }
    // Without a hub: the same start, the note in the page's own box.
    ShiftStart::Singleton().Start(
        [] {
            GameManager::Singleton().mode = GameManager::GameMode::InGame;
            GameManager::ChangeScene("InGame");
        },
        [this](const std::string& note) { ShowMessage(note); });
}

}  // namespace lobby
