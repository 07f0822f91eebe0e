#pragma once
// One grill shift: resets every shift part, steps plates, customers, hearts, the
// quest line, the clock, fever time and the game-over test each frame while no
// popup is open, books sales and settles the shift into the save record.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Widgets.h"

class PlateSystem;
class CustomerSystem;
class Customer;
class HpGuage;

class InGame : public engine::Behaviour {
public:
    static InGame* instance;
    static InGame* Singleton() { return instance; }

    int money = 0;
    int currentMeatPrice = 0;
    int EndPopup_HighGold = 0;
    int EndPopup_Ruby = 0;
    int bonus_Ruby = 0;
    float play_Time = 0;
    float wait_time = 0;
    float now_Playtime = 0;
    float feverTime = 0;
    float feverBonus = 1;
    bool feverTimeFlag = false;
    bool isInitialize = false;
    bool isEndGame = false;
    int total_Scraper_Count = 0, total_BreakTime_Count = 0, total_FullSteak_Count = 0;
    int now_Scraper_Count = 0, now_BreakTime_Count = 0, now_FullSteak_Count = 0;
    int up_Scraper_Count = 0, up_BreakTime_Count = 0, up_FullSteak_Count = 0;

    PlateSystem* plateSystem = nullptr;
    CustomerSystem* customerSystem = nullptr;

    int RemainMeatCount() const { return remainMeatCount; }
    void RemainMeatCount(int v) {
        remainMeatCount = v;
        UpdateRemainMeatCount();
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();
    void Reset();
    void SellMeat(Customer& customer, float buffBonusPercent);
    int GetFinalMoney(const Customer& customer, int defaultMoney, float buffBonus) const;
    static int GetFinalStorageMax();
    float GetFinalReputationPoint(float defaultPoint) const { return defaultPoint; }
    void UpdateMoney();
    void UpdateRemainMeatCount();
    void UpdateSaveMeatCount(const std::array<int, 3>& count);
    void Quest_Text_Update();
    void SetEndGame();
    void OnClickPauseMenu();
    void OpenIngameMessage(const std::string& message, float time);
    void OpenGuestMessage(const std::string& message, float time);

    // Items: counts for the shift and their buttons.
    void init_ItemCount();
    void change_ItemCount();
    void save_ItemCount();
    void UpdateItemInfo();
    void OnClickUseItem(int index);
    void Use_Scraper(int index);

    // Steps of the frame, public so a shift can be driven step by step.
    void PlayTime_Check();
    void FeverTime_Check();
    void CheckGameOver();
    void HpGuagePerTimer();
    void PlayHeartSign();

    bool warningRunning() const { return IsRunning(warningRoutine_); }
    // The top-right lobby button: the pause menu during a shift, the lobby after it.
    void OnClick_ReturnLobby();
    // The window lost the focus: a running shift opens its pause menu.
    static void OnFocusLost();
    // The clock as the player reads it ("65:30").
    static std::string ClockText(float seconds);

private:
    int remainMeatCount = 0;
    engine::Routine FireFlicker();
    engine::Routine Warning();
    engine::Routine Banner(engine::Node* group, float time);
    engine::Routine GuestBanner(engine::Node* group, float time);
    engine::Routine HeartSign();
    void FindViews();
    void ShowFever(bool on);
    void FinishShift();

    uint64_t heartTimer_ = 0;
    engine::RoutineHandle fireRoutine_, warningRoutine_, messageRoutine_, guestRoutine_, heartRoutine_;
    bool leaving_ = false;

    // Views.
    engine::Text *meatCountText_ = nullptr, *moneyText_ = nullptr, *playTimeText_ = nullptr,
                 *stopwatchText_ = nullptr, *questTitle_ = nullptr, *questCount_ = nullptr;
    engine::Node *stopwatch_ = nullptr, *questCountGroup_ = nullptr, *questClearGroup_ = nullptr;
    engine::Image *meatGrade_ = nullptr, *fireImage_ = nullptr, *warningImage_ = nullptr;
    std::vector<engine::Image*> roundTimeBar_;
    engine::Node *feverBox_ = nullptr, *feverEffect_ = nullptr;
    engine::Animator* heartBox_ = nullptr;
    std::array<engine::Text*, 3> storageText_{};
    std::array<engine::Node*, 3> storageIcons_{};
    std::array<engine::Text*, 3> itemCountText_{};
    engine::Node *messageGroup_ = nullptr, *guestGroup_ = nullptr;
    engine::Text *messageText_ = nullptr, *guestText_ = nullptr;
};
