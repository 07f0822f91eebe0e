#pragma once
// The hub between shifts: five pages on one paged view (shop, upgrade, quest, temple,
// achievements) with their tab bar, the red dots of the tabs and of the mail button,
// the daily reset, short lobby messages and the start of a shift (with the meat check
// and the automatic purchase). One per lobby scene, found with Lobby::Singleton().
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/LobbyPage.h"
#include "app/ShiftStart.h"
#include "lobby/LobbyContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine
class NestedScrollManager;
namespace Info {
class Chef_Save_Item;
}

class Lobby : public engine::Behaviour, public LobbyContext, public LobbyEvents, public LobbyHolder {
public:
    static constexpr int kPages = 5;
    enum Page { Shop = 0, Upgrade = 1, Quest = 2, Temple = 3, Achieve = 4 };
    // Meat a shift needs in stock, and what the automatic purchase buys.
    static constexpr int kMinMeat = ShiftStart::kMinMeat;
    static constexpr int kAutoBuyMeat = ShiftStart::kAutoBuyMeat;

    static Lobby* Singleton();

    bool _isInit = false;
    int returns = 0;  // refreshes after a popup closed over the lobby (tests read it)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize() { Reset(); }
    void Reset();
    // Every page redraws from the save record: after a popup closed, on arrival.
    void OnReturnLobby();
    void Shop_Init();
    void Notice_Check();
    bool Notice_Check_Mail();
    // The daily reset: exactly 24 hours after the stored time, the daily pass starts
    // over. True when it reset.
    bool today_Check();
    void OnClick_Start_MaingGame();
    // The daily special: no meat asked, nothing paid; the button shows today's best.
    void OnClick_Daily();
    void OnClick_BuyMeat();
    void OnClick_Shop();
    // A short note in the lobby's own box, or in a page's box (`time` is kept for the
    // callers' sake; the note always takes the same 1.3 s). A note shown while another
    // is showing on the same handle replaces it at once.
    void Open_Lobby_Message(const std::string& message);
    void Open_Lobby_Message(const std::string& message, engine::Node* messageBox, engine::Text* messageText,
                            float time = 0);
    // The same for the achievement boxes, with its own handle.
    void Open_Achiev_Message(const std::string& message, engine::Node* messageBox, engine::Text* messageText,
                             float time = 0);
    void Exit_Lobby();
    static std::string GetThousandCommaText(double data);

    // LobbyEvents
    void OnPageShown(int page) override;
    void ShowLobbyMessage(const std::string& text) override { Open_Lobby_Message(text); }

    // LobbyHolder
    void Hold(engine::Node* panel) override;
    void Release(engine::Node* panel) override;
    bool Held() const override { return !holds_.empty(); }

    LobbyPage* page(int i) const { return pages_[i]; }
    NestedScrollManager* scroll() const { return scroll_; }
    bool TabNotice(int i) const { return tabNotice_[i]; }
    bool MailNotice() const { return mailNotice_; }

private:
    struct HoldEntry {
        engine::Node* panel = nullptr;
        std::vector<engine::Node*> stilled;  // what this hold switched still
    };
    // One stilling group per node, made the first time and kept for the next hold.
    struct Still {
        engine::CanvasGroup* group = nullptr;
        int holds = 0;
    };
    void ReleaseHidden();
    engine::Routine LobbyMessage(std::string message, engine::Node* box, engine::Text* text);
    void RefreshBottom();

    std::array<LobbyPage*, kPages> pages_{};
    std::array<engine::Node*, kPages> tabDots_{};
    std::array<bool, kPages> tabNotice_{};
    // What the dots were last worked out from (Notice_Check).
    struct NoticesFrom {
        uint64_t revision = 0;
        long long second = 0;
        int returns = 0;
        int tab = 0;
        bool operator==(const NoticesFrom&) const = default;
    };
    std::optional<NoticesFrom> noticesFrom_;
    bool mailNotice_ = false;
    engine::Node* mailDot_ = nullptr;
    engine::Node* startButton_ = nullptr;
    engine::Node* dailyButton_ = nullptr;
    engine::Text* dailyBest_ = nullptr;
    void RefreshDaily();
    engine::Node* messageBox_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::Text* meatText_ = nullptr;
    long long shownMeat_ = -1;
    const Info::Chef_Save_Item* record_ = nullptr;
    engine::RoutineHandle message_{};
    engine::RoutineHandle achieveMessage_{};
    engine::Node* messageShownIn_ = nullptr;
    NestedScrollManager* scroll_ = nullptr;
    bool leaving_ = false;
    std::vector<HoldEntry> holds_;
    std::unordered_map<engine::Node*, Still> stills_;
};
