// No button leads nowhere: every button shown on every screen (each scene, each popup
// opened over it) is pressed in turn, and none may open an address the build did not
// give. Run as a game built from the sources (no address given) and as one built with
// every address; then each address button is checked to open its own address only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "BuildConfig.h"
#include "app/Brindlewick.h"
#include "app/ExternalLinks.h"
#include "app/StoreReviewManager.h"
#include "app/TermsText_Popup.h"
#include "app/UIManager.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Selectables.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

using apptest::AllLinks;
using apptest::NoLinks;

bool Configured(const ExternalLinks& l, const std::string& url) {
    for (const std::string* a : {&l.terms, &l.privacy, &l.social, &l.project, &l.maker, &l.points})
        if (!a->empty() && url == *a) return true;
    return !l.gamePrefix.empty() && url.rfind(l.gamePrefix, 0) == 0 && url.size() > l.gamePrefix.size();
}

std::vector<std::string> TemplateNames(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(build::kSourceResources) / folder))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// One screen: a scene as a returning player sees it (the other-games panel shown), and
// a popup opened over it ("" for none).
class Screen {
public:
    Screen(const std::string& scene, const std::string& popup, const ExternalLinks& links)
        : scene_(scene), popup_(popup), links_(links) {
        Build();
    }
    zt::GameHarness& h() { return *h_; }
    bool ok() const { return ok_; }

    // The buttons a player can press now.
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (engine::Node* root : {&h_->world().sceneRoot(), &h_->world().persistentRoot()}) {
            std::vector<engine::Button*> buttons;
            root->GetComponentsInChildren<engine::Button>(buttons);
            for (engine::Button* b : buttons)
                if (b->enabled() && b->interactable && b->node()->activeInHierarchy())
                    out.push_back(b->node()->Path());
        }
        return out;
    }
    // Presses `path` on this screen as it was built; false if the tap hit nothing.
    // With `scroll`, a list holding it is scrolled first to show it, as a player would.
    bool Press(const std::string& path, bool scroll = false) {
        if (!Intact()) Build();
        if (!ok_) return false;
        if (scroll) Reveal(path);
        const size_t before = h_->platform().openedUrls().size();
        const bool hit = h_->TryTap(path).hit;
        h_->StepSeconds(0.3);
        const auto& urls = h_->platform().openedUrls();
        opened_.insert(opened_.end(), urls.begin() + static_cast<long>(before), urls.end());
        return hit;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    void Reveal(const std::string& path) {
        engine::Node* n = h_->Find(path);
        for (engine::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
            if (auto* list = p->GetComponent<engine::ScrollRect>()) {
                list->Reveal(*n);
                h_->StepFrames(1);
                return;
            }
    }
    void Build() {
        zt::HarnessOptions o;
        o.firstScene = scene_;
        o.moreGames = true;
        o.boot = false;
        o.links = apptest::Given(links_);
        h_ = std::make_unique<zt::GameHarness>(o);
        h_->world().prefs().SetInt(Brindlewick::kShownKey, 0);  // not the first start
        h_->Boot();
        h_->StepSeconds(scene_ == "InGame" ? 0.5 : 1.5);
        ok_ = h_->world().sceneName() == scene_;
        if (ok_ && !popup_.empty()) {
            ok_ = UIManager::Singleton().Open(popup_) != nullptr;
            h_->StepSeconds(0.5);
        }
    }
    bool Intact() {
        if (h_->world().sceneName() != scene_) return false;
        if (popup_.empty()) return true;
        UIBase* p = UIManager::Singleton().FindUI(popup_);
        return p && p->shown();
    }

    std::string scene_, popup_;
    ExternalLinks links_;
    std::unique_ptr<zt::GameHarness> h_;
    bool ok_ = false;
    std::vector<std::string> opened_;
};

class EveryButton : public ::testing::TestWithParam<bool> {};

TEST_P(EveryButton, OpensNoAddressTheBuildDidNotGive) {
    const ExternalLinks links = GetParam() ? AllLinks() : NoLinks();
    std::vector<std::string> popups = TemplateNames("Prefabs/UI");
    popups.insert(popups.begin(), "");
    int pressed = 0;
    std::set<std::string> screens;
    for (const auto& scene : TemplateNames("Scenes")) {
        for (const auto& popup : popups) {
            Screen s(scene, popup, links);
            if (!s.ok()) continue;  // a scene that moves on by itself, a part of a screen
            screens.insert(scene + (popup.empty() ? "" : " + " + popup));
            for (const auto& path : s.Buttons()) pressed += s.Press(path);
            for (const auto& url : s.opened())
                EXPECT_TRUE(Configured(links, url)) << scene << " + " << popup << " opened " << url;
        }
    }
    // The walk must reach the screens that have address buttons, or it proves little.
    for (const char* must : {"MoreGames", "Title", "Lobby", "Lobby + Option_Popup", "Title + TermsText_Popup",
                             "Lobby + StoreReview_Popup"})
        EXPECT_TRUE(screens.count(must)) << must << " was not reached";
    EXPECT_GT(pressed, 100);
}

INSTANTIATE_TEST_SUITE_P(Links, EveryButton, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AllGiven" : "NoneGiven"; });

// Each button that leads out, with and without its address: shown and opening exactly
// its address, or not shown at all.
TEST(Links, EachAddressButtonIsShownOnlyWithItsAddress) {
    struct Case {
        const char* scene;
        const char* popup;
        const char* button;
        std::string ExternalLinks::*address;
        bool prefix;  // the address is followed by a game's package id
    };
    const Case cases[] = {
        {"Title", "TermsText_Popup", "TermsText_Popup/board/web_Button", &ExternalLinks::terms, false},
        {"Lobby", "Option_Popup", "Option_Popup/board/list/content/community_Button", &ExternalLinks::social,
         false},
        {"Lobby", "StoreReview_Popup", "StoreReview_Popup/board/rate_Button", &ExternalLinks::project, false},
        {"MoreGames", "", "Canvas/BUTTON_MORE_GAMES", &ExternalLinks::maker, false},
        {"MoreGames", "", "Canvas/PLAYPOINTS/BUTTON_PLAY_POINTS", &ExternalLinks::points, false},
        {"MoreGames", "", "Canvas/GAMES/Game1", &ExternalLinks::gamePrefix, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Only this address given.
        ExternalLinks only = NoLinks();
        only.*c.address = AllLinks().*c.address;
        Screen with(c.scene, c.popup, only);
        ASSERT_TRUE(with.ok());
        const auto shown = with.Buttons();
        bool found = false;
        for (const auto& b : shown)
            found |= b.size() >= std::string(c.button).size() &&
                     b.compare(b.size() - std::string(c.button).size(), std::string::npos, c.button) == 0;
        ASSERT_TRUE(found) << "not shown with its address";
        std::string path;
        for (const auto& b : shown)
            if (b.find(c.button) != std::string::npos) path = b;
        ASSERT_TRUE(with.Press(path, true));
        ASSERT_EQ(with.opened().size(), 1u);
        if (c.prefix)
            EXPECT_EQ(with.opened()[0].rfind(only.*c.address, 0), 0u) << with.opened()[0];
        else
            EXPECT_EQ(with.opened()[0], only.*c.address);

        // None given: not shown (the other-games panel is then not shown at all).
        Screen without(c.scene, c.popup, NoLinks());
        if (!without.ok()) {
            EXPECT_EQ(std::string(c.scene), "MoreGames") << "only the panel steps aside";
            continue;
        }
        for (const auto& b : without.Buttons()) EXPECT_EQ(b.find(c.button), std::string::npos) << b;
    }
}

// The terms panel's "View" buttons read the shipped texts in the game, in the player's
// language, whether or not the web pages are given.
TEST(Links, TermsAndPrivacyAreReadInTheGameInEveryLanguage) {
    struct Language {
        const char* locale;
        const char* word;  // a word the terms text in that language holds
    };
    const Language languages[] = {{"en_US", "Zindorra"},  {"de_DE", "Bedingungen"}, {"es_ES", "condiciones"},
                                  {"id_ID", "Ketentuan"}, {"ja_JP", "ジンドラ"},    {"ko_KR", "진도라"},
                                  {"zh_CN", "津多拉"},    {"zh_TW", "條款"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.locale);
        zt::HarnessOptions o;
        o.firstScene = "Title";
        o.locale = l.locale;
        zt::GameHarness h(o);
        h.StepSeconds(1.5);
        ASSERT_TRUE(h.Tap("Canvas/term/board/row1/check11"));
        h.StepSeconds(0.5);
        auto* reader = UIManager::Singleton().FindUI<TermsText_Popup>();
        ASSERT_TRUE(reader && reader->shown());
        EXPECT_EQ(reader->document(), TermsText_Popup::Document::Terms);
        const std::string terms = h.Text(reader->node()->Path() + "/board/body");
        EXPECT_NE(terms.find(l.word), std::string::npos) << terms.substr(0, 200);
        EXPECT_TRUE(h.platform().openedUrls().empty());
        // Closed, the terms panel is as it was; the other text is another document.
        ASSERT_TRUE(h.Tap(reader->node()->Path() + "/board/close_Button"));
        h.StepSeconds(0.5);
        EXPECT_FALSE(reader->shown());
        ASSERT_TRUE(h.Tap("Canvas/term/board/row2/check21"));
        h.StepSeconds(0.5);
        ASSERT_TRUE(reader->shown());
        EXPECT_EQ(reader->document(), TermsText_Popup::Document::Privacy);
        const std::string privacy = h.Text(reader->node()->Path() + "/board/body");
        EXPECT_GT(privacy.size(), 200u);
        EXPECT_NE(privacy, terms);
        EXPECT_TRUE(h.Find("Canvas/term")->activeInHierarchy()) << "the terms still wait for an answer";
    }
}

// Without the game's page the review is not asked for (and stays to be asked by a
// build that has one).
TEST(Links, NoPageToRateOnAsksNothing) {
    zt::GameHarness h([] {
        zt::HarnessOptions o;
        o.firstScene = "Lobby";
        return o;
    }());
    h.StepSeconds(1);
    h.world().Singleton<ExternalLinks>() = NoLinks();
    StoreReviewManager::Open();
    h.StepFrames(2);
    EXPECT_EQ(UIManager::Singleton().FindUI<StoreReview_Popup>(), nullptr);
    EXPECT_FALSE(StoreReviewManager::IsAlreadyReview());
    h.world().Singleton<ExternalLinks>() = AllLinks();
    StoreReviewManager::Open();
    h.StepFrames(2);
    auto* popup = UIManager::Singleton().FindUI<StoreReview_Popup>();
    ASSERT_TRUE(popup && popup->shown());
    EXPECT_TRUE(StoreReviewManager::IsAlreadyReview());
}

}  // namespace
