#pragma once
// The lobby's temple page: the twenty units as they stand, the construction of the
// next one (its confirmation, the gauge and the finish-now price), the level screen
// once all twenty are built, the three timed rewards with the temple's bonuses, and
// the offering. Every figure comes from temple/TempleActions (the rules) and
// Temple_Buff_System (the totals); the page only draws them and forwards taps.
#include <array>
#include <string>

#include "app/LobbyPage.h"
#include "platform/engine/Routine.h"
#include "temple/TempleActions.h"
#include "temple/TempleRules.h"

namespace engine {
class Node;
class Text;
class Image;
}  // namespace engine

namespace temple {

class TemplePage : public LobbyPage {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Draws the page and tells the quest line the temple was seen.
    void Refresh() override;
    bool HasNotice() override;

    // What the player can tap (bound to the page's buttons; public for tests).
    void OnClick_Build_Button();
    void OnClick_Build_OK();
    void OnClick_Guage_Build();
    void OnClick_Sub_Now_OK();
    void OnClick_Get_Temple_Reward(int slot);
    void OnClick_Lv_Tab(int tab);
    void OnClick_LvUp(int slot);
    void OnClick_Confirm_OK();
    void OnClick_Offering_Button();
    void OnClick_Offer_Tab(int tab);
    void OnClick_Offer_Box(int box, bool up);
    void OnClick_Start_Offering();
    void OnClick_Reward_Button();
    void CloseSubViews();
    // The back key on an open screen of the page: cancels a question, else closes it.
    void OnBack();

    // The last message shown (for tests and the driver).
    std::string lastMessage;
    int lvTab = 0;
    Offer offer{};
    OfferRange range{};
    int offerResult = -1;  // -1: nothing drawn yet
    bool isLvUpReady = false;

private:
    // The whole page from the record and the clock (Refresh without the quest report).
    void Draw();
    // What the page was drawn from: the clock's second (its timers count whole seconds)
    // and the record's temple (units, levels, their clocks, the rewards' clocks), money
    // and rubies. Drawn again when one moves.
    struct DrawnFrom {
        long long second = 0;
        int money = 0, ruby = 0, openStep = 0, open = 0;
        std::array<int, 20> levels{}, lvUp{};
        std::array<std::string, 3> rewardTimes{};
        std::array<std::string, 20> lvUpTimes{};
        bool operator==(const DrawnFrom&) const = default;
    };
    DrawnFrom Now() const;
    DrawnFrom drawn_{};
    bool everDrawn_ = false;
    void DrawTemple();
    void DrawGauge();
    void DrawRewards();
    void DrawBuildView();
    void DrawLvView();
    void DrawOffer();
    void Message(engine::Node* box, const std::string& text);

    engine::Node* board_ = nullptr;
    engine::Node *view_ = nullptr, *gauge_ = nullptr, *buildView_ = nullptr, *lvView_ = nullptr,
                 *offerView_ = nullptr, *confirm_ = nullptr;
    // The twenty units, found once: the page is drawn again every second while shown.
    std::array<engine::Node*, kUnitCount> units_{};
    std::array<engine::Image*, kUnitCount> unitImages_{};
    engine::RoutineHandle messageRoutine_{};
    // The confirmation on the level screen: the unit and whether it finishes at once.
    int confirmUnit_ = -1;
    bool confirmFinish_ = false;
    bool gaugeConfirm_ = false;
    // Where our back-key action sits on the input manager's stack (-1: none).
    int escapeIndex_ = -1;
    void HoldBackKey();
    void ReleaseBackKey();
};

}  // namespace temple
