#pragma once
// One grill shift: resets every shift part, steps plates, customers, hearts, the
// quest line, the clock, fever time and the game-over test each frame while no
// popup is open, and settles the shift into the save record. It owns the shift's
// state (`state`, the ShiftContext its parts get by reference); its screen
// (ShiftScreen, on the same node) answers their ShiftEvents.
#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "grill/SalesEndPopup.h"
#include "grill/ShiftContext.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class Localize;
class ShiftScreen;

class InGame : public engine::Behaviour {
public:
    // The shift's state: what the parts share, changed through its operations.
    ShiftContext state;

    // The shift of the current world, or null outside a shift.
    static InGame* Singleton();

    int RemainMeatCount() const { return state.remainMeatCount; }
    void RemainMeatCount(int v);
    // The shift's screen (counters, banners, the heart sign) on the same node.
    ShiftScreen& screen() const { return *screen_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();
    void Reset();
    void Quest_Text_Update();
    void SetEndGame();
    void OnClickPauseMenu();

    // Items: counts for the shift and their buttons.
    void init_ItemCount();
    void OnClickUseItem(int index);
    void Use_Scraper(int index);

    // Steps of the frame, public so a shift can be driven step by step.
    void PlayTime_Check();
    void FeverTime_Check();
    void CheckGameOver();
    void HpGuagePerTimer();

    bool warningRunning() const { return IsRunning(warningRoutine_); }
    // The top-right lobby button: the pause menu during a shift, the lobby after it.
    void OnClick_ReturnLobby();
    // The window lost the focus: a running shift opens its pause menu.
    static void OnFocusLost();
    // Opens the pause menu over the current shift (its "close the shop" settles it);
    // false when it did not open.
    static bool OpenPauseMenu();
    // The game is being closed: a running shift is settled as closed early.
    static void OnQuit();
    // The clock as the player reads it ("65:30").
    static std::string ClockText(float seconds);

private:
    void KeepBuffBoxes();
    engine::Routine FireFlicker();
    engine::Routine Warning();
    void FindViews();
    void ShowFever(bool on);
    void FinishShift();
    void SettleDaily(SalesEndPopup::EndReason reason);
    void ShowResults(const std::array<int, 8>& results, int reason);
    void SetReturnLabel();

    // What the quest line was made from (level, type, goal, count, the language's revision).
    struct QuestShown {
        int level = -1, type = -1, goal = -1, count = -1;
        uint64_t language = 0;
        bool operator==(const QuestShown&) const = default;
    };
    QuestShown questShown_;
    uint64_t heartTimer_ = 0;
    engine::RoutineHandle fireRoutine_, warningRoutine_;
    ShiftScreen* screen_ = nullptr;
    bool leaving_ = false;

    // Views.
    engine::Text *playTimeText_ = nullptr, *stopwatchText_ = nullptr, *questTitle_ = nullptr,
                 *questCount_ = nullptr;
    engine::Node *stopwatch_ = nullptr, *questCountGroup_ = nullptr, *questClearGroup_ = nullptr;
    engine::Image *meatGrade_ = nullptr, *fireImage_ = nullptr, *warningImage_ = nullptr;
    std::vector<engine::Image*> roundTimeBar_;
    engine::Node *feverBox_ = nullptr, *feverEffect_ = nullptr;
    engine::Animator* heartBox_ = nullptr;
    Localize* returnLabel_ = nullptr;
};
