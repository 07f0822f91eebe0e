#pragma once
// The panel of the maker's other games, shown before the title from the second start
// on (never on the very first, and never once the player has turned it off in the
// options). Up to twelve games as icon buttons that open their pages, a button to the
// maker's page of all its games, one to its player-points page, and the start button;
// the close button and the back key start the game too. The games come from the
// resource "moregamedata/moregames"; the addresses are build settings.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Random;
class Text;
}  // namespace engine

struct OtherGame {
    int index = 0;
    std::string en;
    std::string kr;
    std::string package;
};

struct OtherGameWrapper {
    std::string android;
    std::string ios;
    std::vector<OtherGame> games;
    // False (with the reason) when the text is not the promotion data; `out` is then
    // left as it was.
    static bool Parse(const std::string& text, OtherGameWrapper& out, std::string& why);
};

// One slot of the panel.
class MoreGame : public engine::Behaviour {
public:
    int index = 0;
    std::string en;
    std::string kr;
    std::string package;
    engine::Image* iconImage = nullptr;
    engine::Button* btn = nullptr;

    void SetMoreGameData(const OtherGame& other);
    void OnClickMoreGame();
    void Awake() override;
};

class Brindlewick : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "MoreGames";
    static constexpr const char* kShownKey = "BWKMore";

    std::string startScenename;
    std::vector<int> essentialIndex{1, 5, 6};
    int myGameIndex = -1;
    engine::Node* gamesObj = nullptr;
    engine::Button* exit = nullptr;
    engine::Button* moreGames = nullptr;
    engine::Button* start = nullptr;
    engine::Button* playPoints = nullptr;
    engine::Text* txtPlayPoints = nullptr;
    std::string androidUrl;
    std::string iosUrl;
    std::vector<OtherGame> games;
    std::vector<int> selected_games;

    // Whether the panel is to be shown at this start: not on the very first (which
    // marks "BWKMore" so the next one shows it), not when the player turned it off.
    // The intro asks before it leaves, so a skipped panel costs no frame.
    static bool ShouldShow();

    static int GetMyGameIndex(const std::vector<OtherGame>& games);
    static std::vector<int> GetRandomIndexes(const std::vector<OtherGame>& games, int myGameIndex,
                                             const std::vector<int>& essentialIndex, int count,
                                             engine::Random& random);
    void SetData();
    void SetText();
    static std::string GetCountryCode();

    void OnExit();
    void OnMoreGames();
    void OnStart();
    void OnPlayerPoints();

    void Awake() override;
    bool ReadTemplate(const nlohmann::json& j);

private:
    bool leaving_ = false;
};
