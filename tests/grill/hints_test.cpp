// The first shift teaches itself: a player who does what the hints point at learns
// every step in one shift, the hints never cover what they point at, and once learnt
// they stay away, after a restart of the game too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "grill/ShiftFixture.h"
#include "grill/ShiftHints.h"
#include "profile/My.h"

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    engine::Rect i = a.Intersect(b);
    return i.w > 0.5f && i.h > 0.5f;
}

// The box a node is drawn in on the canvas, after its scale and rotation.
engine::Rect Drawn(const engine::Node& n) {
    const engine::Affine& m = n.localToCanvas();
    const engine::Vec2 sz = n.localSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 c : {engine::Vec2{0, 0}, engine::Vec2{sz.x, 0}, engine::Vec2{0, sz.y}, sz}) {
        engine::Vec2 p = m.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The hint node of the running shift.
ShiftHints* Hints(zt::GameHarness& h) {
    engine::Node* n = h.Find("Canvas/ShiftHints");
    return n ? n->GetComponent<ShiftHints>() : nullptr;
}

// From the intro into a shift; the terms are asked on the first start only.
void StartShift(zt::GameHarness& h) {
    zt::WalkToLobby(h, zt::Terms::IfAsked);
    if (::testing::Test::HasFatalFailure()) return;
    zt::ReadyToStart(h);
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return InGame::Singleton() && UIManager::isZeroStack(); }, 10));
}

TEST(ShiftHints, TeachEachStepOnceWithoutCoveringItsTarget) {
    zt::TempDir dir;
    {
        zt::HarnessOptions o;
        o.dataDir = dir.path();
        zt::GameHarness h(o);
        StartShift(h);
        ShiftHints* hints = Hints(h);
        ASSERT_NE(hints, nullptr);
        auto& my = Info::My::Singleton();
        std::set<int> seen;
        int last = 0;
        // Do what the hand shows, and otherwise what a player who has learnt it would:
        // turn a side showing its mark.
        for (int frame = 0; frame < 60 * 40 && !my.ShiftHintLearnt(ShiftHints::kAll); ++frame) {
            h.StepFrames(1);
            InGame* game = InGame::Singleton();
            ASSERT_TRUE(game && !game->state.isEndGame) << "the shift ended before every hint was learnt";
            int shown = hints->shown();
            if (shown) {
                SCOPED_TRACE("hint " + std::to_string(shown));
                // A hint once learnt never shows again.
                if (shown != last) {
                    EXPECT_TRUE(seen.insert(shown).second);
                }
                EXPECT_FALSE(my.ShiftHintLearnt(shown));
                const engine::Rect target = hints->target()->layoutRect();
                h.world().Layout(false);
                EXPECT_TRUE(hints->line()->activeInHierarchy());
                EXPECT_FALSE(Overlaps(hints->line()->layoutRect(), target));
                if (shown != ShiftHints::Hearts) {
                    ASSERT_TRUE(hints->hand()->activeInHierarchy());
                    EXPECT_FALSE(Overlaps(Drawn(*hints->hand()), target));
                }
            }
            last = shown;
            if (frame % 30) continue;  // a player's pace: twice a second
            if (shown && shown != ShiftHints::Hearts) {
                h.TryTap(hints->target()->Path());
                continue;
            }
            for (PlateItem* p : game->state.plateSystem->plateItemList)
                if (p->node()->activeInHierarchy() && p->noticeShown() && !p->isLock) {
                    p->OnClickPlate(true);
                    break;
                }
        }
        EXPECT_TRUE(my.ShiftHintLearnt(ShiftHints::kAll)) << "learnt " << my.shiftHints;
        EXPECT_EQ(seen, (std::set<int>{ShiftHints::Lay, ShiftHints::Turn, ShiftHints::TakeOff,
                                       ShiftHints::Serve, ShiftHints::Hearts}));
        EXPECT_EQ(h.PrefInt("shiftHints"), ShiftHints::kAll);
    }
    // The game started again on the same folder: nothing to teach, no arrows over the plates.
    zt::HarnessOptions o;
    o.dataDir = dir.path();
    zt::GameHarness again(o);
    StartShift(again);
    ShiftHints* hints = Hints(again);
    ASSERT_NE(hints, nullptr);
    for (int i = 0; i < 20; ++i) {
        again.StepSeconds(0.5);
        EXPECT_EQ(hints->shown(), 0);
        EXPECT_FALSE(hints->line()->activeInHierarchy());
        EXPECT_FALSE(hints->hand()->activeInHierarchy());
    }
    for (PlateItem* p : PlateSystem::Singleton()->plateItemList)
        EXPECT_EQ(again.Find(p->node()->Path() + "/firstHint")->activeSelf(), false);
}

TEST(ShiftHints, HeartsNoteComesAtTheFirstLossAndStaysItsTime) {
    zt::GameHarness h;
    StartShift(h);
    ShiftHints* hints = Hints(h);
    ASSERT_NE(hints, nullptr);
    // The hearts fall from the third second on; the start sign is over by now.
    ASSERT_TRUE(h.StepUntil([&] { return hints->shown() == ShiftHints::Hearts; }, 5));
    EXPECT_FALSE(hints->hand()->activeInHierarchy());
    EXPECT_TRUE(h.Find("Canvas/ShiftHints/line/heart")->activeInHierarchy());
    EXPECT_NE(h.Text("Canvas/ShiftHints/line/text").find("Hearts"), std::string::npos);
    // Paused, it waits; running, it goes after its time and does not come back.
    ASSERT_TRUE(h.Tap("Canvas/SafeArea/top/OnClickPauseMenu"));
    h.StepSeconds(10);
    EXPECT_FALSE(Info::My::Singleton().ShiftHintLearnt(ShiftHints::Hearts));
    EXPECT_FALSE(hints->line()->activeInHierarchy());
    ASSERT_TRUE(h.Tap("PauseMenuPopup/board/resume_Button"));
    EXPECT_TRUE(h.StepUntil([&] { return hints->shown() != ShiftHints::Hearts; },
                            ShiftHints::kHeartsNoteSeconds + 1));
    EXPECT_TRUE(Info::My::Singleton().ShiftHintLearnt(ShiftHints::Hearts));
    h.StepSeconds(3);
    EXPECT_NE(hints->shown(), ShiftHints::Hearts);
}

}  // namespace
