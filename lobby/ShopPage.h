#pragma once
// The lobby's shop page: the buff shop (nine boxes, each running for an hour from the
// tap, free) and the two-track pass (daily points from the shifts' takings, quest
// points from finished quests; each row pays a doubled left lane and a plain right
// lane, claimed in order). Nothing here is bought and nothing is watched: every box
// and lane is granted at the tap.
#include <array>
#include <string>
#include <vector>

#include "app/LobbyPage.h"
#include "platform/engine/Routine.h"

namespace Data {
class Pass_Data;
}
namespace engine {
class Text;
class Image;
class Node;
}  // namespace engine

class ShopPage;

// One of the nine buff boxes (child k of the buff view shows box k).
class Shop_Buff_Box : public engine::Behaviour {
public:
    void Awake() override;
    // Draws box n (1..9).
    void Set_Box(int n);

    int index = 0;  // 0..8
    ShopPage* page = nullptr;

private:
    void Link();
    bool linked_ = false;
    engine::Image* shop_Buff_Image = nullptr;
    engine::Text *shop_Buff_Title_Text = nullptr, *shop_Buff_Desc_Text = nullptr,
                 *shop_Buff_Time_Text = nullptr;
    engine::Node *ad_Image = nullptr, *time_Text = nullptr;
};

// One row of a pass track.
class PassItem : public engine::Behaviour {
public:
    void Awake() override;
    // Draws the row of track `type` (0 daily, 1 quest).
    void Init(const Data::Pass_Data& data, int type, ShopPage* owner);
    void OnClickADPass();  // left lane
    void OnClickPass();    // right lane

    const Data::Pass_Data* pass = nullptr;
    std::array<bool, 2> open{};

private:
    void Link();
    bool linked_ = false;
    ShopPage* owner_ = nullptr;
    engine::Node *on_ = nullptr, *off_ = nullptr;
    engine::Text *tier_ = nullptr, *pass_Point_ = nullptr;
    std::array<engine::Image*, 2> box_{}, icon_{};
    std::array<engine::Text*, 2> count_{};
    std::array<engine::Node*, 2> check_{}, lock_{}, ani_{};
};

class ShopPage : public LobbyPage {
public:
    static constexpr int kBoxes = 9;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kPages = 3;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Refresh() override { Shop_Init(); }
    bool HasNotice() override;

    // Re-reads the boxes' timers and the pass tables and draws the chosen sub-tab.
    void Shop_Init();
    void OnClick_Shop_Tab(int tab);
    void Draw_Shop_Pannel(int tab);
    void Draw_Buff_Shop();
    void OnClick_Buff_Box(int index);

    void OnClick_PassTab(int index);
    void OnClickSubTab(int index);
    void UpdatePass();
    // A lane of a row: 0 left (paid twice), 1 right.
    void OnClickPassLane(PassItem& item, int lane);

    int select_Shop_Tab_NO = 0;
    int pass_Tab = 0;
    std::array<int, 2> subTab{};
    // The last message shown in the shop's message box.
    std::string lastMessage;

    // What a lane of reward type `itemType` shows for `count` ("x 600 rubies").
    static std::string RewardText(int itemType, int count);
    // The end time of a running box as the box shows it ("~ 11:00", local time).
    static std::string EndTimeText(long long endUtc);

private:
    void Get_Pass(PassItem& item, int lane, int multiple);
    void Get_Pass_Item(int itemType, int count);
    void Notice_Pass_Check();
    void ShowMessage(const std::string& text);

    engine::Node *buff_View = nullptr, *pass_View = nullptr, *rows_ = nullptr;
    std::array<engine::Node*, 2> shopTabs_{}, passTabs_{};
    std::array<engine::Node*, kPages> pageButtons_{};
    std::array<engine::Node*, 3> passNotice_{};  // both tracks' tab dots and the pass tab's
    std::vector<Shop_Buff_Box*> boxes_;
    std::vector<PassItem*> items_;
    engine::Node* messageBox_ = nullptr;
    engine::Text *messageText_ = nullptr, *pointsText_ = nullptr;
    engine::RoutineHandle messageRoutine_{};
};
