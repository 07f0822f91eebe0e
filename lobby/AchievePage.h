#pragma once
// The lobby's achievements page: six repeatable achievements, each with its counter,
// progress bar and reward. The rules are in lobby/Achievements.h.
#include <array>
#include <string>

#include "app/LobbyPage.h"
#include "platform/engine/Routine.h"

namespace engine {
class Text;
class Image;
class Node;
}  // namespace engine

class AchievePage : public LobbyPage {
public:
    void Awake() override;
    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    void Refresh() override;
    bool HasNotice() override;

    void OnClick_Get_Reward(int index);

    std::string lastMessage;  // the key of the last message shown

private:
    void Set_Box(int index);
    void ShowMessage(const std::string& key);
    struct Box {
        engine::Text *text = nullptr, *rewardCount = nullptr, *progress = nullptr, *buttonText = nullptr;
        engine::Image *rewardIcon = nullptr, *bar = nullptr, *button = nullptr;
    };
    std::array<Box, 6> boxes_{};
    engine::Node* messageBox_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::RoutineHandle messageRoutine_{};
    int shownSeconds_ = -1;  // the play clock as last drawn
};
