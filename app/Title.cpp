#include "app/Title.h"

#include <algorithm>
#include <cmath>

#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/Terms.h"
#include "app/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/World.h"
#include "platform/services/StartupServices.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"

namespace {
constexpr const char* kTermsKey = "TEMSCOUNT";
constexpr int kTermsAccepted = 1000;
// The prompt follows its fade in steps, six a second: each step repaints the window,
// and a fade at every frame kept the title from ever going idle.
constexpr float kBlinkStep = 1.f / 6;
}  // namespace

void Title::Awake() {
    game_Title = view::ImageOf(node(), "game_Title");
    touchToStart = view::Child(node(), "touchToStart");
    startText = view::TextOf(node(), "startText");
    saveNotice = view::Child(node(), "saveNotice");
    dataProblem = view::Child(node(), "dataProblem");
    if (engine::Node* t = view::Child(node(), "term")) term = t->GetComponent<Terms>();
    view::OnClick(node(), "start_Button", [this] { OnClickStart(); });
    // The options before any play: sizes, motion, sound and keys are set from here.
    view::OnClick(node(), "option_Button", [] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        UIManager::Singleton().Open("Option_Popup");
    });
    view::SetActive(touchToStart, false);
    view::SetActive(saveNotice, false);
    view::SetActive(dataProblem, false);

    ready_ = GameManager::Singleton().Init();
    InputManager::Singleton().Initialize();
    if (term) term->node()->SetActive(false);
}

void Title::Start() {
    StopRoutine(blink_);
    auto& gm = GameManager::Singleton();
    gm.mode = GameManager::GameMode::Title;
    if (!gm.dataProblems.empty()) {
        // Game data that cannot be used leaves nothing to set: the message only.
        view::SetActive(view::Child(node(), "option_Button"), false);
        ShowDataProblem();
        return;
    }
    // A clock check that failed has asked for a fresh title; this one goes no further.
    if (!ready_) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_title);
    if (game_Title) game_Title->SetSprite(gm.Get_Local_Image("Texture/Game/BG/", "title"));
    ShowSaveNotice();
    StartRoutine(StartupChain());
}

void Title::OnDestroy() { StopRoutine(blink_); }

void Title::ScheduleReminder(engine::World& w, bool canNotify) {
    using services::LocalPushManager;
    LocalPushManager::CancelAllNotifications();
    if (!canNotify || w.prefs().GetInt(kRemindersOffKey).value_or(0) == 1) return;
    engine::Log::Info("===> setting the local notification");
    const int64_t fire =
        LocalPushManager::NextReminderUtc(w.clock().UtcNowSeconds(), w.clock().LocalOffsetSeconds());
    // A promotional message to a player in Korea is marked "(광고)" and says how to stop
    // it, in Korean, whatever the game's language; the Korean table's text does the same.
    std::string text = Localization::getString("push_Reminder_Text");
    static const std::string kKorean = std::string("(광고) 🥩배고픈 🦖공룡들을 위해 ") +
                                       "🍳요리사가 되어주세요! " + "(수신거부: 설정 > 알림 끄기)";
    if (LocalPushManager::GetCountryCode() == "KR" && text.find("(광고)") == std::string::npos)
        text = kKorean;
    LocalPushManager::SetLocalNotification("🍽️Zindorra", text, fire);
}

engine::Routine Title::StartupChain() {
    using namespace services;
    auto& gm = GameManager::Singleton();
    co_await engine::WaitRoutine{StartRoutine(InAppUpdateManager::CheckForUpdate())};
    co_await engine::WaitRoutine{
        StartRoutine(LocalPushManager::RequestAndroidNotificationPermission(gm.notify))};
    ScheduleReminder(*world(), gm.notify != 0);
    UmpManager::Init([this] { OpenTerms(); });
}

void Title::OpenTerms() {
    if (engine::PlayerPrefs::GetInt(kTermsKey, 0) != 0 || !term) {
        if (!term) engine::Log::Warning("title has no terms panel; going on as if accepted");
        CompletedTerms();
        return;
    }
    term->node()->SetActive(true);
    term->completed = [this] { CompletedTerms(); };
}

void Title::CompletedTerms() {
    if (!engine::PlayerPrefs::SetInt(kTermsKey, kTermsAccepted))
        engine::Log::Warning("could not store the accepted terms; they will be asked again next start");
    if (term) term->node()->SetActive(false);
    isNext = true;
    StopRoutine(blink_);
    blink_ = StartRoutine(Blink());
}

float Title::BlinkAlpha(float t) { return std::clamp(std::cos(5.f * t), 0.f, 1.f); }

engine::Routine Title::Blink() {
    view::SetActive(touchToStart, true);
    const double start = world()->time.time;
    for (;;) {
        // On the step grid of game time, so a late frame does not shift later steps.
        const double t = std::floor((world()->time.time - start) / kBlinkStep + 0.5) * kBlinkStep;
        const float a = settings::ReducedMotion() ? 1.f : BlinkAlpha(static_cast<float>(t));
        if (startText) startText->color = engine::Color{1, 1, 1, a};
        co_await engine::WaitSeconds{kBlinkStep};
    }
}

void Title::OnClickStart() {
    if (!isNext) return;
    // Once: a second tap before the lobby loads must not start another hand-over.
    isNext = false;
    GameManager::ChangeScene("Lobby");
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
}

void Title::ShowSaveNotice() {
    if (!saveNotice) return;
    std::vector<std::string> keys;
    std::string key = Info::Chef_Save_Item::Singleton().loadStatusKey();
    if (!key.empty()) {
        // A save that was only partly readable has no message of its own in every
        // language yet; the recovered message says what the player needs to know.
        if (!Localization::Singleton().Has(key)) key = "msg_SaveRecovered";
        keys.push_back(key);
    }
    // The store itself: a damaged database set aside, or a folder that takes no writes.
    // Each says only what happened: restored is said when the save read from the
    // damaged file loaded as it was, "set aside" only when the file was moved.
    {
        const auto& health = world()->archive().health();
        const bool loadedAsIs =
            Info::Chef_Save_Item::Singleton().loadStatus() == Info::Chef_Save_Item::LoadStatus::Ok;
        if (health.damagedSetAside) {
            if (health.salvagedSave && loadedAsIs)
                keys.push_back("msg_PrefsRestored");
            else if (health.salvagedValues == 0 && health.salvagedBackups == 0)
                keys.push_back("msg_PrefsDamagedReset");
            else
                keys.push_back("msg_PrefsDamaged");
        }
        if (health.emptyFound) keys.push_back("msg_PrefsEmpty");
        if (health.damagedInPlace)
            keys.push_back("msg_PrefsDamagedInPlace");
        else if (health.memoryOnly)
            keys.push_back(health.unusable ? "msg_PrefsUnusable" : "msg_PrefsReadOnly");
    }
    if (keys.empty()) return;
    std::string text;
    for (auto& k : keys) text += (text.empty() ? "" : "\n") + Localization::getString(k);
    view::SetActive(saveNotice, true);
    view::SetText(view::TextOf(saveNotice, "text"), text);
}

void Title::ShowDataProblem() {
    view::SetActive(dataProblem, true);
    auto& problems = GameManager::Singleton().dataProblems;
    std::string text = "The game data cannot be used:\n" + problems.front();
    if (problems.size() > 1) text += "\n(+" + std::to_string(problems.size() - 1) + " more in the log)";
    view::SetText(view::TextOf(dataProblem, "text"), text);
}
