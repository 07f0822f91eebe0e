#pragma once
// The lobby's upgrade page: three tabs (coins, rubies, missions) of up to four boxes,
// the mission area of the selected mission item, and the confirmation panel that
// buys. Every box shows its price and what the next level gives in numbers. The
// rules of a purchase are in lobby/Upgrades.h.
#include <array>
#include <string>

#include "app/LobbyPage.h"
#include "lobby/Upgrades.h"
#include "platform/engine/Routine.h"

namespace engine {
class Button;
class Text;
class Image;
class Node;
}  // namespace engine

class UpgradePage : public LobbyPage {
public:
    static constexpr int kTabs = 3;
    static constexpr int kBoxes = 4;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Refresh() override { Draw_Item_Info(); }
    bool HasNotice() override { return upgrades::AnyMissionItemReady(); }

    // The item type shown by box `box` of tab `tab`; -1 for an empty place.
    static int ItemOf(int tab, int box);

    void Draw_Item_Info();
    void OnClick_Upgrade_Tab(int tab);
    void OnClick_Select_ItemBox(int index);
    // The box's button: opens the confirmation when the next level can be bought,
    // otherwise says why.
    void OnClick_Upgrade_Item(int index);
    // The confirmation's button: buys, and stays open on the next level.
    void OnClick_Upgrade();
    void OnClick_Close();

    int select_Tab_NO = 0;
    std::array<int, kTabs> select_Item_NO{};
    int sel_Item_Type = -1;  // the item the confirmation works on; -1 when closed
    // The last message shown on the page and the last in the confirmation.
    std::string lastMessage, lastPopupMessage;

private:
    void HoldBackKey();
    void ReleaseBackKey();
    int escapeIndex_ = -1;  // our place on the back key's stack while the panel is open
    struct Box {
        engine::Node *node = nullptr, *selected = nullptr, *lack = nullptr;
        engine::Image *icon = nullptr, *button = nullptr, *unit = nullptr;
        engine::Text *name = nullptr, *desc = nullptr, *stat = nullptr, *require = nullptr, *next = nullptr,
                     *cost = nullptr, *when = nullptr;
    };
    struct MissionBox {
        engine::Text *title = nullptr, *text = nullptr, *count = nullptr;
        engine::Node* clear = nullptr;
    };
    void Set_Box(int box, int itemType);
    void Set_MissionBox(int index);
    void Set_Popup();
    void ShowMessage(const std::string& key);
    void ShowPopupMessage(const std::string& key);

    std::array<Box, kBoxes> boxes_{};
    std::array<MissionBox, 3> missions_{};
    std::array<engine::Node*, kTabs> tabMarks_{};
    engine::Node *missionArea_ = nullptr, *messageBox_ = nullptr, *confirm_ = nullptr,
                 *popupMessageBox_ = nullptr;
    engine::Text *messageText_ = nullptr, *popupMessageText_ = nullptr;
    engine::Text *popName_ = nullptr, *popTip_ = nullptr, *popStat_ = nullptr, *popRequire_ = nullptr,
                 *popCost_ = nullptr;
    engine::Image *popIcon_ = nullptr, *popUnit_ = nullptr, *popButtonImage_ = nullptr;
    engine::Button* popButton_ = nullptr;
    engine::RoutineHandle messageRoutine_{}, popupRoutine_{};
};
