#pragma once
// The lobby's quest page. Until the story has been read it tells the story, a picture
// and a text per tap; afterwards it shows the current quest: the speaker, the title,
// the speaker's words, what to do with the progress so far, the reward, the shift's
// length and the meat in stock, and the start or the reward button.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LobbyPage.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace lobby {

class QuestPage : public LobbyPage {
public:
    // What the start button does; the hub sets it. Either way it is the one shift start
    // (app/ShiftStart.h: the meat check and the automatic purchase).
    std::function<void()> onStart;
    // False where the scene has its own start button next to the page.
    bool ownStart = true;
    bool ReadTemplate(const nlohmann::json& j);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void Refresh() override { Lobby_Quest_Pannel_Init(); }
    // A reward waits to be taken.
    bool HasNotice() override;

    void Lobby_Quest_Pannel_Init();
    void Load_Quest_Pannel();
    // The picture of the reward kind ("" for a kind that pays nothing).
    static std::string Check_Reward_Icon(int rewardKind);
    void OnClick_Reward_Button();
    void UpdateTutorial();
    void OnTutoStoryClick();
    void OnSkipClick();

    // The message under the quest box, shown for a moment.
    void ShowMessage(const std::string& text, float seconds = 1.5f);

private:
    engine::Node* speakers_ = nullptr;
    engine::Node* mainBox_ = nullptr;
    engine::Text* boxCaption_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* story_ = nullptr;
    engine::Text* mission_ = nullptr;
    engine::Text* rewardCount_ = nullptr;
    engine::Text* playTime_ = nullptr;
    engine::Text* meatCount_ = nullptr;
    engine::Image* rewardIcon_ = nullptr;
    engine::Node* startButton_ = nullptr;
    engine::Node* rewardButton_ = nullptr;
    engine::Node* clearStamp_ = nullptr;
    engine::Node* messageBox_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::Node* tutorialBox_ = nullptr;
    engine::Image* tutorialImage_ = nullptr;
    engine::Text* tutorialText_ = nullptr;
    engine::Node* skipButton_ = nullptr;
    float messageLeft_ = 0;

    void ShowSpeaker(int index);
    void OnClickStart();
};

}  // namespace lobby
