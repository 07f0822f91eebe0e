/*
 * Builds the panel of other games and leads on from it to the start scene. ShouldShow can be asked
 * beforehand; it and Awake share a stored key that marks the first start. Awake then works in a
 * fixed order: read the games, find the buttons, drop what has no address, find this build's own
 * game, draw the tiles and fill them. The drawn indexes link the last steps, as SetData looks them
 * up in the games list to fill the MoreGame slots. Taps on tiles and links open pages, while the
 * ways out meet in OnStart.
 */
#include "app/Brindlewick.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "BuildConfig.h"
#include "app/ExternalLinks.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "platform/services/StartupServices.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

namespace {
constexpr const char* kDataPath = "moregamedata/moregames";
constexpr const char* kIconFolder = "moregameicons/";
// The most tiles drawn; SetData also stops at the number of child nodes the scene has.
constexpr int kSlots = 12;
constexpr int kKorean = 2;  // the profile's language option for Korean

// A package id goes into an address: letters, digits, dots, dashes and underscores
// only, so no text in the data can turn it into another address.
bool PlainPackage(const std::string& p) {
    if (p.empty() || p.size() > 200) return false;
    // Explicit ASCII ranges are used instead of isalnum, whose answer depends on the locale. Bytes
    // of a UTF-8 letter such as an accented e fall outside them and refuse the id.
    return std::all_of(p.begin(), p.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == '_';
    });
}

void OpenPage(const std::string& url) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    engine::World::Current().platform().OpenURL(url);
}
}  // namespace

// ---------------------------------------------------------------------------

bool OtherGameWrapper::Parse(const std::string& text, OtherGameWrapper& out, std::string& why) {
    // With the last argument false the parser returns a discarded value on bad text instead of
    // throwing, and the next line turns that into a reason.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Everything is collected in a local and moved to the caller at the very end, so an error in a
    // late entry cannot leave half a list behind.
    OtherGameWrapper read;
    // Both keys are optional and leave an empty text when absent, but a value of the wrong type
    // rejects the whole document.
    for (auto [key, field] : {std::pair{"android", &read.android}, std::pair{"ios", &read.ios}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_string()) {
            why = std::string("'") + key + "' is not a text";
            return false;
        }
        *field = j[key].get<std::string>();
    }
    if (j.contains("games")) {
        if (!j["games"].is_array()) {
            why = "'games' is not a list";
            return false;
        }
        for (const auto& g : j["games"]) {
            // The index is the one field a game must have, since tiles, icons and the own-game
            // check go by it. A single bad entry rejects the whole list, not just that game.
            if (!g.is_object() || !g.contains("index") || !g["index"].is_number_integer()) {
                why = "a game without a whole-number 'index'";
                return false;
            }
            OtherGame og;
            og.index = g["index"].get<int>();
            for (auto [key, field] :
                 {std::pair{"en", &og.en}, std::pair{"kr", &og.kr}, std::pair{"package", &og.package}}) {
                if (!g.contains(key)) continue;
                if (!g[key].is_string()) {
                    why = "game " + std::to_string(og.index) + ": '" + key + "' is not a text";
                    return false;
                }
                *field = g[key].get<std::string>();
            }
            read.games.push_back(std::move(og));
        }
    }
    out = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------

void MoreGame::Awake() {
    // Looks up just what is still null. This method may run twice on one slot, from
    // SetMoreGameData and from the engine, and the second run must not undo the first.
    if (!iconImage) iconImage = view::ImageOf(node(), "Image");
    if (!btn) btn = node()->GetComponent<engine::Button>();
}

void MoreGame::SetMoreGameData(const OtherGame& other) {
    index = other.index;
    en = other.en;
    kr = other.kr;
    package = other.package;
    // The panel fills its slots as it wakes, before the slots below it have.
    Awake();
    char name[16];
    // Icons are named by index padded to three digits: index 7 loads moregameicons/007, and 1000
    // simply becomes 1000. A missing icon leaves the slot's present picture in place and logs a
    // warning.
    std::snprintf(name, sizeof name, "%03d", index);
    if (iconImage) {
        auto sprite = world()->resources.LoadSprite(std::string(kIconFolder) + name);
        if (sprite)
            iconImage->SetSprite(sprite);
        else
            engine::Log::Warning(std::string("other games: no icon ") + kIconFolder + name);
    }
    // The profile is not loaded yet this early; its language option is in the store.
    const bool korean = engine::PlayerPrefs::GetInt("lang_Option") == kKorean;
    view::SetText(view::TextOf(node(), "Name"), korean && !kr.empty() ? kr : en);
    if (btn) {
        // A slot may be given data more than once; without the clearing, one tap would then open
        // the page several times.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { OnClickMoreGame(); });
    }
}

void MoreGame::OnClickMoreGame() {
    // The id is checked at the tap and not while reading, so a game with an unusable id still gets
    // its tile, and tapping it just logs.
    if (!PlainPackage(package)) {
        engine::Log::Warning("other games: game " + std::to_string(index) + " has no usable package id");
        return;
    }
    const std::string& prefix = ExternalLinks::Singleton().gamePrefix;
    if (prefix.empty()) return;  // the tiles are not shown then
    OpenPage(prefix + package);
}

// ---------------------------------------------------------------------------

bool Brindlewick::ShouldShow() {
    // Minus one means the key was never stored. Storing 0 moves this check and the one in Awake
    // past the first start together.
    const int n = engine::PlayerPrefs::GetInt(kShownKey, -1);
    if (n == -1) {
        // The very first start goes straight to the game; from the next on, the panel.
        engine::PlayerPrefs::SetInt(kShownKey, 0);
        return false;
    }
    // A build that gives none of the panel's addresses has nothing to show on it.
    if (ExternalLinks::Singleton().NoOtherGames()) {
        engine::Log::Info("other games: no addresses configured; the panel is not shown");
        return false;
    }
    // An option value of 0 means the panel is wanted; any other value hides it.
    return Info::My::Singleton().MoreGames_Option() == 0;
}

int Brindlewick::GetMyGameIndex(const std::vector<OtherGame>& games) {
    engine::Log::Info(std::string("currentPackageName : ") + build::kPackageName);
    for (const auto& g : games)
        if (g.package == build::kPackageName) return g.index;
    // Minus one tells GetRandomIndexes that this build is not in the list, so no listed game with
    // an ordinary index is held back.
    return -1;
}

// Takes the essential games first, fills up from the rest by drawing without putting back, cuts to
// count and shuffles. With games 1 to 8, own index 5, essentials 1, 5, 6 and count 4, picked
// starts as 1, 6, the pool is 2, 3, 4, 7, 8, and two of those are drawn. Fewer than count come
// back when the games run out.
std::vector<int> Brindlewick::GetRandomIndexes(const std::vector<OtherGame>& games, int myGameIndex,
                                               const std::vector<int>& essentialIndex, int count,
                                               engine::Random& random) {
    engine::Log::Info("myGameIndex : " + std::to_string(myGameIndex));
    auto listed = [&](int index) {
        return std::any_of(games.begin(), games.end(), [&](const OtherGame& g) { return g.index == index; });
    };
    auto essential = [&](int index) {
        return std::find(essentialIndex.begin(), essentialIndex.end(), index) != essentialIndex.end();
    };
    std::vector<int> picked;
    // An essential game the data does not list would be an empty slot: it is left out.
    for (int e : essentialIndex)
        if (e != myGameIndex && listed(e) && std::find(picked.begin(), picked.end(), e) == picked.end())
            picked.push_back(e);
    // Essentials are kept out because they were dealt with above, and an index listed twice goes
    // in once, so no game can be picked twice or gain a better chance.
    std::vector<int> pool;
    for (const auto& g : games)
        if (g.index != myGameIndex && !essential(g.index) &&
            std::find(pool.begin(), pool.end(), g.index) == pool.end())
            pool.push_back(g.index);
    while (static_cast<int>(picked.size()) < count && !pool.empty()) {
        // The result indexes the pool directly, so this relies on Range leaving out its upper
        // bound.
        const int at = random.Range(0, static_cast<int>(pool.size()));
        picked.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    // The draw stops at count, so this cuts only when the essentials alone exceed it; those later
    // in the essential list are the ones lost.
    if (static_cast<int>(picked.size()) > count) picked.resize(count);
    // Shown in random order: each entry gets a random key and the list is sorted by it.
    std::vector<std::pair<int, int>> keyed;
    for (int i : picked) keyed.emplace_back(random.Range(0, 1 << 30), i);
    // Equal keys are unlikely but possible; the stable sort then keeps those entries in the order
    // they were picked.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto a, auto b) { return a.first < b.first; });
    std::vector<int> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

void Brindlewick::SetData() {
    if (!gamesObj) return;
    int filled = 0;
    for (size_t i = 0; i < selected_games.size() && static_cast<int>(i) < gamesObj->childCount(); ++i) {
        engine::Node* slot = gamesObj->GetChild(static_cast<int>(i));
        auto* more = slot->GetComponent<MoreGame>();
        if (!more) break;
        std::vector<const OtherGame*> found;
        // All matches are gathered, not just the first, so that a doubled index shows up. If two
        // games carry index 4, it is drawn once, found twice here, and its slot is hidden with an
        // error in the log.
        for (const auto& g : games)
            if (g.index == selected_games[i]) found.push_back(&g);
        if (found.size() == 1) {
            more->SetMoreGameData(*found.front());
            slot->SetActive(true);
            ++filled;
        } else {
            engine::Log::Error("other games: " + std::to_string(found.size()) + " games with index " +
                               std::to_string(selected_games[i]) + " (expected one)");
            slot->SetActive(false);
        }
    }
    // Slots beyond the chosen games show nothing rather than an empty button.
    for (int i = static_cast<int>(std::min<size_t>(selected_games.size(), gamesObj->childCount()));
         i < gamesObj->childCount(); ++i)
        gamesObj->GetChild(i)->SetActive(false);
    (void)filled;
}

std::string Brindlewick::GetCountryCode() {
    std::string code =
        services::LocalPushManager::CountryCodeOf(engine::World::Current().platform().SystemLocale());
    engine::Log::Info("Country Code: " + code);
    return code;
}

void Brindlewick::SetText() {
    // The button says where it leads, in the player's language (here it is no points
    // scheme, only the maker's page).
    if (txtPlayPoints) view::SetText(txtPlayPoints, Localization::getString("more_Points"));
}

void Brindlewick::OnStart() {
    // The start button, the close button and the back key can all arrive before the scene has
    // changed; the flag lets the first one through and ignores the rest.
    if (leaving_) return;
    leaving_ = true;
    // Awake merely logs a missing scene name; the fallback here is what keeps the panel from being
    // a dead end.
    if (startScenename.empty()) {
        engine::Log::Error("other games: no start scene set; going to the title");
        startScenename = "Title";
    }
    GameManager::ChangeScene(startScenename);
}

void Brindlewick::OnExit() {
    // The sound belongs here and not in OnStart, because Awake also calls OnStart on a first
    // start, when nothing was tapped.
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    OnStart();
}

void Brindlewick::OnMoreGames() {
    if (const std::string& url = ExternalLinks::Singleton().maker; !url.empty()) OpenPage(url);
}

void Brindlewick::OnPlayerPoints() {
    if (const std::string& url = ExternalLinks::Singleton().points; !url.empty()) OpenPage(url);
}

void Brindlewick::Awake() {
    const int n = engine::PlayerPrefs::GetInt(kShownKey, -1);
    engine::Log::Info("===> bwk : " + std::to_string(n));
    // Repeats the first-start test for a panel that wakes without ShouldShow having been asked. It
    // leaves before anything is loaded, so the node and button pointers stay null.
    if (n == -1) {
        engine::PlayerPrefs::SetInt(kShownKey, 0);
        OnStart();
        return;
    }
    // Missing or damaged data is no reason to stop: the games list stays empty, the tiles are
    // hidden, and the buttons below still work.
    if (auto text = world()->resources.LoadText(kDataPath)) {
        OtherGameWrapper data;
        std::string why;
        if (OtherGameWrapper::Parse(*text, data, why)) {
            androidUrl = data.android;
            iosUrl = data.ios;
            games.insert(games.end(), data.games.begin(), data.games.end());
        } else {
            engine::Log::Warning(std::string("other games: ") + kDataPath + ": " + why + "; showing none");
        }
    } else {
        engine::Log::Warning(std::string("other games: no ") + kDataPath + "; showing none");
    }

    gamesObj = view::Child(node(), "GAMES");
    // Gives null when the node or its Button is missing, which is why the uses below test the
    // pointer first.
    auto buttonAt = [this](const char* path) {
        engine::Node* n = view::Child(node(), path);
        return n ? n->GetComponent<engine::Button>() : nullptr;
    };
    exit = buttonAt("TOP/BUTTON_EXIT");
    moreGames = buttonAt("BUTTON_MORE_GAMES");
    start = buttonAt("BUTTON_START");
    playPoints = buttonAt("PLAYPOINTS/BUTTON_PLAY_POINTS");
    txtPlayPoints = view::TextOf(node(), "PLAYPOINTS/BUTTON_PLAY_POINTS/Text");
    if (exit) exit->onClick.AddListener([this] { OnExit(); });
    if (moreGames) moreGames->onClick.AddListener([this] { OnMoreGames(); });
    if (start)
        start->onClick.AddListener([this] {
            SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
            OnStart();
        });
    if (playPoints) playPoints->onClick.AddListener([this] { OnPlayerPoints(); });
    // A panel the player leaves with one key: the back key starts the game.
    InputManager::Singleton().SetBaseEscapeAction([this] { OnExit(); });

    // A button whose address the build did not give is not shown, nor are the game
    // tiles without the address of a game's page.
    const auto& links = ExternalLinks::Singleton();
    if (moreGames && links.maker.empty()) moreGames->node()->SetActive(false);
    if (playPoints && links.points.empty())
        if (engine::Node* row = view::Child(node(), "PLAYPOINTS")) row->SetActive(false);
    // Has to come before the draw: with no games left, nothing is selected and SetData switches
    // off all the slots.
    if (links.gamePrefix.empty()) games.clear();

    // The own index must be known before the draw that leaves it out, and the draw must be done
    // before SetData reads selected_games.
    myGameIndex = GetMyGameIndex(games);
    selected_games = GetRandomIndexes(games, myGameIndex, essentialIndex, kSlots, world()->random);
    SetData();
    SetText();
    if (startScenename.empty()) engine::Log::Error("other games: please set the start scene name");
}

// A missing key is fine and keeps the present scene name. A value that is not a text returns false
// and also leaves the name unchanged.
bool Brindlewick::ReadTemplate(const nlohmann::json& j) {
    if (!j.contains("startScenename")) return true;
    if (!j["startScenename"].is_string()) return false;
    startScenename = j["startScenename"].get<std::string>();
    return true;
}
