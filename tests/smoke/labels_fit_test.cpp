// Every label's text fits its box and no button hides part of it, in every language
// and at both window sizes the game is made for; and every button shown does
// something when pressed. The screens are found, not listed: every scene template, every
// popup template opened over each scene, a shift played busy until its results. Text
// is measured with the face and pixel sizes the window draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DailySpecial.h"
#include "app/GameManager.h"
#include "app/SaveTransfer.h"
#include "app/UIManager.h"
#include "grill/HpGuage.h"
#include "grill/InGame.h"
#include "grill/SalesEndPopup.h"
#include "grill/ShiftScreen.h"
#include "lobby/Lobby.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/ScrollRect.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextMeasure.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/ShiftHistory.h"
#include "support/GameHarness.h"
#include "support/ShiftBot.h"

namespace {

namespace fs = std::filesystem;

struct Language {
    const char* locale;
    const char* name;
};
const Language kLanguages[] = {{"en_US.UTF-8", "English"},
                               {"ja_JP.UTF-8", "Japanese"},
                               {"ko_KR.UTF-8", "Korean"},
                               {"zh_TW.UTF-8", "Chinese (traditional)"},
                               {"zh_CN.UTF-8", "Chinese (simplified)"},
                               {"id_ID.UTF-8", "Indonesian"},
                               {"de_DE.UTF-8", "German"},
                               {"es_ES.UTF-8", "Spanish"}};
const engine::Vec2 kWindows[] = {{540, 960}, {1080, 1920}};
// The texts as designed and with the larger-text setting.
const bool kLargeText[] = {false, true};

struct Overflow {
    std::string where, path, language, text;
    engine::Vec2 box, need, window;
    bool largeText = false;
    bool cut = false;
    std::string coveredBy;  // a button or image drawn over part of the text
    std::string plate;      // the plate or button image the text runs past
};

engine::Rect Bounds(const engine::Affine& m, const engine::Rect& r) {
    const engine::Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 c : corners) {
        engine::Vec2 p = m.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where a text's lines lie on the canvas: the measured ink placed in its box as aligned.
engine::Rect InkOnCanvas(const engine::DrawCommand& c, float w, float h) {
    const int a = static_cast<int>(c.alignment);  // rows Upper, Middle, Lower of Left, Center, Right
    const float hx = static_cast<float>(a % 3) * 0.5f, vy = static_cast<float>(a / 3) * 0.5f;
    return Bounds(c.toCanvas, {c.local.x + (c.local.w - w) * hx, c.local.y + (c.local.h - h) * vy, w, h});
}

bool Overlap(const engine::Rect& a, const engine::Rect& b, float by) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > by && h > by;
}
bool Inside(const engine::Rect& in, const engine::Rect& out, float slack) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}
bool Holds(const engine::Rect& r, engine::Vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h;
}

// Where an image is drawn on the canvas, if it is drawn at all: shown, not see-through,
// and whole (a gauge's fill is a part of its frame, not a plate).
bool ImageOnCanvas(const engine::Node& n, engine::Rect& out) {
    auto* img = n.GetComponent<engine::Image>();
    if (!img || !img->enabled() || !n.activeInHierarchy() || img->color.a < 0.05f ||
        img->type != engine::Image::Type::Simple)
        return false;
    engine::DrawList list;
    engine::DrawContext ctx{&list, {}, false, 1};
    img->Populate(ctx);
    if (list.empty()) return false;
    out = Bounds(list.back().toCanvas, list.back().local);
    return out.w > 0.5f && out.h > 0.5f;
}

// What is drawn after the text (so over it) and hides part of it: a sibling button, or an
// image a sibling or one of its children draws (a badge, an icon). A text wholly inside a
// button is the button's own label and reads on top of it.
const engine::Node* Covering(const engine::Node& text, const engine::Rect& ink) {
    const engine::Node* parent = text.parent();
    if (!parent) return nullptr;
    bool after = false;
    for (const auto& s : parent->children()) {
        if (s.get() == &text) {
            after = true;
            continue;
        }
        if (!after || !s->activeInHierarchy()) continue;
        if (s->GetComponent<engine::Button>()) {
            const engine::Rect b = Bounds(s->localToCanvas(), {0, 0, s->localSize().x, s->localSize().y});
            if (Overlap(ink, b, 2) && !Inside(ink, b, 0)) return s.get();
        }
        // A sibling with an image that hides the whole text is a window opened over it:
        // what else it draws is not a badge on the text.
        std::vector<engine::Image*> images;
        s->GetComponentsInChildren<engine::Image>(images);
        const engine::Node* partly = nullptr;
        bool window = false;
        for (engine::Image* img : images) {
            engine::Rect r;
            if (!ImageOnCanvas(*img->node(), r) || !Overlap(ink, r, 2)) continue;
            if (Inside(ink, r, 0))
                window = true;
            else if (!partly)
                partly = img->node();
        }
        if (partly && !window) return partly;
    }
    return nullptr;
}

// The plates a picture has painted into it (a board's title plank), marked in its SVG
// with a `data-plate` attribute on a rect: in fractions of the picture.
const std::vector<engine::Rect>& PaintedPlates(const engine::Sprite& sprite) {
    static std::map<std::string, std::vector<engine::Rect>> known;
    auto [it, fresh] = known.try_emplace(sprite.file);
    if (!fresh || !sprite.isSvg || sprite.nativeSize.x <= 0 || sprite.nativeSize.y <= 0) return it->second;
    std::ifstream in(sprite.file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    static const std::regex rect(R"(<rect\s[^>]*data-plate[^>]*>)");
    auto attr = [](const std::string& tag, const char* name) {
        std::smatch m;
        std::regex r(std::string("\\s") + name + R"re(="([-0-9.]+)")re");
        return std::regex_search(tag, m, r) ? std::stof(m[1]) : 0.f;
    };
    for (std::sregex_iterator m(svg.begin(), svg.end(), rect), end; m != end; ++m) {
        const std::string tag = m->str();
        it->second.push_back({attr(tag, "x") / sprite.nativeSize.x, attr(tag, "y") / sprite.nativeSize.y,
                              attr(tag, "width") / sprite.nativeSize.x,
                              attr(tag, "height") / sprite.nativeSize.y});
    }
    return it->second;
}

// The plate an image offers a text whose box has its middle at `middle`: a plate painted
// into its picture under that point, else the whole image.
bool PlateOf(const engine::Node& n, engine::Vec2 middle, engine::Rect& plate) {
    engine::Rect r;
    if (!ImageOnCanvas(n, r) || !Holds(r, middle)) return false;
    plate = r;
    if (const auto& sprite = n.GetComponent<engine::Image>()->sprite)
        for (const engine::Rect& f : PaintedPlates(*sprite)) {
            const engine::Rect p{r.x + f.x * r.w, r.y + f.y * r.h, f.w * r.w, f.h * r.h};
            if (Holds(p, middle)) plate = p;
        }
    return true;
}

// The plate a text is drawn on: the nearest image under the middle of its box, an
// earlier sibling (drawn before it) or else an ancestor, and so on up the tree. A text
// in a scrolling list that lies partly outside the list's window is cut off by it; it
// is read scrolled into sight, so past the list there is no plate to judge it by.
const engine::Node* PlateUnder(const engine::Node& text, engine::Vec2 middle, const engine::Rect& ink,
                               engine::Rect& plate) {
    const engine::Node* at = &text;
    for (const engine::Node* parent = text.parent(); parent; at = parent, parent = parent->parent()) {
        const engine::Node* under = nullptr;
        for (const auto& s : parent->children()) {
            if (s.get() == at) break;
            engine::Rect r;
            if (PlateOf(*s, middle, r)) under = s.get(), plate = r;
        }
        if (under) return under;
        if (parent->GetComponent<engine::ScrollRect>() &&
            !Inside(ink,
                    Bounds(parent->localToCanvas(), {0, 0, parent->localSize().x, parent->localSize().y}), 0))
            return nullptr;
        if (PlateOf(*parent, middle, plate)) return parent;
    }
    return nullptr;
}

std::vector<std::string> TemplateNames(const std::string& folder) {
    std::vector<std::string> out;
    fs::path dir = fs::path(ZINDORRA_SOURCE_RESOURCES) / folder;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class LabelCheck {
public:
    explicit LabelCheck(sdlbackend::TextMeasurer& m) : measure_(m) {}

    // Measures every shown text of the world as it stands.
    void Look(headless::HeadlessGame& h, const std::string& where, const std::string& language) {
        auto& w = h.world();
        looked_.insert(where);
        const bool before = settings::LargeText();
        for (bool large : kLargeText)
            for (engine::Vec2 window : kWindows) LookAt(h, where, language, window, large);
        engine::World::SetCurrent(&w);
        settings::SetLargeText(before);
    }

    // How many texts shown with the larger-text setting were drawn at its whole size,
    // how many came part of the way down to fit their box, and how many had no room to grow.
    int largeWhole() const { return largeWhole_; }
    int largeFitted() const { return largeFitted_; }
    int largeDesign() const { return largeDesign_; }
    // Which texts had no room to grow, how often (every window and look) and in which languages.
    struct UnGrown {
        int times = 0;
        std::set<std::string> languages;
    };
    const std::map<std::string, UnGrown>& unGrown() const { return unGrown_; }

private:
    void LookAt(headless::HeadlessGame& h, const std::string& where, const std::string& language,
                engine::Vec2 window, bool large) {
        auto& w = h.world();
        engine::World::SetCurrent(&w);
        settings::SetLargeText(large);
        large_ = large;
        {
            w.screenSize = window;
            h.StepFrames(1);  // the canvas scaler and the layout follow the window
            w.Layout(false);
            sdlbackend::View view =
                sdlbackend::FitCanvas(w.canvasSize(), static_cast<int>(window.x), static_cast<int>(window.y));
            for (engine::Node* root : {&w.sceneRoot(), &w.persistentRoot()}) {
                std::vector<engine::Text*> texts;
                root->GetComponentsInChildren<engine::Text>(texts);
                for (engine::Text* t : texts) Measure(*t, view, window, where, language);
                std::vector<engine::Button*> buttons;
                root->GetComponentsInChildren<engine::Button>(buttons);
                for (engine::Button* b : buttons)
                    if (b->enabled() && b->interactable && b->node()->activeInHierarchy() &&
                        b->onClick.listenerCount() == 0)
                        dead_.insert(b->node()->Path() + "  (" + where + ")");
            }
        }
    }

public:
    const std::vector<Overflow>& found() const { return found_; }
    const std::set<std::string>& looked() const { return looked_; }
    const std::set<std::string>& dead() const { return dead_; }

private:
    void Measure(engine::Text& t, const sdlbackend::View& view, engine::Vec2 window, const std::string& where,
                 const std::string& language) {
        if (!t.enabled() || !t.node()->activeInHierarchy() || t.text.empty()) return;
        // A text faded out for now is read when it fades in: measure it as shown.
        engine::Color keep = t.color;
        t.color.a = 1;
        engine::DrawList list;
        engine::DrawContext ctx{&list, {}, false, 1, large_ ? settings::kLargeTextScale : 1.f};
        t.Populate(ctx);
        t.color = keep;
        if (list.empty()) return;
        const engine::DrawCommand& c = list.back();
        engine::Vec2 sf = c.toCanvas.ScaleFactors();
        if (sf.x <= 1e-4f || sf.y <= 1e-4f) return;  // scaled to nothing: not on screen
        engine::Vec2 px{sf.x * view.scale, sf.y * view.scale};
        // Set as the painter sets it: a larger text comes down where its box is too small.
        engine::DrawCommand drawn = c;
        drawn.fontSize = sdlbackend::FittedFontSize(measure_, c, px);
        if (c.fitFloor > 0) {
            ++(drawn.fontSize >= c.fontSize  ? largeWhole_
               : drawn.fontSize > c.fitFloor ? largeFitted_
                                             : largeDesign_);
            if (drawn.fontSize <= c.fitFloor) {
                auto& u = unGrown_[t.node()->Path()];
                ++u.times;
                u.languages.insert(language);
            }
        }
        sdlbackend::TextExtent e = measure_.Measure(drawn, px);
        if (e.lines == 0) return;
        // The painter allows an eighth of an em for advances rounded to whole pixels.
        float slack = static_cast<float>(e.pixels.px / 8);
        bool wide = !c.wrap && e.width > c.local.w * px.x + slack;
        bool tall = e.height > c.local.h * px.y + slack;
        const engine::Rect ink = InkOnCanvas(c, e.width / px.x, e.height / px.y);
        const engine::Node* cover = Covering(*t.node(), ink);
        // The plate takes the ink with the painter's slack (in canvas units).
        const engine::Rect box = Bounds(c.toCanvas, c.local);
        engine::Rect plateRect;
        const engine::Node* plate =
            PlateUnder(*t.node(), {box.x + box.w / 2, box.y + box.h / 2}, ink, plateRect);
        if (plate && Inside(ink, plateRect, std::max(2.f, slack) / view.scale)) plate = nullptr;
        if (!wide && !tall && !e.wordCut && !cover && !plate) return;
        std::string key = t.node()->Path() + "|" + language + "|" + t.text + (large_ ? "|large" : "");
        if (!seen_.insert(key).second) return;
        found_.push_back({where,
                          t.node()->Path(),
                          language,
                          t.text,
                          {c.local.w, c.local.h},
                          {e.width / px.x, e.height / px.y},
                          window,
                          large_,
                          e.wordCut,
                          cover ? cover->Path() : "",
                          plate ? plate->Path() : ""});
    }

    sdlbackend::TextMeasurer& measure_;
    std::vector<Overflow> found_;
    std::set<std::string> seen_, looked_, dead_;
    bool large_ = false;
    int largeWhole_ = 0, largeFitted_ = 0, largeDesign_ = 0;
    std::map<std::string, UnGrown> unGrown_;
};

zt::HarnessOptions At(const Language& l, const std::string& scene) {
    zt::HarnessOptions o;
    o.locale = l.locale;
    o.firstScene = scene;
    o.boot = false;  // the player's language is chosen before the first scene wakes
    return o;
}

// Every popup template opened on its own over the scene, then closed again.
void LookAtPopups(zt::GameHarness& h, LabelCheck& check, const std::string& scene, const Language& l) {
    for (const auto& name : TemplateNames("Prefabs/UI")) {
        auto* popup = UIManager::Singleton().Open(name);
        if (!popup) continue;  // a part of a screen, not a popup: seen where it is used
        h.StepSeconds(0.5);    // opened, its opening animation done
        check.Look(h.game(), scene + " + " + name, l.name);
        UIManager::Singleton().AllCloseUI();
        h.world().time.timeScale = 1;  // closed all at once, a pausing popup leaves the game stopped
        h.StepFrames(2);
    }
}

// A shift played by a cook who keeps every plate and seat busy, looked at every second
// of its first half minute, then brought to its end and its results.
void LookAtBusyShift(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    for (int second = 0; second < 30; ++second) {
        for (int f = 0; f < 60; f += 6) {
            zt::ShiftBot::Act();
            h.StepFrames(6);
        }
        if (second % 3 == 2) check.Look(h.game(), "InGame, busy shift", l.name);
    }
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    game->OnClickPauseMenu();
    h.StepSeconds(0.5);
    check.Look(h.game(), "InGame, pause menu", l.name);
    h.TryTap("PauseMenuPopup/board/stopSales_Button");  // the question before the shop closes
    h.StepFrames(2);
    check.Look(h.game(), "InGame, close the shop?", l.name);
    h.TryTap("PauseMenuPopup/board/confirm/no_Button");
    UIManager::Singleton().AllCloseUI();
    h.world().time.timeScale = 1;  // the menu's pause is lifted as its Resume does
    h.StepSeconds(0.5);
    game->state.assisted = true;  // the results then carry the assist's line too
    // A record shift of a late player before this one, so the results' average and best
    // columns and the records' charts carry the widest figures a player sees.
    // It had the assist too: the bests carry its mark.
    Info::RecordShift(Info::Chef_Save_Item::Singleton(), {250, 40, 98765432, 1234567, 30}, true);
    game->state.play_Time = 0.1f;
    h.StepSeconds(6);  // the closing sign, then the results
    auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
    ASSERT_TRUE(results && results->shown()) << "the shift did not reach its results";
    check.Look(h.game(), "InGame, results", l.name);
    // The records with that history: both charts and their largest values.
    UIManager::Singleton().AllCloseUI();
    h.world().time.timeScale = 1;
    ASSERT_TRUE(UIManager::Singleton().Open("Records_Popup"));
    h.StepSeconds(0.5);
    check.Look(h.game(), "InGame, records", l.name);
}

// The shift's two banners with every text they carry: refusals, and what guests bring
// or take (numbers of two digits, the longest a shift shows).
void LookAtBanners(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    auto show = [&](bool guest, const std::string& text) {
        // The shift is kept going while the banners take their turns.
        game->state.play_Time = std::max(game->state.play_Time, 120.f);
        game->state.hearts.curHp = game->state.hearts.maxHp;
        if (guest)
            game->screen().OpenGuestMessage(text, 0.5f);
        else
            game->screen().OpenIngameMessage(text, 0.5f);
        h.StepSeconds(0.6);
        check.Look(h.game(), "InGame, banner", l.name);
        h.StepSeconds(2);  // gone, so the next one shows at once
    };
    for (const char* key : {"InGame7", "InGame8", "InGame9", "InGame10", "InGame11", "InGame12", "InGame14",
                            "InGame18", "InGame19"})
        show(false, Localization::getString(key));
    for (const char* key : {"GuestMessage1", "GuestMessage3", "GuestMessage4", "GuestMessage5",
                            "GuestMessage6", "GuestMessage7", "GuestMessage8", "GuestMessage9"})
        show(true, Localization::getStringFormat(key, 12));
    show(true, Localization::getStringFormat("GuestMessage2", "1.8"));
    for (const char* guest : {"Guest_Begger", "Guest_Twins", "Guest_Beauty"})
        show(true, Localization::getStringFormat("GuestMessage10", Localization::getString(guest)));
}

// The lobby's pages with what a player's taps bring up on them: the upgrade page and its
// confirmation for every item, both pass tracks, and the temple from its first stone
// to its level screen, the finish-now question and the offering.
// The daily special: its lobby button with a day's best of many digits, then a play with
// the assist cut short, whose results carry the longest notes (the assist's, its own best).
void LookAtDaily(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    Info::My::Singleton().QuestStep(1);  // the first steps learnt: the button shows
    const std::string today = app::daily::Today(h.world());
    app::daily::History history;
    history.days.push_back(
        {today, 3, app::daily::Score{123456789, 999, 999}, app::daily::Score{98765432, 888, 999}, "", ""});
    app::daily::Store(h.world(), history);
    if (auto* lobby = Lobby::Singleton()) lobby->OnReturnLobby();
    h.StepSeconds(1);
    check.Look(h.game(), "Lobby, daily special", l.name);
    settings::SetAssist(true);
    h.TryTap("Canvas/daily_Button");
    h.StepSeconds(4);
    if (InGame* shift = InGame::Singleton()) shift->state.play_Time = 0.05f;
    h.StepSeconds(6);
    check.Look(h.game(), "InGame, daily results", l.name);
    settings::SetAssist(false);
}

// The import's list with the widest rows it shows: a late player's file, one it
// refuses, and the line about older files past the list's reach.
void LookAtSaveFilePicker(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    auto files = std::make_shared<std::vector<app::FoundSaveFile>>();
    app::FoundSaveFile good;
    // A name of the longest a row shows whole (a longer one is shortened).
    good.name = "Zindorra-2027-12-31-235959-laptop2.zsave";
    good.loaded.read.file = Info::SaveFile{};
    auto& r = good.loaded.read.file->record;
    r.quest_Current_Level = 999;
    r.save_Money = 123456789;
    r.save_Ruby = 987654;
    good.loaded.read.file->written = "2027-12-31T23:59:59Z";
    app::FoundSaveFile refused;
    refused.name = "Zindorra-2099-01-01-000000.zsave";
    refused.loaded.read.refusal = Info::SaveFile::Refusal::Damaged;
    files->push_back(good);
    files->push_back(refused);
    UIManager::Singleton().Open("SaveFilePicker_Popup",
                                UIParameter{std::shared_ptr<const std::vector<app::FoundSaveFile>>(files),
                                            std::function<void(const app::FoundSaveFile&)>(), size_t{12345}});
    h.StepSeconds(0.5);
    check.Look(h.game(), "Lobby, import list", l.name);
    UIManager::Singleton().AllCloseUI();
    h.StepFrames(2);
}

void LookAtLobby(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    auto& save = Info::Chef_Save_Item::Singleton();
    save.save_Money = 123456789;
    save.save_Ruby = 987654;
    save.passDaily[2] = 12345;
    auto shown = [&](const std::string& path) {
        engine::Node* n = h.Find(path);
        return n && n->activeInHierarchy();
    };
    auto page = [&](int n) {
        h.TryTap("Canvas/TabBar/tab_" + std::to_string(n));
        h.StepSeconds(1);
    };
    const std::string upgrade = "Canvas/PageView/content/page_1/UpgradePage/";
    page(1);
    for (int t = 0; t < 3; ++t) {
        h.TryTap(upgrade + "tabs/tab_" + std::to_string(t));
        h.StepFrames(2);
        check.Look(h.game(), "Lobby, upgrade page", l.name);
        for (int k = 0; k < 4; ++k) {
            h.TryTap(upgrade + "boxes/box_" + std::to_string(k) + "/button");
            h.StepSeconds(0.3);
            if (!shown(upgrade + "confirm")) continue;
            check.Look(h.game(), "Lobby, upgrade confirmation", l.name);
            h.TryTap(upgrade + "confirm/board/close_Button");
            h.StepFrames(2);
        }
    }
    const std::string shop = "Canvas/PageView/content/page_0/ShopPage/";
    page(0);
    h.TryTap(shop + "tabs/pass_Tab");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, daily pass", l.name);
    h.TryTap(shop + "pass_View/tracks/quest");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, quest pass", l.name);

    const std::string temple = "Canvas/PageView/content/page_3/TemplePage/board/";
    page(3);
    auto stand = [&](int units) {
        for (int i = 0; i < 20; ++i) save.temple_Unit_Level[static_cast<size_t>(i)] = i < units ? 1 : 0;
        save.temple_Open_Step = units;
        save.isTemple_Open = 0;
        h.StepFrames(2);
    };
    stand(4);
    save.temple_Unit_Level[0] = 0;
    h.StepFrames(1);
    check.Look(h.game(), "Lobby, temple", l.name);
    h.TryTap(temple + "build_Button");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, temple construction", l.name);
    h.TryTap(temple + "build_View/ok_Button");
    h.StepSeconds(0.5);
    check.Look(h.game(), "Lobby, temple gauge", l.name);
    h.TryTap(temple + "Build_Guage/main_Button");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, temple finish now", l.name);
    h.Back();
    h.StepFrames(2);
    stand(20);
    save.temple_Unit_Level[3] = 3;
    save.isLvUp_Temple_Unit[3] = 1;
    Info::My::Singleton().Set_Temple_LvUp_Time(3, Info::UtcNow() - 61);
    h.TryTap(temple + "build_Button");
    h.StepFrames(2);
    for (int t = 0; t < 4; ++t) {
        h.TryTap(temple + "lv_View/tab_" + std::to_string(t));
        h.StepFrames(2);
        check.Look(h.game(), "Lobby, temple levels", l.name);
    }
    h.TryTap(temple + "lv_View/tab_0");
    h.StepFrames(2);
    h.TryTap(temple + "lv_View/list/box_3/button");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, temple level-up question", l.name);
    h.Back();
    h.StepFrames(2);
    h.TryTap(temple + "lv_View/close_Button");
    h.StepFrames(2);
    h.TryTap(temple + "offering_Button");
    h.StepFrames(2);
    check.Look(h.game(), "Lobby, temple offering", l.name);
    h.TryTap(temple + "offer_View/boxes/box_0/right");
    h.TryTap(temple + "offer_View/start_Button");
    h.StepSeconds(3);
    check.Look(h.game(), "Lobby, temple offering result", l.name);
    h.TryTap(temple + "offer_View/result_View/collect_Button");
    h.StepFrames(2);
    LookAtDaily(h, check, l);
    LookAtSaveFilePicker(h, check, l);
}

std::string Report(const std::vector<Overflow>& found) {
    std::ostringstream out;
    out.precision(0);
    out << std::fixed;
    for (const auto& o : found)
        out << o.language << "  " << o.path << "  (" << o.where << ", " << o.window.x << "x" << o.window.y
            << (o.largeText ? ", larger text" : "") << ")\n    \"" << o.text << "\"  box " << o.box.x << "x"
            << o.box.y << ", text " << o.need.x << "x" << o.need.y << (o.cut ? ", a word is cut" : "")
            << (o.coveredBy.empty() ? "" : ", partly under " + o.coveredBy)
            << (o.plate.empty() ? "" : ", runs past its plate " + o.plate) << "\n";
    return out.str();
}

// The check itself, on a screen of known labels: it finds exactly the ones that do not fit.
TEST(LabelsFit, TheCheckFindsWhatDoesNotFit) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok());
    struct Label {
        const char* name;
        std::string text;
        engine::Rect box;
        bool wrap, active = true;
        float alpha = 1;
    };
    const Label labels[] = {
        {"fits", "Start", {10, 10, 300, 100}, false},
        {"wide", "A label much longer than its box", {10, 120, 200, 60}, false},
        {"tall", "Words that wrap onto more lines than the box can hold", {10, 200, 200, 40}, true},
        {"cut", "Datenschutzerklärungsbestimmungen", {10, 260, 150, 200}, true},
        {"kana", "ジンドラのグリルへようこそ", {10, 480, 220, 120}, true},
        {"faded", "A label much longer than its box", {10, 620, 200, 60}, false, true, 0},
        {"hidden", "A label much longer than its box", {10, 700, 200, 60}, false, false},
        // A row label whose box reaches under the row's switch, and a text laid on a button.
        {"covered", "Music in the background", {10, 780, 400, 60}, false},
        {"onButton", "OK", {420, 880, 200, 60}, false},
    };
    const engine::Rect buttons[] = {{300, 780, 130, 60}, {400, 870, 240, 80}};
    headless::GameOptions o;
    o.firstScene = "Labels";
    o.setup = [&](engine::World& w) {
        w.RegisterScene("Labels", [&](engine::World&, engine::Node& root) {
            for (const Label& l : labels) {
                engine::Node* n = root.AddChild(l.name);
                n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
                n->rect.anchoredPosition = {l.box.x, l.box.y};
                n->rect.sizeDelta = {l.box.w, l.box.h};
                auto* t = n->AddComponent<engine::Text>();
                t->text = l.text;
                t->wrap = l.wrap;
                t->color.a = l.alpha;
                n->SetActive(l.active);
            }
            int k = 0;
            for (const engine::Rect& r : buttons) {
                engine::Node* n = root.AddChild("button" + std::to_string(k++));
                n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
                n->rect.anchoredPosition = {r.x, r.y};
                n->rect.sizeDelta = {r.w, r.h};
                n->AddComponent<engine::Button>();
            }
        });
    };
    headless::HeadlessGame game(std::move(o));
    game.Boot();
    LabelCheck check(measurer);
    check.Look(game, "labels", "English");
    std::set<std::string> found;
    for (const auto& f : check.found()) found.insert(f.path);
    EXPECT_EQ(found, (std::set<std::string>{"wide", "tall", "cut", "faded", "covered"}))
        << Report(check.found());
}

// The screens players met before the check took plates and badges in, rebuilt as they
// stood: each text fits its own box, yet the check must name what is wrong with it.
TEST(LabelsFit, TheCheckFindsTextsPastTheirPlatesAndUnderBadges) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok());
    struct Box {
        const char* name;
        engine::Rect rect;  // in the parent, y down
        const char* sprite = nullptr;
        bool button = false;
    };
    auto add = [](engine::Node& parent, const Box& b) {
        engine::Node* n = parent.AddChild(b.name);
        n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0, 0};
        n->rect.anchoredPosition = {b.rect.x, b.rect.y};
        n->rect.sizeDelta = {b.rect.w, b.rect.h};
        if (b.sprite) n->AddComponent<engine::Image>()->SetSprite(b.sprite);
        if (b.button) n->AddComponent<engine::Button>();
        return n;
    };
    auto label = [&](engine::Node& parent, const Box& b, const std::string& text, float size, bool wrap,
                     engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
        auto* t = add(parent, b)->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = size;
        t->wrap = wrap;
        t->bold = true;
        t->alignment = align;
    };
    headless::GameOptions o;
    o.firstScene = "Plates";
    o.resourceRoots = {ZINDORRA_SOURCE_RESOURCES};
    o.setup = [&](engine::World& w) {
        w.RegisterScene("Plates", [&](engine::World&, engine::Node& root) {
            // The upgrade question: a long title over the board's title plank (English),
            // and one that also ends under the close button (German).
            engine::Node* en = add(root, {"upgrade", {0, 0, 620, 600}, "Texture/UI/popup_frame"});
            label(*en, {"name", {60, 14, 500, 70}}, "Upgrade Warm Welcome Lv.0", 30, false);
            engine::Node* de = add(root, {"upgradeDe", {0, 620, 620, 600}, "Texture/UI/popup_frame"});
            label(*de, {"name", {60, 14, 500, 70}}, "Herzlicher Empfang Lv.2 aufwerten", 30, false);
            add(*de, {"close_Button", {548, 8, 64, 64}, "Texture/UI/btn_close", true});
            // A pass row in Japanese: the points' label cut inside its katakana word,
            // under the bonus lane's x2 badge, and past the row.
            engine::Node* row = add(root, {"passRow", {0, 1240, 680, 64}, "Texture/Lobby/Pass/row_on"});
            label(*row, {"point", {66, 2, 114, 60}}, "デイリーポイント\n800", 15, true);
            engine::Node* lane =
                add(*row, {"left", {186, 4, 240, 56}, "Texture/Lobby/Pass/lane_ready", true});
            add(*lane, {"badge", {-16, -8, 44, 28}, "Texture/Lobby/Pass/running_pill"});
            // A lane's reward in German, its first line out to the lane's rim.
            engine::Node* right = add(root, {"right", {434, 1320, 240, 56}, "Texture/Lobby/Pass/lane_ready"});
            label(*right, {"count", {66, 0, 168, 56}}, "x Geduld der Gäste 5 %", 17, true,
                  engine::TextAnchor::MiddleLeft);
            // A scrolling list on a board, its last row half out of the list's window and
            // so also past the board: cut off by the window, read when scrolled to.
            engine::Node* options = add(root, {"options", {0, 1400, 620, 600}, "Texture/UI/popup_frame"});
            engine::Node* list = add(*options, {"list", {40, 100, 540, 480}});
            list->AddComponent<engine::ScrollRect>();
            engine::Node* content = add(*list, {"content", {0, 0, 540, 600}});
            label(*content, {"lastRow", {0, 460, 400, 60}}, "Language", 40, false);
        });
    };
    headless::HeadlessGame game(std::move(o));
    game.Boot();
    LabelCheck check(measurer);
    check.Look(game, "plates", "fixtures");
    std::map<std::string, std::string> found;
    for (const auto& f : check.found()) {
        std::string& why = found[f.path];
        auto note = [&](bool on, const char* what) {
            if (on && why.find(what) == std::string::npos)
                why += why.empty() ? what : std::string(" ") + what;
        };
        note(f.cut, "cut");
        note(!f.coveredBy.empty(), "covered");
        note(!f.plate.empty(), "plate");
    }
    const std::map<std::string, std::string> expected = {
        {"upgrade/name", "plate"},
        {"upgradeDe/name", "covered plate"},
        {"passRow/point", "cut covered"},
        {"right/count", "plate"},
    };
    EXPECT_EQ(found, expected) << Report(check.found());
}

TEST(LabelsFit, EveryTextFitsItsBoxInEveryLanguage) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok()) << "no face to measure with (the CJK font package is missing)";
    LabelCheck check(measurer);
    const auto scenes = TemplateNames("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& l : kLanguages) {
        for (const auto& scene : scenes) {
            zt::GameHarness h(At(l, scene));
            // A scene other than the title starts in the language the title would have
            // chosen on the first start.
            h.world().prefs().SetInt("lang_Option", GameManager::LanguageFromLocale(l.locale));
            h.Boot();
            h.StepSeconds(scene == "InGame" ? 0.5 : 1.5);
            if (h.world().sceneName() != scene) continue;  // a scene that moves on by itself
            check.Look(h.game(), scene, l.name);
            LookAtPopups(h, check, scene, l);
            if (scene == "InGame") {
                h.StepSeconds(4);  // past the opening sign
                LookAtBanners(h, check, l);
                LookAtBusyShift(h, check, l);
            }
            if (scene == "Lobby") LookAtLobby(h, check, l);
            // A first start shows the terms over the title; behind them waits its prompt.
            if (engine::Node* agree = h.Find("Canvas/term/board/checkAll");
                agree && agree->activeInHierarchy()) {
                h.TryTap("Canvas/term/board/checkAll");
                h.StepSeconds(1.2);
                check.Look(h.game(), h.world().sceneName() + ", terms accepted", l.name);
            }
        }
    }
    std::string screens;
    for (const auto& l : check.looked()) screens += "  " + l + "\n";
    // The walk must reach the shift, its pause menu and its results, or it checks little.
    for (const char* must :
         {"InGame, banner", "InGame, busy shift", "InGame, pause menu", "InGame, close the shop?",
          "InGame, results", "InGame, records", "Title", "Title, terms accepted",
          "Lobby, upgrade confirmation", "Lobby, daily pass", "Lobby, temple finish now",
          "Lobby, temple level-up question", "Lobby, temple offering result", "Lobby, daily special",
          "InGame, daily results", "Lobby, import list"})
        EXPECT_TRUE(check.looked().count(must)) << must << " was not reached; screens seen:\n" << screens;
    std::cout << "larger text: " << check.largeWhole() << " texts shown at the whole larger size, "
              << check.largeFitted() << " brought part of the way down to fit their box, "
              << check.largeDesign() << " kept at their designed size (no room to grow)\n";
    for (const auto& [path, u] : check.unGrown()) {
        std::cout << "  not grown: " << path << "  x" << u.times << " (";
        for (const auto& l : u.languages) std::cout << (l == *u.languages.begin() ? "" : ", ") << l;
        std::cout << ")\n";
    }
    EXPECT_TRUE(check.found().empty()) << check.found().size() << " texts do not fit their boxes:\n"
                                       << Report(check.found());
    std::string dead;
    for (const auto& d : check.dead()) dead += "  " + d + "\n";
    EXPECT_TRUE(check.dead().empty()) << "buttons that do nothing when pressed:\n" << dead;
}

// The larger-text setting: every text is set at 125 %; one whose box cannot hold that
// comes down as far as its design size and no further, and then fits as designed. A
// label in a box of one line stays on one line; a caption whose box is made for more
// lines wraps onto them to grow.
TEST(LargerText, TextsGrowAndOnlyThoseWithoutRoomComeDown) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok());
    zt::GameHarness h;
    h.StepFrames(1);
    struct Case {
        const char* text;
        float boxWidth;  // 0: just wide enough for the text on one line at the design size
        float boxHeight;
        bool wrap;
        float expect;  // the size drawn, design 30
        int lines;
    };
    const char* const kCaption = "A caption of a few words";
    for (const Case& c :
         {Case{"Start", 400, 60, false, 37.5f, 1}, Case{"A label that just fits", 0, 60, false, 30, 1},
          Case{kCaption, 0, 120, true, 37.5f, 2}, Case{kCaption, 0, 50, true, 30, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.text << " in a box " << c.boxHeight << " high");
        engine::DrawCommand cmd;
        cmd.kind = engine::DrawCommand::Text;
        cmd.spans = {{c.text, engine::Color::White()}};
        cmd.wrap = false;
        cmd.fontSize = 30;
        cmd.local = {0, 0, c.boxWidth, c.boxHeight};
        if (c.boxWidth == 0) cmd.local.w = static_cast<float>(measurer.Measure(cmd, {1, 1}).width) + 1;
        cmd.wrap = c.wrap;
        settings::SetLargeText(true);
        h.StepFrames(1);
        EXPECT_EQ(h.world().textScale, settings::kLargeTextScale);
        cmd.fontSize = 30 * h.world().textScale;
        cmd.fitFloor = 30;
        const float drawn = sdlbackend::FittedFontSize(measurer, cmd, {1, 1});
        EXPECT_FLOAT_EQ(drawn, c.expect);
        engine::DrawCommand atDrawn = cmd;
        atDrawn.fontSize = drawn;
        const sdlbackend::TextExtent e = measurer.Measure(atDrawn, {1, 1});
        EXPECT_TRUE(sdlbackend::FitsBox(atDrawn, e, {1, 1}));
        EXPECT_EQ(e.lines, c.lines);
        settings::SetLargeText(false);
        h.StepFrames(1);
        EXPECT_EQ(h.world().textScale, 1.f) << "back to the design";
    }
}

}  // namespace
