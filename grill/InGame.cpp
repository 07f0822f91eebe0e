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

InGame* InGame::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<InGame>() : nullptr;
}

void InGame::RemainMeatCount(int v) {
    remainMeatCount = v;
    screen_->UpdateRemainMeatCount();
}

std::string InGame::ClockText(float seconds) { return Format::ShiftClock(seconds); }

void InGame::Awake() {
    world()->slots.Bind(this);
    screen_ = node()->GetComponent<ShiftScreen>();
    if (!screen_) screen_ = node()->AddComponent<ShiftScreen>();
    screen_->FindViews();
    screen_->Show(*this);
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
        hearts.view = shown;
    }
    hearts.events = screen_;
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
    isInitialize = false;
    isEndGame = false;
    leaving_ = false;
    // News of the last shift is not shown in the next.
    screen_->Clear(false);
    Reset();
    if (heartTimer_) CancelInvoke(heartTimer_);
    heartTimer_ = InvokeRepeating([this] { HpGuagePerTimer(); }, 3.f, hearts.minusHp_CheckTime);
    UIManager::Singleton().Open(kReadyOrEnd, {ReadyOrEnd::PopupType::Start});
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_GamePlay);
    bool clear = QuestLink::Singleton().bQuest_Clear && !setup.Daily();
    view::SetActive(questClearGroup_, clear);
    view::SetActive(questCountGroup_, !clear);
    isInitialize = true;
}

// The buff boxes this shift runs with go into its replay (its setup was made a frame
// before the recording began), and a replay runs with the boxes it kept, whatever its
// own clock says of them now.
void InGame::KeepBuffBoxes() {
    int running = 0;
    for (int k = 0; k < app::ShiftBuffs::kBoxes; ++k)
        if (setup.buffs.on[static_cast<size_t>(k)]) running |= 1 << k;
    if (app::ShiftRecorder::Singleton().Boxes(running) == running || setup.Daily()) return;
    auto& boxes = world()->Singleton<AD_Shop_System>();
    boxes.Initialize();  // asks the replay again, and takes the boxes it kept
    for (int k = 0; k < app::ShiftBuffs::kBoxes; ++k) {
        setup.buffs.on[static_cast<size_t>(k)] = boxes.ad_Box_Buff_On[static_cast<size_t>(k)];
        setup.buffs.value[static_cast<size_t>(k)] = boxes.RunningValue(k);
    }
}

void InGame::Reset() {
    // What shapes this shift: the setup ShiftStart (or the daily special) left for it,
    // else one from the record.
    setup = app::NextShift::Of(*world()).Take(*world());
    setupTaken = true;
    // The daily special counts for no quest, mission or achievement.
    QuestLink::Silence(*world(), setup.Daily());
    // The shift's chance comes from its own seed, so its replay meets the same guests.
    const uint64_t seed = app::ShiftRecorder::Singleton().BeginShift(*world(), setup.seed, setup.day);
    KeepBuffBoxes();
    world()->random.Seed(seed);
    dailyGuests.Seed(seed ^ 0x9e3779b97f4a7c15ULL);
    feverTime = 0;
    feverBonus = 1;
    feverTimeFlag = false;
    EndPopup_HighGold = EndPopup_Ruby = money = remainMeatCount = bonus_Ruby = 0;
    total_Scraper_Count = total_BreakTime_Count = total_FullSteak_Count = 0;
    now_Scraper_Count = now_BreakTime_Count = now_FullSteak_Count = 0;
    up_Scraper_Count = up_BreakTime_Count = up_FullSteak_Count = 0;
    init_ItemCount();

    if (!plateSystem) plateSystem = world()->slots.Find<PlateSystem>();
    if (!customerSystem) customerSystem = world()->slots.Find<CustomerSystem>();
    // The parts get the shift's state and its events here, not by looking for the shift.
    if (plateSystem) {
        plateSystem->Initialize(*this, *screen_);
        plateSystem->useItem = [this](int i) { OnClickUseItem(i); };
        plateSystem->scrape = [this](int plate) { Use_Scraper(plate); };
    }
    if (customerSystem) customerSystem->Initialize(*this, *screen_);
    NewBuffSystem::Singleton().Initialize(*this, *screen_);
    QuestLink::Singleton().Initialize();
    hearts.events = screen_;
    events = screen_;
    hearts.Initialize(setup);

    if (playTimeText_) playTimeText_->node()->SetActive(true);
    isEndGame = false;
    SetReturnLabel();
    wait_time = 0;
    now_Playtime = 0;
    play_Time = static_cast<float>(setup.stats.shiftSeconds + setup.temple.time);
    questShown_ = {};
    assisted = setup.assist;
    if (assisted) play_Time *= settings::kAssistFactor;
    PlayTime_Check();
    Quest_Text_Update();
    ShowFever(false);
    const auto* meat = setup.stats.hasMeat ? &setup.stats.meat : nullptr;
    if (!meat)
        engine::Log::Error("===> no meat row for level " + std::to_string(setup.levels.meat) +
                           "; sales pay nothing");
    currentMeatPrice = meat ? meat->meat_SellPrice : 0;
    std::array<int, 3> stores{};
    if (plateSystem) stores = plateSystem->trays;
    screen_->UpdateMoney();
    screen_->UpdateTrays(stores, GetFinalStorageMax());
    remainMeatCount = setup.meatStock;
    screen_->UpdateRemainMeatCount();
    if (plateSystem) plateSystem->UpdateAutoToggle();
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
    if (!isInitialize || isEndGame || !UIManager::isZeroStack()) return;
    if (plateSystem) plateSystem->UpdateStep();
    if (customerSystem) customerSystem->UpdateStep();
    hearts.Update_HpGuage(false, 0);
    Quest_Text_Update();
    PlayTime_Check();
    FeverTime_Check();
    CheckGameOver();
}

void InGame::Quest_Text_Update() {
    if (setup.Daily()) {
        // The daily special has no quest: its line names the day instead.
        view::SetActive(questClearGroup_, false);
        view::SetActive(questCountGroup_, true);
        const QuestShown now{-2, 0, 0, 0, Localization::Singleton().revision()};
        if (now == questShown_) return;
        questShown_ = now;
        view::SetText(questTitle_, Localization::getString("daily_Title"));
        view::SetText(questCount_, setup.day);
        return;
    }
    auto& quest = QuestLink::Singleton();
    if (quest.bQuest_Clear) {
        view::SetActive(questClearGroup_, true);
        view::SetActive(questCountGroup_, false);
        return;
    }
    view::SetActive(questCountGroup_, true);
    view::SetActive(questClearGroup_, false);
    // The texts are made again only when the quest, its count or the language moved.
    const QuestShown now{quest.nQuestLevel, quest.nQuest_Type, quest.nQuest_Goal_Count,
                         quest.nCurrent_Quest_Count, Localization::Singleton().revision()};
    if (now == questShown_) return;
    questShown_ = now;
    quest.Set_Quest_Text();
    view::SetText(questTitle_, quest.strQuest_Mission);
    // The mission text beside it names the unit; the counter keeps to the numbers so
    // that large goals fit ("1,000,000 coins / 1,000,000 coins" would not).
    view::SetText(questCount_, quest.strQuest_Now_Amount + " / " + quest.strQuest_Goal_Amount);
}

void InGame::PlayTime_Check() {
    if (wait_time > 0.1f) play_Time -= Dt();
    wait_time += Dt();
    // The last frame, or a guest's lost seconds, can take the clock past zero; the
    // shift ends in that frame, and its clock reads 00:00 rather than a time below it.
    std::string text = ClockText(std::max(play_Time, 0.f));
    if (play_Time < 10) {
        std::string red = "<color=#ff0000>" + text + "</color>";
        view::SetText(playTimeText_, red);
        view::SetText(stopwatchText_, red);
        view::SetActive(stopwatch_, std::fmod(play_Time, 2.f) != 0);
        // Twice in two seconds the clock goes out for a moment; with reduced motion
        // it stays on, the stopwatch and the red saying the end is near.
        float m = std::fmod(play_Time, 2.f);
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
    now_Playtime += Dt();
    if (now_Playtime > 120) {
        auto& sound = SoundContainer::Singleton();
        if (feverTime < 30) {
            if (!feverTimeFlag) {
                sound.StopBGM();
                sound.PlaySound(SoundType::Vrl_bgm_Temple);
            }
            feverTimeFlag = true;
            feverBonus = 1.5f;
        } else {
            if (feverTimeFlag) {
                sound.StopBGM();
                sound.PlaySound(SoundType::Vrl_bgm_GamePlay);
            }
            feverTimeFlag = false;
            feverBonus = 1;
        }
        feverTime += Dt();
        if (feverTime > 60) feverTime = 0;
    }
    ShowFever(feverTimeFlag);
}

void InGame::HpGuagePerTimer() {
    auto& hp = hearts;
    hp.minusHp_perTime = feverTimeFlag ? 4.f : 3.f;
    hp.curHp -= hp.minusHp_perTime;
    hp.stratTime += hp.minusHp_CheckTime;
    hp.Update_HpGuage(false, 0);
}

void InGame::CheckGameOver() {
    auto& hp = hearts;
    if (!(hp.curHp <= 10 || play_Time < 10)) return;
    if (hp.curHp <= 0 || play_Time <= 0) {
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
    while (elapsed < 5 && hearts.curHp <= 15) {
        for (auto* bar : roundTimeBar_) bar->fillAmount = (5 - elapsed) / 5;
        if (warningImage_)
            warningImage_->color.a = settings::ReducedMotion() ? 1.f : std::sin(5 * elapsed) * 0.5f + 0.5f;
        co_await engine::WaitFrame{};
        elapsed += Dt();
    }
    for (auto* bar : roundTimeBar_) bar->node()->SetActive(false);
    if (warningImage_) warningImage_->node()->SetActive(false);
    warningRoutine_ = {};
    if (hearts.curHp <= 0) SetEndGame();
}

engine::Routine InGame::FireFlicker() {
    float t = 0;
    for (;;) {
        if (fireImage_) fireImage_->color = {1, 1, 1, 1 - std::cos(1.5f * t)};
        co_await engine::WaitFrame{};
        t += Dt();
    }
}

void InGame::SetReturnLabel() {
    // The top-right button opens the pause menu while the shift runs and leads to the
    // lobby once it is over; its label says which.
    if (returnLabel_) returnLabel_->Set(isEndGame ? "ui_Lobby" : "ui_Menu_Button");
}

void InGame::SetEndGame() {
    if (isEndGame) return;
    isEndGame = true;
    // Read before anything is reset: the hearts first, as the loss a player must
    // learn from; a shift ended with both left is the player closing it.
    const auto reason = hearts.curHp <= 0 ? SalesEndPopup::EndReason::Hearts
                        : play_Time <= 0  ? SalesEndPopup::EndReason::Clock
                                          : SalesEndPopup::EndReason::Closed;
    SetReturnLabel();
    auto& my = Info::My::Singleton();
    if (my.firstPlay == 0 && !setup.Daily()) my.FirstPlay(1);
    if (fireRoutine_) StopRoutine(fireRoutine_);
    if (heartTimer_) CancelInvoke(heartTimer_);
    heartTimer_ = 0;
    screen_->StopHeartSign();
    if (IsRunning(warningRoutine_)) StopRoutine(warningRoutine_);
    warningRoutine_ = {};
    if (warningImage_) warningImage_->node()->SetActive(false);
    for (auto* bar : roundTimeBar_) bar->node()->SetActive(false);
    screen_->Clear(true);
    feverBonus = 1;
    now_Playtime = 0;
    feverTime = 0;
    feverTimeFlag = false;

    if (setup.Daily()) {
        SettleDaily(reason);
        return;
    }
    auto& save = Info::Chef_Save_Item::Singleton();
    auto& quest = QuestLink::Singleton();
    int total = money;
    // EndPopup_Ruby holds the ruby guests' rubies so far.
    const auto settled = ShiftMoney::Settle(
        {total, EndPopup_Ruby, setup.temple.coin, setup.temple.ruby, std::max(0, setup.buffs.Running(8))});
    money = settled.money;
    save.save_Money = AddClamped(save.save_Money, money);
    quest.CountMission(Data::Mission::EarnCoins, money);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_GameResult);
    EndPopup_Ruby = settled.rubies;
    quest.Check_Quest_ShiftRecord(Data::QuestCode::ShiftRubies, settled.questRubies);
    save.save_Ruby = AddClamped(save.save_Ruby, EndPopup_Ruby);
    // The ruby guests' rubies were counted when each came; the quest gets the rest.
    quest.Check_Quest_Get_Ruby(settled.questRubies, 0);
    save.passDaily[2] = AddClamped(save.passDaily[2], total);

    std::array<int, 8> results{total,
                               EndPopup_HighGold,
                               customerSystem ? customerSystem->total_BonusMoney : 0,
                               EndPopup_Ruby,
                               customerSystem ? customerSystem->spawnCount : 0,
                               customerSystem ? customerSystem->satisfiedCount : 0,
                               plateSystem ? plateSystem->useMeatCount : 0,
                               customerSystem ? customerSystem->total_BonusMeat : 0};
    app::ShiftRecorder::Singleton().EndShift(
        {money, results[5], results[4], EndPopup_Ruby, static_cast<int>(reason)});
    // The player's own history: this shift beside the last ones (the results screen reads it).
    {
        const int spawned = customerSystem ? customerSystem->spawnCount : 0;
        const int served = customerSystem ? customerSystem->satisfiedCount : 0;
        Info::RecordShift(
            save,
            {served, spawned - served, total, EndPopup_HighGold, plateSystem ? plateSystem->burntCount : 0},
            assisted);
    }
    if (plateSystem) plateSystem->DisablePlates();
    if (customerSystem) customerSystem->DisableCustomer();
    quest.SaveQuest();
    save.meat_SaveCount = remainMeatCount;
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
    showResults.push_back(assisted ? 1 : 0);
    // "Again" on the results: the new shift begins with the next frame, as one in a
    // fresh scene does. This frame's length was taken while the results held the clock,
    // and a shift begun inside it would run its first frame on none (its replay, in a
    // fresh scene, on a whole one). A timer fires only in a frame that has game time.
    showResults.push_back(std::function<void()>([this] { Invoke([this] { Initialize(); }, 0); }));
    showResults.push_back(setup.Daily() ? 1 : 0);
    showResults.push_back(setup.day);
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
    const int spawned = customerSystem ? customerSystem->spawnCount : 0;
    const int served = customerSystem ? customerSystem->satisfiedCount : 0;
    std::array<int, 8> results{money,
                               EndPopup_HighGold,
                               customerSystem ? customerSystem->total_BonusMoney : 0,
                               0,  // rubies: none are paid
                               spawned,
                               served,
                               plateSystem ? plateSystem->useMeatCount : 0,
                               customerSystem ? customerSystem->total_BonusMeat : 0};
    auto& recorder = app::ShiftRecorder::Singleton();
    recorder.EndShift({money, served, spawned, 0, static_cast<int>(reason)});
    if (!recorder.playing)
        app::daily::RecordPlay(*world(), setup.day, {money, served, spawned}, setup.assist,
                               recorder.lastFile());
    if (plateSystem) plateSystem->DisablePlates();
    if (customerSystem) customerSystem->DisableCustomer();
    ShowResults(results, static_cast<int>(reason));
}

void InGame::FinishShift() {
    if (leaving_) return;
    leaving_ = true;
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    GameManager::ChangeScene("Lobby");
}

void InGame::OnClick_ReturnLobby() {
    if (isEndGame) {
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
    if (!g || !g->isInitialize || g->isEndGame || !UIManager::isZeroStack()) return;
    OpenPauseMenu();
}

void InGame::OnQuit() {
    InGame* g = Singleton();
    if (!g || !g->isInitialize || g->isEndGame) return;
    engine::Log::Info("===> the game closes during a shift: the shift is settled as closed early");
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Close, 0);
    g->SetEndGame();
}

// --- items -------------------------------------------------------------------

void InGame::init_ItemCount() {
    now_Scraper_Count = setup.ownItems[0];
    now_BreakTime_Count = setup.ownItems[1];
    now_FullSteak_Count = setup.ownItems[2];
    // The stat sheet gives no allotment for a level without a row rather than taking one away.
    up_Scraper_Count = setup.stats.itemAllotment[0];
    up_BreakTime_Count = setup.stats.itemAllotment[1];
    up_FullSteak_Count = setup.stats.itemAllotment[2];
    change_ItemCount();
}

namespace {
// One item used: the shift's allotment first, then the player's own.
void UseOne(int& allotment, int& owned) {
    if (allotment > 0)
        --allotment;
    else if (owned > 0)
        --owned;
}
}  // namespace

void InGame::OnClickUseItem(int index) {
    app::ShiftRecorder::Singleton().Input(app::ReplayInput::Item, index);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (isEndGame || !plateSystem) return;
    auto refuse = [this](const char* key) { screen_->OpenIngameMessage(Localization::getString(key), 0.5f); };
    // The quest knows the items by their own numbers: scraper 403, break time 404, full steak 410.
    using Q = Data::QuestCode;
    using Kind = Data::UpgradeKind;
    static constexpr int kQuestItem[] = {Q::Of(Q::UseItem, Kind::Scraper), Q::Of(Q::UseItem, Kind::BreakTime),
                                         Q::Of(Q::UseItem, Kind::FullSteak)};
    auto used = [this](int i, int* allotment, int* owned, int total) {
        UseOne(*allotment, *owned);
        change_ItemCount();
        save_ItemCount();
        (void)total;
        const int totals[] = {total_Scraper_Count, total_BreakTime_Count, total_FullSteak_Count};
        screen().UpdateItemButton(totals[i] > 0, i);
        screen_->UpdateItemInfo();
        QuestLink::Singleton().Check_Quest_UseItem(kQuestItem[i]);
        QuestLink::Singleton().CountMission(Data::Mission::ItemsUsed, 1);
    };
    if (index == 2) {
        int c = GetFinalStorageMax();
        auto& s = plateSystem->trays;
        if (s[0] == c && s[1] == c && s[2] == c) return refuse("InGame18");
        if (total_FullSteak_Count <= 0) return refuse("InGame10");
        plateSystem->FullChargeMeat(c);
        screen_->UpdateTrays(plateSystem->trays, GetFinalStorageMax());
        used(2, &up_FullSteak_Count, &now_FullSteak_Count, total_FullSteak_Count);
        QuestLink::Singleton().Check_Achieve(Data::AchievementCode::FullSteaksUsed, 1);
    } else if (index == 1) {
        if (!customerSystem || customerSystem->CustomerCount() <= 0) return refuse("InGame19");
        if (total_BreakTime_Count <= 0) return refuse("InGame10");
        customerSystem->ReturnAllCustomer();
        used(1, &up_BreakTime_Count, &now_BreakTime_Count, total_BreakTime_Count);
        NewBuffSystem::Singleton().Initialize();
    } else if (index == 0) {
        if (plateSystem->isNotBurn()) return refuse("InGame12");
        if (total_Scraper_Count <= 0) return refuse("InGame10");
        plateSystem->RemoveOneBurnPlate(-1);
        used(0, &up_Scraper_Count, &now_Scraper_Count, total_Scraper_Count);
        plateSystem->UpdateItemHightLight();
    }
}

void InGame::Use_Scraper(int index) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (!plateSystem) return;
    if (total_Scraper_Count > 0 && !plateSystem->isNotBurn()) {
        plateSystem->RemoveOneBurnPlate(index);
        UseOne(up_Scraper_Count, now_Scraper_Count);
        change_ItemCount();
        save_ItemCount();
        screen().UpdateItemButton(total_Scraper_Count > 0, 0);
        plateSystem->UpdateItemHightLight();
        screen_->UpdateItemInfo();
        QuestLink::Singleton().Check_Quest_UseItem(
            Data::QuestCode::Of(Data::QuestCode::UseItem, Data::UpgradeKind::Scraper));
        QuestLink::Singleton().CountMission(Data::Mission::ItemsUsed, 1);
    } else if (total_Scraper_Count > 0) {
        screen_->OpenIngameMessage(Localization::getString("InGame12"), 0.5f);
    } else {
        screen_->OpenIngameMessage(Localization::getString("InGame10"), 0.5f);
    }
}
