#include "lobby/Lobby.h"

#include <algorithm>

#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/LobbyPage.h"
#include "app/QuestLink.h"
#include "app/TopUI.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "lobby/NestedScrollManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace {
constexpr Info::DateTime kDay = 24 * 60 * 60;

engine::Color Toward(engine::Color c, engine::Color to, float k) {
    return {c.r + (to.r - c.r) * k, c.g + (to.g - c.g) * k, c.b + (to.b - c.b) * k, c.a + (to.a - c.a) * k};
}
engine::Color Clamped(engine::Color c) {
    auto f = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}
}  // namespace

Lobby* Lobby::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<Lobby>() : nullptr;
}

void Lobby::Awake() {
    world()->slots.Bind(this);
    _isInit = false;
    world()->time.timeScale = 1;
    GameManager::Singleton().mode = GameManager::GameMode::Lobby;
    scroll_ = node()->GetComponentInChildren<NestedScrollManager>(true);
    for (int i = 0; i < kPages; ++i)
        tabDots_[i] = view::Child(node(), "TabBar/tab_" + std::to_string(i) + "/dot");
    mailDot_ = view::Child(node(), "TopUI/post_Button/dot");
    messageBox_ = view::Child(node(), "getReward_Message_Box");
    messageText_ = view::TextOf(node(), "getReward_Message_Box/text");
    meatText_ = view::TextOf(node(), "meat_Button/count");
    view::SetActive(messageBox_, false);
    view::OnClick(node(), "start_Button", [this] { OnClick_Start_MaingGame(); });
    view::OnClick(node(), "meat_Button", [this] { OnClick_BuyMeat(); });
    UIManager::Singleton().onReturnLobby = [this] { OnReturnLobby(); };
    if (auto* top = node()->GetComponentInChildren<TopUI>()) top->onOpenShop = [this] { OnClick_Shop(); };
}

void Lobby::Start() { Initialize(); }

void Lobby::OnDestroy() {
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->onReturnLobby = nullptr;
    world()->slots.Unbind(this);
}

void Lobby::Reset() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_bgm_MainScreen);
    QuestLink::Singleton().Initialize();
    // Every page's content is its own component, somewhere under its page node.
    if (engine::Node* content = view::Child(node(), "PageView/content")) {
        int i = 0;
        for (auto& child : content->children()) {
            if (i >= kPages) break;
            pages_[i] = child->GetComponentInChildren<LobbyPage>(true);
            if (!pages_[i]) engine::Log::Warning("lobby: page " + std::to_string(i) + " has no content");
            ++i;
        }
    }
    const int tab = Info::My::Singleton().lobby_Tab_Number;
    for (int i = 0; i < kPages; ++i)
        if (pages_[i]) pages_[i]->shown = i == tab;
    if (scroll_) scroll_->Initialize(*this, *this, tab);
    OnReturnLobby();
    _isInit = true;
}

void Lobby::Update() {
    if (!_isInit) return;
    Notice_Check();
    RefreshBottom();
}

void Lobby::OnReturnLobby() {
    ++returns;
    // The quest page first: what it shows (the quest, the stock) others may read.
    for (int i : {Quest, Upgrade, Shop, Achieve, Temple}) {
        if (i == Shop) {
            Shop_Init();
            continue;
        }
        if (pages_[i]) pages_[i]->Refresh();
    }
    if (auto* top = node()->GetComponentInChildren<TopUI>()) top->Refresh();
    RefreshBottom();
}

void Lobby::Shop_Init() {
    today_Check();
    if (pages_[Shop]) pages_[Shop]->Refresh();
}

void Lobby::OnPageShown(int page) {
    if (page < 0 || page >= kPages) return;
    Info::My::Singleton().lobby_Tab_Number = page;
    for (int i = 0; i < kPages; ++i)
        if (pages_[i]) pages_[i]->shown = i == page;
    if (page == Shop)
        Shop_Init();
    else if (pages_[page])
        pages_[page]->Refresh();
}

void Lobby::Notice_Check() {
    // During the tutorial story the lobby shows the story, not what to collect.
    if (Info::My::Singleton().questStep != 1) return;
    for (int i = 0; i < kPages; ++i) {
        tabNotice_[i] = pages_[i] && pages_[i]->HasNotice();
        view::SetActive(tabDots_[i], tabNotice_[i]);
    }
    mailNotice_ = Notice_Check_Mail();
    view::SetActive(mailDot_, mailNotice_);
}

bool Lobby::Notice_Check_Mail() {
    // The 10-minute mail (slot 4) comes too often to call for a dot.
    static constexpr Info::DateTime kWait[4] = {30 * 60, 60 * 60, 120 * 60, 360 * 60};
    auto& my = Info::My::Singleton();
    const Info::DateTime now = Info::UtcNow();
    for (int i = 0; i < 4; ++i)
        if (now - my.Get_Mail_Time(i) > kWait[i]) return true;
    return false;
}

bool Lobby::today_Check() {
    auto& record = Info::Chef_Save_Item::Singleton();
    if (record.today_Time.empty()) return false;
    const auto last = Info::ParseTimeText(record.today_Time);
    if (!last) return false;
    const Info::DateTime now = Info::UtcNow();
    if (now - *last < kDay) return false;
    // The next reset comes a day after this one, not at midnight.
    record.today_Time = Info::TimeToText(now);
    record.passDaily = {0, 0, 0};
    record.daily_Pass_Time = 0;
    record.daily_Pass_Heart = 0;
    record.daily_Pass_CoinBonus = 0;
    record.daily_Pass_RubyBonus = 0;
    record.pass_Daily_WaitTime = 0;
    record.Save_Start();
    engine::Log::Info("lobby: daily reset");
    return true;
}

void Lobby::OnClick_Start_MaingGame() {
    if (leaving_) return;
    auto& sound = SoundContainer::Singleton();
    sound.PlaySound(SoundType::Vrl_Effect_Start);
    auto& record = Info::Chef_Save_Item::Singleton();
    if (Auto_Buy_Option) {
        const Data::MeatGradeRow* row = Data::NewMeatData::Singleton().GetData(record.meat_Level);
        const long long price = row ? static_cast<long long>(row->meat_BuyPrice) * kAutoBuyMeat : -1;
        if (price < 0 || record.save_Money < price) {
            Open_Lobby_Message(Localization::getString("Upgrade_Fail_5"));
            Auto_Buy_Option = false;
            return;
        }
        record.save_Money -= static_cast<int>(price);
        record.meat_SaveCount += kAutoBuyMeat;
        auto& quest = QuestLink::Singleton();
        if (!quest.bQuest_Clear) quest.Check_Quest_Use_Money(static_cast<int>(price));
        quest.Check_Mission(static_cast<int>(price), 8, 0);
        record.Save_Start();
    }
    if (record.meat_SaveCount < kMinMeat) {
        Open_Lobby_Message(Localization::getString("Upgrade_Fail_5"));
        RefreshBottom();
        return;
    }
    leaving_ = true;
    sound.StopBGM();
    Exit_Lobby();
    GameManager::Singleton().mode = GameManager::GameMode::InGame;
    GameManager::ChangeScene("InGame");
}

void Lobby::OnClick_BuyMeat() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIManager::Singleton().Open("BuyMeatPopup", UIParameter{std::function<void()>([] {})});
}

void Lobby::OnClick_Shop() {
    if (scroll_) scroll_->TabOnClick(Shop);
}

void Lobby::Exit_Lobby() {
    UIManager::Singleton().AllCloseUI();
    UIManager::Singleton().ReleaseAllUIResources();
    InputManager::Singleton().RemoveAllAction();
    if (IsRunning(message_)) {
        StopRoutine(message_);
        view::SetActive(messageShownIn_, false);
    }
    view::SetActive(messageBox_, false);
}

std::string Lobby::GetThousandCommaText(double data) { return Format::ThousandsOrZero(data); }

void Lobby::RefreshBottom() {
    // The stock's text is made again only when the stock changed.
    if (!record_) record_ = &Info::Chef_Save_Item::Singleton();  // lives as long as the world
    const int meat = record_->meat_SaveCount;
    if (meat == shownMeat_ && meatText_ && !meatText_->text.empty()) return;
    shownMeat_ = meat;
    view::SetText(meatText_, GetThousandCommaText(meat));
}

void Lobby::Open_Lobby_Message(const std::string& message) {
    Open_Lobby_Message(message, messageBox_, messageText_);
}

void Lobby::Open_Lobby_Message(const std::string& message, engine::Node* box, engine::Text* text, float) {
    // A new note replaces the one showing at once, wherever that one was.
    if (IsRunning(message_)) {
        StopRoutine(message_);
        view::SetActive(messageShownIn_, false);
    }
    messageShownIn_ = box;
    message_ = StartRoutine(LobbyMessage(message, box, text));
}

void Lobby::Open_Achiev_Message(const std::string& message, engine::Node* box, engine::Text* text, float) {
    if (IsRunning(achieveMessage_)) StopRoutine(achieveMessage_);
    achieveMessage_ = StartRoutine(LobbyMessage(message, box, text));
}

engine::Routine Lobby::LobbyMessage(std::string message, engine::Node* box, engine::Text* text) {
    if (!text) co_return;
    // Warm yellow brightening to white, held, then faded out.
    engine::Color c{54, 17, 0, 1};
    text->color = Clamped(c);
    view::SetText(text, message);
    view::SetActive(box, true);
    float t = 0;
    while (t < 0.8f) {
        c = Toward(c, engine::Color::White(), 0.5f);
        text->color = Clamped(c);
        world()->RaiseAnimating();
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    co_await engine::WaitSeconds{0.3f};
    t = 0;
    while (t < 0.2f) {
        c = Toward(c, engine::Color{255, 255, 255, 0}, 0.1f);
        text->color = Clamped(c);
        world()->RaiseAnimating();
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    view::SetActive(box, false);
}
