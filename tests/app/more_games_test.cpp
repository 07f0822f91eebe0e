// The panel of the maker's other games: which games it picks, when it is shown, and
// what each of its buttons does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "BuildConfig.h"
#include "app/Brindlewick.h"
#include "platform/engine/Widgets.h"
#include "profile/My.h"

namespace {

// Indexes run from 1 to n with no gaps, so Games(4) holds 1, 2, 3 and 4, and an index the tests
// ask for above n, such as 5 or 6, is one the data does not have.
std::vector<OtherGame> Games(int n) {
    std::vector<OtherGame> g;
    for (int i = 1; i <= n; ++i)
        g.push_back({i, "Game " + std::to_string(i), "", "com.example.g" + std::to_string(i)});
    return g;
}

// Each case gives the size of the list, the index of this game (-1 matches none), the slots to
// fill and the picks expected. With {8, 5, 12, 7} twelve slots are offered, but eight games less
// this one leave only seven.
TEST(MoreGames, PicksTheEssentialGamesThenRandomOnesNeverThisOne) {
    struct Case {
        int games;
        int mine;
        int count;
        size_t picked;
    };
    // 20 games with this one and the three essential among them fill all twelve; of
    // eight, all seven others show; a count below the essentials keeps that many.
    for (Case c : {Case{20, 5, 12, 12}, Case{8, 5, 12, 7}, Case{8, -1, 12, 8}, Case{20, 9, 12, 12},
                   Case{20, 9, 2, 2}}) {
        // The picks depend on the seed, so the checks below state only what must hold for whatever
        // order comes out. Fixed seeds let a failure be repeated from its trace.
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::to_string(c.games) + " games, mine " + std::to_string(c.mine) + ", seed " +
                         std::to_string(seed));
            engine::Random random(seed);
            auto picked = Brindlewick::GetRandomIndexes(Games(c.games), c.mine, {1, 5, 6}, c.count, random);
            EXPECT_EQ(picked.size(), c.picked);
            std::set<int> unique(picked.begin(), picked.end());
            EXPECT_EQ(unique.size(), picked.size()) << "a game twice";
            EXPECT_EQ(unique.count(c.mine), 0u);
            // With two slots for the essentials 1, 5 and 6 one of them has to be left out, and the
            // test does not fix which, so they are looked for only when all three have room.
            if (c.count >= 3) {
                for (int e : {1, 5, 6}) {
                    // This game stays out even when it is essential: with mine = 5 only 1 and 6
                    // are required.
                    if (e == c.mine) continue;
                    EXPECT_EQ(unique.count(e), 1u) << "essential " << e;
                }
            }
            for (int i : picked) EXPECT_TRUE(i >= 1 && i <= c.games);
        }
    }
    // The order is shuffled: some seed puts the essential games elsewhere than first.
    bool moved = false;
    for (uint64_t seed = 1; seed < 20 && !moved; ++seed) {
        engine::Random random(seed);
        auto picked = Brindlewick::GetRandomIndexes(Games(20), 5, {1, 5, 6}, 12, random);
        // Without 5 the essentials are 1 and 6, so an unshuffled result would begin 1, 6. One seed
        // out of 19 that begins otherwise is enough.
        moved = !(picked[0] == 1 && picked[1] == 6);
    }
    EXPECT_TRUE(moved);
    // An essential game the data does not have takes no slot.
    engine::Random random(7);
    // Twelve slots, four games and no 5 or 6 in the data: exactly 1 to 4 must come back, with no
    // entry for the absent two.
    auto picked = Brindlewick::GetRandomIndexes(Games(4), -1, {1, 5, 6}, 12, random);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()), (std::set<int>{1, 2, 3, 4}));
}

TEST(MoreGames, DataFileIsReadOrRefusedWhole) {
    OtherGameWrapper w;
    std::string why;
    ASSERT_TRUE(OtherGameWrapper::Parse(
        R"({"android":"a","ios":"i","games":[{"index":3,"en":"E","kr":"K","package":"p.q"}]})", w, why));
    ASSERT_EQ(w.games.size(), 1u);
    EXPECT_EQ(w.games[0].kr, "K");
    EXPECT_EQ(w.ios, "i");
    // The refused texts go from no JSON at all, through a wrong outer type, to single fields that
    // are absent or of the wrong type.
    for (const char* bad :
         {"", "[]", "{\"games\":{}}", R"({"games":[{"en":"no index"}]})", R"({"games":[{"index":1.5}]})",
          R"({"games":[{"index":1,"package":7}]})", R"({"android":3})"}) {
        // Each round starts from a copy of the good result, which holds one game. A failed parse
        // that cleared the list would leave 0, and one that added to it would leave 2.
        OtherGameWrapper kept = w;
        EXPECT_FALSE(OtherGameWrapper::Parse(bad, kept, why)) << bad;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(kept.games.size(), 1u) << "left as it was: " << bad;
    }
}

// The shipped data lists this game, every package is usable and every icon is there.
TEST(MoreGames, ShippedPanelFillsItsSlotsAndItsButtonsGoWhereTheySay) {
    zt::HarnessOptions o = apptest::On(Brindlewick::kSceneName);
    o.moreGames = true;
    // The boot is held back so that the preference below is in the store before the start-up reads
    // it.
    o.boot = false;
    const ExternalLinks links = apptest::AllLinks();
    o.links = apptest::Given(links);
    zt::GameHarness h(o);
    h.world().prefs().SetInt(Brindlewick::kShownKey, 0);  // not the first start
    h.Boot();
    h.StepFrames(1);
    ASSERT_EQ(h.world().sceneName(), Brindlewick::kSceneName);
    auto* panel = h.Find("Canvas")->GetComponent<Brindlewick>();
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->myGameIndex, 0) << "this game is in the list";
    ASSERT_EQ(panel->selected_games.size(), 12u);
    engine::Node* slots = h.Find("Canvas/GAMES");
    for (int i = 0; i < slots->childCount(); ++i) {
        auto* more = slots->GetChild(i)->GetComponent<MoreGame>();
        EXPECT_TRUE(slots->GetChild(i)->activeSelf());
        EXPECT_NE(more->index, panel->myGameIndex);
        ASSERT_TRUE(more->iconImage);
        EXPECT_TRUE(more->iconImage->sprite) << "icon of game " << more->index;
        EXPECT_FALSE(h.Text("Canvas/GAMES/" + slots->GetChild(i)->name() + "/Name").empty());
    }
    EXPECT_FALSE(h.Logged("other games:")) << "no missing icon, no doubtful entry";

    // The picks are random, so the expected address can only be built from the package the slot
    // holds now. The button Game1 is the slot at child 0.
    const std::string first = slots->GetChild(0)->GetComponent<MoreGame>()->package;
    ASSERT_TRUE(h.Tap("Canvas/GAMES/Game1"));
    ASSERT_TRUE(h.Tap("Canvas/BUTTON_MORE_GAMES"));
    ASSERT_TRUE(h.Tap("Canvas/PLAYPOINTS/BUTTON_PLAY_POINTS"));
    const auto& urls = h.platform().openedUrls();
    // The addresses are kept in the order of the taps, which the three checks below rely on.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], links.gamePrefix + first);
    EXPECT_EQ(urls[1], links.maker);
    EXPECT_EQ(urls[2], links.points);
    EXPECT_EQ(h.Text("Canvas/PLAYPOINTS/BUTTON_PLAY_POINTS/Text"),
              "Open Brindlewick's player page");  // where it leads, no points scheme
    EXPECT_EQ(h.world().sceneName(), Brindlewick::kSceneName) << "no button but start and close leaves";
}

TEST(MoreGames, FewerSlotsThanGamesFillsEverySlotAndStops) {
    zt::GameHarness h(apptest::On("Title"));
    engine::Node* grid = h.world().CreateNode("GAMES");
    for (int i = 0; i < 3; ++i) {
        engine::Node* slot = grid->AddChild("Game" + std::to_string(i));
        slot->AddChild("Image")->AddComponent<engine::Image>();
        slot->AddComponent<MoreGame>();
    }
    // The panel hangs on no node and no scene fills it: SetData works from the three members set
    // here, so the slots and picks are the test's own.
    Brindlewick panel;
    panel.gamesObj = grid;
    panel.games = Games(8);
    // Five picks for three slots: the slots take 4, 2 and 7 in that order, and 1 and 8 are
    // dropped.
    panel.selected_games = {4, 2, 7, 1, 8};
    panel.SetData();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grid->GetChild(i)->GetComponent<MoreGame>()->index, panel.selected_games[i]);
    // More slots than games: the rest stay hidden, not blank buttons.
    panel.selected_games = {3};
    // The same slots are filled a second time, so slots 1 and 2, which showed games 2 and 7, must
    // be hidden again and not merely left alone.
    panel.SetData();
    EXPECT_TRUE(grid->GetChild(0)->activeSelf());
    EXPECT_FALSE(grid->GetChild(1)->activeSelf());
    EXPECT_FALSE(grid->GetChild(2)->activeSelf());
}

// Steps until the intro has handed over to whatever comes next, the panel or the title. The scene
// is set even when the limit is reached, but then it is still "Intro" and the result is false.
bool SceneAfterIntro(zt::GameHarness& h, std::string& scene) {
    bool ok = h.StepUntil([&] { return h.world().sceneName() != "Intro"; }, 6);
    scene = h.world().sceneName();
    return ok;
}

TEST(MoreGames, SkippedOnTheFirstStartShownOnLaterOnesLeftWithOneTapOrEscape) {
    zt::TempDir dir;
    // Every start shares one data folder, so what one game stores the next one reads. It sets no
    // first scene, because the choice between panel and title is made when the intro ends.
    auto start = [&] {
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        o.moreGames = true;
        o.links = apptest::Given(apptest::AllLinks());
        return std::make_unique<zt::GameHarness>(o);
    };
    std::string scene;
    {
        // The block ends this game before the next one opens the same folder.
        auto h = start();
        ASSERT_TRUE(SceneAfterIntro(*h, scene));
        EXPECT_EQ(scene, "Title");
        EXPECT_EQ(h->PrefInt(Brindlewick::kShownKey), 0);
    }
    // Three later starts in a row also show that leaving the panel, whichever way, does not keep
    // it from the next start.
    for (const char* leave : {"start", "close", "back"}) {
        SCOPED_TRACE(leave);
        auto h = start();
        ASSERT_TRUE(SceneAfterIntro(*h, scene));
        ASSERT_EQ(scene, Brindlewick::kSceneName);
        if (std::string(leave) == "start")
            ASSERT_TRUE(h->Tap("Canvas/BUTTON_START"));
        else if (std::string(leave) == "close")
            ASSERT_TRUE(h->Tap("Canvas/TOP/BUTTON_EXIT"));
        else
            h->Back();
        h->StepFrames(2);
        EXPECT_EQ(h->world().sceneName(), "Title");
        EXPECT_FALSE(h->platform().quitRequested()) << "leaving the panel is not leaving the game";
    }
    {
        // Turned off in the options: straight to the title, for good.
        auto h = start();
        // The value 1 means off here. This game is never stepped: the setting counts for the next
        // start, which has to find it in the store.
        Info::My::Singleton().MoreGames_Option(1);
        EXPECT_EQ(h->PrefInt("moreGames_Option"), 1);
    }
    // Same folder and same links as the starts that showed the panel; only the stored option
    // differs.
    auto h = start();
    ASSERT_TRUE(SceneAfterIntro(*h, scene));
    EXPECT_EQ(scene, "Title");
}

}  // namespace
