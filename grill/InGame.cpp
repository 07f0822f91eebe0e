#include "grill/InGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AD_Shop_System.h"
#include "app/DailySpecial.h"
#include "app/GameManager.h"
#include "app/ShiftReplay.h"
#include "app/UIManager.h"
#include "data/Codes.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/HpGuage.h"
#include "grill/NewBuffSystem.h"
#include "grill/PauseMenuPopup.h"
#include "grill/PlateSystem.h"
#include "grill/ReadyOrEnd.h"
#include "grill/SalesEndPopup.h"
#include "grill/ShiftLinks.h"
#include "grill/ShiftMoney.h"
#include "grill/ShiftScreen.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/Localize.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/ShiftHistory.h"

namespace {
engine::World& W() { return engine::World::Current(); }
float Dt() { return W().time.deltaTime; }
using ShiftMoney::AddClamped;
// The start animation and the results screen: opened through the popup stack,
// and simply skipped while a build has no such popup.
constexpr const char* kReadyOrEnd = "ReadyOrEnd";
constexpr const char* kSalesEndPopup = "SalesEndPopup";
}  // namespace

// Gives null when there is no world or no shift is bound in it, so callers outside a shift have to
// check the result.
InGame* InGame::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<InGame>() : nullptr;
}

void InGame::RemainMeatCount(int v) {
    state.remainMeatCount = v;
    screen_->UpdateRemainMeatCount();
}

std::string InGame::ClockText(float seconds) { return Format::ShiftClock(seconds); }

void InGame::Awake() {
    world()->slots.Bind(this);
    screen_ = node()->GetComponent<ShiftScreen>();
    if (!screen_) screen_ = node()->AddComponent<ShiftScreen>();
    screen_->FindViews();
    screen_->Show(state);
    // Only a shift holds off the screensaver.
    world()->platform().SetKeepAwake(true);
    FindViews();
}

void InGame::FindViews() {
    engine::Node* n = node();
    meatGrade_ = view::ImageOf(n, "SafeArea/bottom/stock/meatGrade");
    playTimeText_ = view::TextOf(n, "SafeArea/top/clock/playTime");
    stopwatch_ = view::Child(n, "SafeArea/top/clock/stopwatch");
    stopwatchText_ = view::TextOf(n, "SafeArea/top/clock/stopwatch/stopwatchText");
    questCountGroup_ = view::Child(n, "SafeArea/quest/questCount");
    questClearGroup_ = view::Child(n, "SafeArea/quest/questClear");
    questTitle_ = view::TextOf(n, "SafeArea/quest/questCount/questTitle");
    questCount_ = view::TextOf(n, "SafeArea/quest/questCount/questCountText");
    fireImage_ = view::ImageOf(n, "SafeArea/PlateSystem/fire");
    warningImage_ = view::ImageOf(n, "warning");
    if (engine::Node* bars = view::Child(n, "roundTimeBar"))
        for (auto& c : bars->children())
            if (auto* img = c->GetComponent<engine::Image>()) roundTimeBar_.push_back(img);
    feverBox_ = view::Child(n, "SafeArea/top/feverBox");
    feverEffect_ = view::Child(n, "feverEffect");
    if (engine::Node* box = view::Child(n, "SafeArea/hearts"))
        heartBox_ = box->GetComponent<engine::Animator>();
    for (int i = 0; i < 3; ++i) {
    }
    view::OnClick(n, "SafeArea/top/OnClickPauseMenu", [this] { OnClickPauseMenu(); });
    view::OnClick(n, "return_Button", [this] { OnClick_ReturnLobby(); });
    if (engine::Node* label = view::Child(n, "return_Button/label"))
        returnLabel_ = label->GetComponent<Localize>();

    // The hearts box shows the shift's hearts; a scene without one plays without them shown.
    if (engine::Node* box = view::Child(n, "SafeArea/hearts")) {
        auto* shown = box->GetComponent<HpGuageView>();
        if (!shown) shown = box->AddComponent<HpGuageView>();
        shown->FindViews();
        state.hearts.view = shown;
    }
    state.hearts.events = screen_;
}

void InGame::Start() { Initialize(); }

void InGame::OnDestroy() {
    world()->slots.Unbind(this);
    QuestLink::Silence(*world(), false);
    world()->platform().SetKeepAwake(false);
    // The guest buffs outlive the scene; they must not keep the shift that is going.
    if (auto* buffs = world()->slots.Find<NewBuffSystem>()) buffs->Detach(screen_);
}

void InGame::Initialize() {
    state.isInitialize = false;
    state.isEndGame = false;
    leaving_ = false;
    // News of the last shift is not shown in the next.
    screen_->Clear(false);
    Reset();
    if (heartTimer_) CancelInvoke(heartTimer_);
    heartTimer_ = InvokeRepeating([this] { HpGuagePerTimer(); }, 3.f, state.hearts.minusHp_CheckTime);
    UIManager::Singleton().Open(kReadyOrEnd, {ReadyOrEnd::PopupType::Start});
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_GamePlay);
    bool clear = QuestLink::Singleton().shown().bQuest_Clear && !state.setup.Daily();
    view::SetActive(questClearGroup_, clear);
    view::SetActive(questCountGroup_, !clear);
    state.isInitialize = true;
}

// The buff boxes this shift runs with go into its replay (its setup was made a frame
// before the recording began), and a replay runs with the boxes it kept, whatever its
// own clock says of them now.
void InGame::KeepBuffBoxes() {
    int running = 0;
    for (int k = 0; k < app::ShiftBuffs::kBoxes; ++k)
        if (state.setup.buffs.on[static_cast<size_t>(k)]) running |= 1 << k;
    if (app::ShiftRecorder::Singleton().Boxes(running) == running || state.setup.Daily()) return;
    auto& boxes = world()->Singleton<AD_Shop_System>();
    boxes.Initialize();  // asks the replay again, and takes the boxes it kept
    for (int k = 0; k < app::ShiftBuffs::kBoxes; ++k) {
        state.setup.buffs.on[static_cast<size_t>(k)] = boxes.ad_Box_Buff_On[static_cast<size_t>(k)];
        state.setup.buffs.value[static_cast<size_t>(k)] = boxes.RunningValue(k);
    }
}

void InGame::Reset() {
    // What shapes this shift: the setup ShiftStart (or the daily special) left for it,
    // else one from the record.
    state.setup = app::NextShift::Of(*world()).Take(*world());
    state.setupTaken = true;
    // The daily special counts for no quest, mission or achievement.
    QuestLink::Silence(*world(), state.setup.Daily());
    // The shift's chance comes from its own seed, so its replay meets the same guests.
    const uint64_t seed =
        app::ShiftRecorder::Singleton().BeginShift(*world(), state.setup.seed, state.setup.day);
    KeepBuffBoxes();
    world()->random.Seed(seed);
    state.dailyGuests.Seed(seed ^ 0x9e3779b97f4a7c15ULL);
    state.feverTime = 0;
    state.feverBonus = 1;
    state.feverTimeFlag = false;
    state.EndPopup_HighGold = state.EndPopup_Ruby = state.money = state.remainMeatCount = state.bonus_Ruby =
        0;
    state.total_Scraper_Count = state.total_BreakTime_Count = state.total_FullSteak_Count = 0;
    state.now_Scraper_Count = state.now_BreakTime_Count = state.now_FullSteak_Count = 0;
    state.up_Scraper_Count = state.up_BreakTime_Count = state.up_FullSteak_Count = 0;
    init_ItemCount();

    if (!state.plateSystem) state.plateSystem = world()->slots.Find<PlateSystem>();
    if (!state.customerSystem) state.customerSystem = world()->slots.Find<CustomerSystem>();
    // The parts get the shift's state and its events here, not by looking for the shift.
    if (state.plateSystem) {
        state.plateSystem->Initialize(state, *screen_);
        state.plateSystem->useItem = [this](int i) { OnClickUseItem(i); };
        state.plateSystem->scrape = [this](int plate) { Use_Scraper(plate); };
    }
    if (state.customerSystem) state.customerSystem->Initialize(state, *screen_);
    NewBuffSystem::Singleton().Initialize(state, *screen_);
    QuestLink::Singleton().Initialize();
    state.hearts.events = screen_;
    state.events = screen_;
    state.hearts.Initialize(state.setup);

    if (playTimeText_) playTimeText_->node()->SetActive(true);
    state.isEndGame = false;
    SetReturnLabel();
    state.wait_time = 0;
    state.now_Playtime = 0;
    state.play_Time = static_cast<float>(state.setup.stats.shiftSeconds + state.setup.temple.time);
    questShown_ = {};
    state.assisted = state.setup.assist;
    if (state.assisted) state.play_Time *= settings::kAssistFactor;
    PlayTime_Check();
    Quest_Text_Update();
    ShowFever(false);
    const auto* meat = state.setup.stats.hasMeat ? &state.setup.stats.meat : nullptr;
    if (!meat)
        engine::Log::Error("===> no meat row for level " + std::to_string(state.setup.levels.meat) +
                           "; sales pay nothing");
    state.currentMeatPrice = meat ? meat->meat_SellPrice : 0;
    std::array<int, 3> stores{};
    if (state.plateSystem) stores = state.plateSystem->trays;
    screen_->UpdateMoney();
    screen_->UpdateTrays(stores, state.GetFinalStorageMax());
    state.remainMeatCount = state.setup.meatStock;
    screen_->UpdateRemainMeatCount();
    if (state.plateSystem) state.plateSystem->UpdateAutoToggle();
    // Without a grade picture the scene's raw-meat picture stays.
    if (meatGrade_ && meat)
        if (auto grade = GameManager::Singleton().GetIcon("MeatGrade_" + std::to_string(meat->meat_Image)))
            meatGrade_->SetSprite(grade);
    if (fireRoutine_) StopRoutine(fireRoutine_);
    fireRoutine_ = StartRoutine(FireFlicker());
    for (auto* bar : roundTimeBar_) bar->fillAmount = 1;
    // The item counters and their buttons.
    screen_->UpdateItemInfo();
}

void InGame::Update() {
    app::ShiftRecorder::Singleton().Frame(world()->time.unscaledDeltaTime);
    if (!state.isInitialize || state.isEndGame || !UIManager::isZeroStack()) return;
    if (state.plateSystem) state.plateSystem->UpdateStep();
    if (state.customerSystem) state.customerSystem->UpdateStep();
    state.hearts.Update_HpGuage(false, 0);
    Quest_Text_Update();
    PlayTime_Check();
    FeverTime_Check();
    CheckGameOver();
}

void InGame::Quest_Text_Update() {
    if (state.setup.Daily()) {
        // The daily special has no quest: its line names the day instead.
        view::SetActive(questClearGroup_, false);
        view::SetActive(questCountGroup_, true);
        const QuestShown now{-2, 0, 0, 0, Localization::Singleton().revision()};
        if (now == questShown_) return;
        questShown_ = now;
        view::SetText(questTitle_, Localization::getString("daily_Title"));
        view::SetText(questCount_, state.setup.day);
        return;
    }
    auto& quest = QuestLink::Singleton();
    if (quest.shown().bQuest_Clear) {
        view::SetActive(questClearGroup_, true);
        view::SetActive(questCountGroup_, false);
        return;
    }
    view::SetActive(questCountGroup_, true);
    view::SetActive(questClearGroup_, false);
    // The texts are made again only when the quest, its count or the language moved.
    const QuestShown now{quest.shown().nQuestLevel, quest.shown().nQuest_Type,
                         quest.shown().nQuest_Goal_Count, quest.shown().nCurrent_Quest_Count,
                         Localization::Singleton().revision()};
    if (now == questShown_) return;
    questShown_ = now;
    quest.Set_Quest_Text();
    view::SetText(questTitle_, quest.shown().strQuest_Mission);
    // The mission text beside it names the unit; the counter keeps to the numbers so
    // that large goals fit ("1,000,000 coins / 1,000,000 coins" would not).
    view::SetText(questCount_,
                  quest.shown().strQuest_Now_Amount + " / " + quest.shown().strQuest_Goal_Amount);
}

void InGame::PlayTime_Check() {
    if (state.wait_time > 0.1f) state.play_Time -= Dt();
    state.wait_time += Dt();
    // The last frame, or a guest's lost seconds, can take the clock past zero; the
    // shift ends in that frame, and its clock reads 00:00 rather than a time below it.
    std::string text = ClockText(std::max(state.play_Time, 0.f));
    if (state.play_Time < 10) {
        std::string red = "<color=#ff0000>" + text + "</color>";
        view::SetText(playTimeText_, red);
        view::SetText(stopwatchText_, red);
        view::SetActive(stopwatch_, std::fmod(state.play_Time, 2.f) != 0);
        // Twice in two seconds the clock goes out for a moment; with reduced motion
        // it stays on, the stopwatch and the red saying the end is near.
        float m = std::fmod(state.play_Time, 2.f);
        bool off = !settings::ReducedMotion() && ((m > 0 && m < 0.2f) || (m > 1 && m < 1.2f));
        if (playTimeText_) playTimeText_->node()->SetActive(!off);
    } else {
        view::SetText(playTimeText_, text);
        view::SetText(stopwatchText_, text);
        // Bonus seconds can lift the clock out of its last ten seconds, and a new
        // shift starts with a full clock: the warning goes and the clock stays put.
        view::SetActive(stopwatch_, false);
        if (playTimeText_) playTimeText_->node()->SetActive(true);
    }
}

void InGame::ShowFever(bool on) {
    view::SetActive(feverBox_, on);
    view::SetActive(feverEffect_, on);
    // The fever's beating heart is motion; the fever's banner says it as well.
    if (heartBox_) heartBox_->SetBool("feverTimeFlag", on && !settings::ReducedMotion());
}

void InGame::FeverTime_Check() {
    state.now_Playtime += Dt();
    if (state.now_Playtime > 120) {
        auto& sound = SoundContainer::Singleton();
        if (state.feverTime < 30) {
            if (!state.feverTimeFlag) {
                sound.StopBGM();
                sound.PlaySound(SoundType::Vrl_bgm_Temple);
            }
            state.feverTimeFlag = true;
            state.feverBonus = 1.5f;
        } else {
            if (state.feverTimeFlag) {
                sound.StopBGM();
                sound.PlaySound(SoundType::Vrl_bgm_GamePlay);
            }
            state.feverTimeFlag = false;
            state.feverBonus = 1;
        }
        state.feverTime += Dt();
        if (state.feverTime > 60) state.feverTime = 0;
    }
    ShowFever(state.feverTimeFlag);
}

void InGame::HpGuagePerTimer() {
    auto& hp = state.hearts;
    hp.minusHp_perTime = state.feverTimeFlag ? 4.f : 3.f;
    hp.curHp -= hp.minusHp_perTime;
    hp.stratTime += hp.minusHp_CheckTime;
    hp.Update_HpGuage(false, 0);
}

void InGame::CheckGameOver() {
    auto& hp = state.hearts;
    if (!(hp.curHp <= 10 || state.play_Time < 10)) return;
    if (hp.curHp <= 0 || state.play_Time <= 0) {
        SetEndGame();
        return;
    }
    if (!IsRunning(warningRoutine_)) warningRoutine_ = StartRoutine(Warning());
}

engine::Routine InGame::Warning() {
    for (auto* bar : roundTimeBar_) {
        bar->fillAmount = 1;
        bar->node()->SetActive(true);
    }
    if (warningImage_) warningImage_->node()->SetActive(true);
    float elapsed = 0;
    while (elapsed < 5 && state.hearts.curHp <= 15) {
        for (auto* bar : roundTimeBar_) bar->fillAmount = (5 - elapsed) / 5;
        if (warningImage_)
            warningImage_->color.a = settings::ReducedMotion() ? 1.f : std::sin(5 * elapsed) * 0.5f + 0.5f;
        co_await engine::WaitFrame{};
        elapsed += Dt();
    }
    for (auto* bar : roundTimeBar_) bar->node()->SetActive(false);
    if (warningImage_) warningImage_->node()->SetActive(false);
    warningRoutine_ = {};
    if (state.hearts.curHp <= 0) SetEndGame();
}

engine::Routine InGame::FireFlicker() {
    float t = 0;
    for (;;) {
        // Alpha starts at 0, rises to 2 and falls back about every 4.2 seconds, so for half of
        // each cycle it is at or above full.
        if (fireImage_) fireImage_->color = {1, 1, 1, 1 - std::cos(1.5f * t)};
        co_await engine::WaitFrame{};
        t += Dt();
    }
}

void InGame::SetReturnLabel() {
    // The top-right button opens the pause menu while the shift runs and leads to the
    // lobby once it is over; its label says which.
    if (returnLabel_) returnLabel_->Set(state.isEndGame ? "ui_Lobby" : "ui_Menu_Button");
}

void InGame::SetEndGame() {
    if (state.isEndGame) return;
    state.isEndGame = true;
    // Read before anything is reset: the hearts first, as the loss a player must
    // learn from; a shift ended with both left is the player closing it.
    const auto reason = state.hearts.curHp <= 0 ? SalesEndPopup::EndReason::Hearts
                        : state.play_Time <= 0  ? SalesEndPopup::EndReason::Clock
                                                : SalesEndPopup::EndReason::Closed;
    SetReturnLabel();
    auto& my = Info::My::Singleton();
    if (my.firstPlay == 0 && !state.setup.Daily()) my.FirstPlay(1);
    if (fireRoutine_) StopRoutine(fireRoutine_);
    if (heartTimer_) CancelInvoke(heartTimer_);
    heartTimer_ = 0;
    screen_->StopHeartSign();
    if (IsRunning(warningRoutine_)) StopRoutine(warningRoutine_);
    warningRoutine_ = {};
    if (warningImage_) warningImage_->node()->SetActive(false);
    for (auto* bar : roundTimeBar_) bar->node()->SetActive(false);
    screen_->Clear(true);
    state.feverBonus = 1;
    state.now_Playtime = 0;
    state.feverTime = 0;
    state.feverTimeFlag = false;

    if (state.setup.Daily()) {
        SettleDaily(reason);
        return;
    }
    auto& save = Info::Chef_Save_Item::Singleton();
    auto& quest = QuestLink::Singleton();
    int total = state.money;
    // EndPopup_Ruby holds the ruby guests' rubies so far.
    const auto settled =
        ShiftMoney::Settle({total, state.EndPopup_Ruby, state.setup.temple.coin, state.setup.temple.ruby,
                            std::max(0, state.setup.buffs.Running(8))});
    state.money = settled.money;
    save.save_Money = AddClamped(save.save_Money, state.money);
    quest.CountMission(Data::Mission::EarnCoins, state.money);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_GameResult);
    state.EndPopup_Ruby = settled.rubies;
    quest.Check_Quest_ShiftRecord(Data::QuestCode::ShiftRubies, settled.questRubies);
    save.save_Ruby = AddClamped(save.save_Ruby, state.EndPopup_Ruby);
    // The ruby guests' rubies were counted when each came; the quest gets the rest.
    quest.Check_Quest_Get_Ruby(settled.questRubies, 0);
    save.passDaily[2] = AddClamped(save.passDaily[2], total);

    std::array<int, 8> results{total,
                               state.EndPopup_HighGold,
                               state.customerSystem ? state.customerSystem->total_BonusMoney : 0,
                               state.EndPopup_Ruby,
                               state.customerSystem ? state.customerSystem->spawnCount : 0,
                               state.customerSystem ? state.customerSystem->satisfiedCount : 0,
                               state.plateSystem ? state.plateSystem->useMeatCount : 0,
                               state.customerSystem ? state.customerSystem->total_BonusMeat : 0};
    app::ShiftRecorder::Singleton().EndShift(
        {state.money, results[5], results[4], state.EndPopup_Ruby, static_cast<int>(reason)});
    // The player's own history: this shift beside the last ones (the results screen reads it).
    {
        const int spawned = state.customerSystem ? state.customerSystem->spawnCount : 0;
        const int served = state.customerSystem ? state.customerSystem->satisfiedCount : 0;
        Info::RecordShift(save,
                          {served, spawned - served, total, state.EndPopup_HighGold,
                           state.plateSystem ? state.plateSystem->burntCount : 0},
                          state.assisted);
    }
    if (state.plateSystem) state.plateSystem->DisablePlates();
    if (state.customerSystem) state.customerSystem->DisableCustomer();
    quest.SaveQuest();
    save.meat_SaveCount = state.remainMeatCount;
    save.MarkChanged();
    Info::My::Singleton().KeepSaveBackup();  // a settled shift is a point worth going back to
    ShowResults(results, static_cast<int>(reason));
}

void InGame::ShowResults(const std::array<int, 8>& results, int reason) {
    W().time.timeScale = 1;
    // The end animation leads to the results screen; a build without them goes
    // straight back to the lobby with the shift settled.
    UIParameter showResults;
    for (int v : results) showResults.push_back(v);
    showResults.push_back(reason);
    showResults.push_back(state.assisted ? 1 : 0);
    // "Again" on the results: the new shift begins with the next frame, as one in a
    // fresh scene does. This frame's length was taken while the results held the clock,
    // and a shift begun inside it would run its first frame on none (its replay, in a
    // fresh scene, on a whole one). A timer fires only in a frame that has game time.
    showResults.push_back(std::function<void()>([this] { Invoke([this] { Initialize(); }, 0); }));
    showResults.push_back(state.setup.Daily() ? 1 : 0);
    showResults.push_back(state.setup.day);
    std::function<void()> done = [this, showResults] {
        if (!UIManager::Singleton().Open(kSalesEndPopup, showResults)) FinishShift();
    };
    if (!UIManager::Singleton().Open(kReadyOrEnd, {ReadyOrEnd::PopupType::End, done})) done();
}

void InGame::SettleDaily(SalesEndPopup::EndReason reason) {
    // The daily special pays nothing and costs nothing: no coins, rubies, meat, items,
    // quest, mission, pass points, achievement, shift history or backup point. Its
    // score goes to the daily's own history, its replay is kept if it is the day's best.
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_GameResult);
    const int spawned = state.customerSystem ? state.customerSystem->spawnCount : 0;
    const int served = state.customerSystem ? state.customerSystem->satisfiedCount : 0;
    std::array<int, 8> results{state.money,
                               state.EndPopup_HighGold,
                               state.customerSystem ? state.customerSystem->total_BonusMoney : 0,
                               0,  // rubies: none are paid
                               spawned,
                               served,
                               state.plateSystem ? state.plateSystem->useMeatCount : 0,
                               state.customerSystem ? state.customerSystem->total_BonusMeat : 0};
    auto& recorder = app::ShiftRecorder::Singleton();
    recorder.EndShift({state.money, served, spawned, 0, static_cast<int>(reason)});
    if (!recorder.playing)
        app::daily::RecordPlay(*world(), state.setup.day, {state.money, served, spawned}, state.setup.assist,
                               recorder.lastFile());
    if (state.plateSystem) state.plateSystem->DisablePlates();
    if (state.customerSystem) state.customerSystem->DisableCustomer();
    ShowResults(results, static_cast<int>(reason));
}

// The results step and the lobby button both lead here, and leaving_ lets just the first of them
// change the scene. Initialize clears it for the next shift.
void InGame::FinishShift() {
    if (leaving_) return;
    leaving_ = true;
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    GameManager::ChangeScene("Lobby");
}

void InGame::OnClick_ReturnLobby() {
    if (state.isEndGame) {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        FinishShift();
        return;
    }
    // Leaving mid-shift goes through the pause menu, whose "close the shop" settles
    // the shift; a stray tap on the way out costs nothing.
    OnClickPauseMenu();
}

void InGame::OnClickPauseMenu() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    OpenPauseMenu();
}

bool InGame::OpenPauseMenu() {
    // The menu tells the shift it was closed through the action it is opened with.
    UIParameter p;
    if (InGame* g = Singleton()) p.push_back(std::function<void()>([g] { g->SetEndGame(); }));
    return UIManager::Singleton().Open(PauseMenuPopup::kClassName, p) != nullptr;
}

void InGame::OnFocusLost() {
    InGame* g = Singleton();
    // Only a running shift pauses: the start and end animations and every open
    // popup already hold the grill.
    if (!g || !g->state.isInitialize || g->state.isEndGame || !UIManager::isZeroStack()) return;
    OpenPauseMenu();
}

void InGame::OnQuit() {
    InGame* g = Singleton();
    if (!g || !g->state.isInitialize || g->state.isEndGame) return;
    engine::Log::Info("===> the game closes during a shift: the shift is settled as closed early");
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Close, 0);
    g->SetEndGame();
}

// --- items -------------------------------------------------------------------

void InGame::init_ItemCount() {
    state.now_Scraper_Count = state.setup.ownItems[0];
    state.now_BreakTime_Count = state.setup.ownItems[1];
    state.now_FullSteak_Count = state.setup.ownItems[2];
    // The stat sheet gives no allotment for a level without a row rather than taking one away.
    state.up_Scraper_Count = state.setup.stats.itemAllotment[0];
    state.up_BreakTime_Count = state.setup.stats.itemAllotment[1];
    state.up_FullSteak_Count = state.setup.stats.itemAllotment[2];
    state.change_ItemCount();
}

namespace {
// One item used: the shift's allotment first, then the player's own.
void UseOne(int& allotment, int& owned) {
    // With 2 allotted and 5 owned, one use leaves 1 and 5; with 0 and 5 it leaves 0 and 4. With
    // both at 0 nothing changes, so a count cannot fall below zero here.
    if (allotment > 0)
        --allotment;
    else if (owned > 0)
        --owned;
}
}  // namespace

void InGame::OnClickUseItem(int index) {
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Item, index);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (state.isEndGame || !state.plateSystem) return;
    auto refuse = [this](const char* key) { screen_->OpenIngameMessage(Localization::getString(key), 0.5f); };
    // The quest knows the items by their own numbers: scraper 403, break time 404, full steak 410.
    using Q = Data::QuestCode;
    using Kind = Data::UpgradeKind;
    static constexpr int kQuestItem[] = {Q::Of(Q::UseItem, Kind::Scraper), Q::Of(Q::UseItem, Kind::BreakTime),
                                         Q::Of(Q::UseItem, Kind::FullSteak)};
    auto used = [this](int i, int* allotment, int* owned, int total) {
        UseOne(*allotment, *owned);
        state.change_ItemCount();
        state.save_ItemCount();
        (void)total;
        const int totals[] = {state.total_Scraper_Count, state.total_BreakTime_Count,
                              state.total_FullSteak_Count};
        screen().UpdateItemButton(totals[i] > 0, i);
        screen_->UpdateItemInfo();
        QuestLink::Singleton().Check_Quest_UseItem(kQuestItem[i]);
        QuestLink::Singleton().CountMission(Data::Mission::ItemsUsed, 1);
    };
    if (index == 2) {
        int c = state.GetFinalStorageMax();
        auto& s = state.plateSystem->trays;
        if (s[0] == c && s[1] == c && s[2] == c) return refuse("InGame18");
        if (state.total_FullSteak_Count <= 0) return refuse("InGame10");
        state.plateSystem->FullChargeMeat(c);
        screen_->UpdateTrays(state.plateSystem->trays, state.GetFinalStorageMax());
        used(2, &state.up_FullSteak_Count, &state.now_FullSteak_Count, state.total_FullSteak_Count);
        QuestLink::Singleton().Check_Achieve(Data::AchievementCode::FullSteaksUsed, 1);
    } else if (index == 1) {
        if (!state.customerSystem || state.customerSystem->CustomerCount() <= 0) return refuse("InGame19");
        if (state.total_BreakTime_Count <= 0) return refuse("InGame10");
        state.customerSystem->ReturnAllCustomer();
        used(1, &state.up_BreakTime_Count, &state.now_BreakTime_Count, state.total_BreakTime_Count);
        NewBuffSystem::Singleton().Initialize();
    } else if (index == 0) {
        if (state.plateSystem->isNotBurn()) return refuse("InGame12");
        if (state.total_Scraper_Count <= 0) return refuse("InGame10");
        state.plateSystem->RemoveOneBurnPlate(-1);
        used(0, &state.up_Scraper_Count, &state.now_Scraper_Count, state.total_Scraper_Count);
        state.plateSystem->UpdateItemHightLight();
    }
}

void InGame::Use_Scraper(int index) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (!state.plateSystem) return;
    if (state.total_Scraper_Count > 0 && !state.plateSystem->isNotBurn()) {
        state.plateSystem->RemoveOneBurnPlate(index);
        UseOne(state.up_Scraper_Count, state.now_Scraper_Count);
        state.change_ItemCount();
        state.save_ItemCount();
        screen().UpdateItemButton(state.total_Scraper_Count > 0, 0);
        state.plateSystem->UpdateItemHightLight();
        screen_->UpdateItemInfo();
        QuestLink::Singleton().Check_Quest_UseItem(
            Data::QuestCode::Of(Data::QuestCode::UseItem, Data::UpgradeKind::Scraper));
        QuestLink::Singleton().CountMission(Data::Mission::ItemsUsed, 1);
    } else if (state.total_Scraper_Count > 0) {
        screen_->OpenIngameMessage(Localization::getString("InGame12"), 0.5f);
    } else {
        screen_->OpenIngameMessage(Localization::getString("InGame10"), 0.5f);
    }
}
