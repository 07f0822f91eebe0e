// Every label's text fits its box and no button hides part of it, in every language
// and at both window sizes the game is made for; and every button shown does
// something when pressed. The screens are found, not listed: every scene template, every
// popup template opened over each scene, a shift played busy until its results. Text
// is measured with the face and pixel sizes the window draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/UIManager.h"
#include "grill/HpGuage.h"
#include "grill/InGame.h"
#include "grill/SalesEndPopup.h"
#include "platform/engine/Drawing.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextMeasure.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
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
    std::string coveredBy;  // a button drawn over part of the text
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

// A button drawn after the text (so over it) that hides part of it. A text wholly
// inside the button is the button's own label and reads on top of it.
const engine::Node* CoveringButton(const engine::Node& text, const engine::Rect& ink) {
    const engine::Node* parent = text.parent();
    if (!parent) return nullptr;
    bool after = false;
    for (const auto& s : parent->children()) {
        if (s.get() == &text) {
            after = true;
            continue;
        }
        if (!after || !s->activeInHierarchy() || !s->GetComponent<engine::Button>()) continue;
        const engine::Rect b = Bounds(s->localToCanvas(), {0, 0, s->localSize().x, s->localSize().y});
        const float w = std::min(ink.x + ink.w, b.x + b.w) - std::max(ink.x, b.x);
        const float h = std::min(ink.y + ink.h, b.y + b.h) - std::max(ink.y, b.y);
        const bool inside =
            ink.x >= b.x && ink.y >= b.y && ink.x + ink.w <= b.x + b.w && ink.y + ink.h <= b.y + b.h;
        if (w > 2 && h > 2 && !inside) return s.get();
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
        if (c.fitFloor > 0)
            ++(drawn.fontSize >= c.fontSize  ? largeWhole_
               : drawn.fontSize > c.fitFloor ? largeFitted_
                                             : largeDesign_);
        sdlbackend::TextExtent e = measure_.Measure(drawn, px);
        if (e.lines == 0) return;
        // The painter allows an eighth of an em for advances rounded to whole pixels.
        float slack = static_cast<float>(e.pixels.px / 8);
        bool wide = !c.wrap && e.width > c.local.w * px.x + slack;
        bool tall = e.height > c.local.h * px.y + slack;
        const engine::Node* cover =
            CoveringButton(*t.node(), InkOnCanvas(c, e.width / px.x, e.height / px.y));
        if (!wide && !tall && !e.wordCut && !cover) return;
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
                          cover ? cover->Path() : ""});
    }

    sdlbackend::TextMeasurer& measure_;
    std::vector<Overflow> found_;
    std::set<std::string> seen_, looked_, dead_;
    bool large_ = false;
    int largeWhole_ = 0, largeFitted_ = 0, largeDesign_ = 0;
};

zt::HarnessOptions At(const Language& l, const std::string& scene) {
    zt::HarnessOptions o;
    o.locale = l.locale;
    o.firstScene = scene;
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
    UIManager::Singleton().AllCloseUI();
    h.world().time.timeScale = 1;  // the menu's pause is lifted as its Resume does
    h.StepSeconds(0.5);
    game->assisted = true;  // the results then carry the assist's line too
    game->play_Time = 0.1f;
    h.StepSeconds(6);  // the closing sign, then the results
    auto* results = UIManager::Singleton().FindUI<SalesEndPopup>();
    ASSERT_TRUE(results && results->shown()) << "the shift did not reach its results";
    check.Look(h.game(), "InGame, results", l.name);
}

// The shift's two banners with every text they carry: refusals, and what guests bring
// or take (numbers of two digits, the longest a shift shows).
void LookAtBanners(zt::GameHarness& h, LabelCheck& check, const Language& l) {
    InGame* game = InGame::Singleton();
    ASSERT_NE(game, nullptr);
    auto show = [&](bool guest, const std::string& text) {
        // The shift is kept going while the banners take their turns.
        game->play_Time = std::max(game->play_Time, 120.f);
        game->hearts.curHp = game->hearts.maxHp;
        if (guest)
            game->OpenGuestMessage(text, 0.5f);
        else
            game->OpenIngameMessage(text, 0.5f);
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

std::string Report(const std::vector<Overflow>& found) {
    std::ostringstream out;
    out.precision(0);
    out << std::fixed;
    for (const auto& o : found)
        out << o.language << "  " << o.path << "  (" << o.where << ", " << o.window.x << "x" << o.window.y
            << (o.largeText ? ", larger text" : "") << ")\n    \"" << o.text << "\"  box " << o.box.x << "x"
            << o.box.y << ", text " << o.need.x << "x" << o.need.y << (o.cut ? ", a word is cut" : "")
            << (o.coveredBy.empty() ? "" : ", partly under " + o.coveredBy) << "\n";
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

TEST(LabelsFit, EveryTextFitsItsBoxInEveryLanguage) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok()) << "no face to measure with (the CJK font package is missing)";
    LabelCheck check(measurer);
    const auto scenes = TemplateNames("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& l : kLanguages) {
        for (const auto& scene : scenes) {
            zt::GameHarness h(At(l, scene));
            h.StepSeconds(scene == "InGame" ? 0.5 : 1.5);
            if (h.world().sceneName() != scene) continue;  // a scene that moves on by itself
            check.Look(h.game(), scene, l.name);
            LookAtPopups(h, check, scene, l);
            if (scene == "InGame") {
                h.StepSeconds(4);  // past the opening sign
                LookAtBanners(h, check, l);
                LookAtBusyShift(h, check, l);
            }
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
    for (const char* must : {"InGame, banner", "InGame, busy shift", "InGame, pause menu", "InGame, results",
                             "Title", "Title, terms accepted"})
        EXPECT_TRUE(check.looked().count(must)) << must << " was not reached; screens seen:\n" << screens;
    std::cout << "larger text: " << check.largeWhole() << " texts shown at the whole larger size, "
              << check.largeFitted() << " brought part of the way down to fit their box, "
              << check.largeDesign() << " kept at their designed size (no room to grow)\n";
    EXPECT_TRUE(check.found().empty()) << check.found().size() << " texts do not fit their boxes:\n"
                                       << Report(check.found());
    std::string dead;
    for (const auto& d : check.dead()) dead += "  " + d + "\n";
    EXPECT_TRUE(check.dead().empty()) << "buttons that do nothing when pressed:\n" << dead;
}

// The larger-text setting: every text is set at 125 %; one whose box cannot hold that
// comes down as far as its design size and no further, and then fits as designed.
TEST(LargerText, TextsGrowAndOnlyThoseWithoutRoomComeDown) {
    sdlbackend::TextMeasurer measurer;
    ASSERT_TRUE(measurer.ok());
    zt::GameHarness h;
    h.StepFrames(1);
    struct Case {
        const char* text;
        float boxWidth;
        float expect;  // the size drawn, design 30
    };
    for (const Case& c : {Case{"Start", 400, 37.5f}, Case{"A label that just fits", 0, 30}}) {
        SCOPED_TRACE(c.text);
        engine::DrawCommand cmd;
        cmd.kind = engine::DrawCommand::Text;
        cmd.spans = {{c.text, engine::Color::White()}};
        cmd.wrap = false;
        cmd.fontSize = 30;
        cmd.local = {0, 0, c.boxWidth, 60};
        if (c.boxWidth == 0) cmd.local.w = static_cast<float>(measurer.Measure(cmd, {1, 1}).width) + 1;
        settings::SetLargeText(true);
        h.StepFrames(1);
        EXPECT_EQ(h.world().textScale, settings::kLargeTextScale);
        cmd.fontSize = 30 * h.world().textScale;
        cmd.fitFloor = 30;
        const float drawn = sdlbackend::FittedFontSize(measurer, cmd, {1, 1});
        EXPECT_FLOAT_EQ(drawn, c.expect);
        engine::DrawCommand atDrawn = cmd;
        atDrawn.fontSize = drawn;
        EXPECT_TRUE(sdlbackend::FitsBox(atDrawn, measurer.Measure(atDrawn, {1, 1}), {1, 1}));
        settings::SetLargeText(false);
        h.StepFrames(1);
        EXPECT_EQ(h.world().textScale, 1.f) << "back to the design";
    }
}

}  // namespace
