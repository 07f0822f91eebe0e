// The sound pool as the game uses it: the switches of the options popup, quick
// repeated effects, the place-then-sizzle chain of a plate, voices per customer and
// stopping the music during fever. Runs on the build's real clips through the silent
// device, which keeps time and lists what was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Services.h"
#include "presentation/SoundContainer.h"
#include "presentation/SoundWrapper.h"
#include "profile/My.h"
#include "support/GameHarness.h"

namespace {

// Checks the sound pool by playing clips through it, stepping the game clock and then reading two
// things: the state of the pooled players and the silent device's list of started clips.
// GoogleTest builds this fixture anew for each test, so the harness and its empty scene are new
// each time. The volume switches live in the profile singleton and have to be set before a clip is
// played, since the tests read the volume from a player after its start. Ending a clip takes game
// time, so expectations about free players come after a step.
class SoundPool : public ::testing::Test {
protected:
    // The harness is built without booting the game, so a bare scene with nothing in it is
    // registered and loaded to give the world a current scene.
    SoundPool() : h(Options()) {
        h.world().RegisterScene("Empty", [](engine::World&, engine::Node&) {});
        h.world().LoadSceneNow("Empty");
    }
    // Static because it runs in the constructor's initializer list, before the harness member
    // exists.
    static zt::HarnessOptions Options() {
        zt::HarnessOptions o;
        o.boot = false;
        return o;
    }
    SoundContainer& pool() { return SoundContainer::Singleton(); }
    // The cast is to a reference, so a harness with any other audio device throws std::bad_cast
    // and fails the test instead of giving a null pointer.
    engine::SilentAudio& device() { return dynamic_cast<engine::SilentAudio&>(h.world().audio()); }
    // Counts over the whole history, which the tests do not clear, so a second play of the same
    // clip reads 2, not 1. The name must match exactly once the folder prefix is added.
    int Played(const std::string& clip) {
        const auto& hist = device().history();
        return static_cast<int>(std::count(hist.begin(), hist.end(), "Sound/" + clip));
    }
    // Hands back the pool's own list by reference, so a test that keeps it sees players added
    // later. The order is the order of creation that the index checks rely on.
    std::vector<SoundWrapper*>& Players(SoundType t) { return pool().soundDic[t]; }
    // Frames of 1/60 s covering `seconds` of game time.
    void Step(double seconds) { h.StepFrames(static_cast<int>(std::lround(seconds * 60))); }
    static bool Shown(SoundWrapper* p) { return p->node()->activeSelf(); }

    zt::GameHarness h;
};

TEST_F(SoundPool, VolumesFollowTheTwoSwitchesAndTheResultsMusicTheEffectOne) {
    struct Row {
        SoundType type;
        float on;
        bool music;
        bool loops;
    };
    // Each row holds the volume with its switch on, which switch it obeys, and whether it loops.
    const Row rows[] = {
        {SoundType::Vrl_bgm_title, 0.5f, true, true},  // loops while the terms are read
        {SoundType::Vrl_bgm_MainScreen, 0.5f, true, true},
        {SoundType::Vrl_bgm_GamePlay, 0.2f, true, true},
        {SoundType::Vrl_bgm_GameResult, 0.5f, false, false},  // follows the effect switch
        {SoundType::Vrl_bgm_Temple, 0.5f, true, true},
        {SoundType::Vrl_Effect_BtnTouch, 0.5f, false, false},
        {SoundType::Vrl_Effect_Meat_Place, 0.2f, false, false},
        {SoundType::Vrl_Effect_Meat_Sizzle, 0.2f, false, true},
        {SoundType::Vrl_Effect_Meat_Turn, 0.2f, false, false},
        {SoundType::Vrl_Effect_offering, 0.5f, false, false},
        {SoundType::Vrl_Effect_Start, 0.5f, false, false},
        {SoundType::Vrl_Effect_Meat_Burnt, 0.5f, false, false},
        {SoundType::Vrl_Effect_Tray_Full, 0.5f, false, false},
        {SoundType::Vrl_Effect_Order_Lack, 0.5f, false, false},
        {SoundType::Service_Rare, 0.5f, false, false},
        {SoundType::Service_Medium, 0.5f, false, false},
        {SoundType::Service_Welldone, 0.5f, false, false},
        {SoundType::Service_Good, 0.5f, false, false},
        {SoundType::Service_Bad, 0.5f, false, false},
    };
    auto& my = Info::My::Singleton();
    for (int music = 0; music <= 1; ++music)
        for (int effect = 0; effect <= 1; ++effect) {
            // In both options 1 means off and 0 means on.
            my.Sound_Option(music);
            my.Effect_Option(effect);
            for (const Row& r : rows) {
                // Only the row's own switch counts. With music=1 and effect=0 the title music must
                // give 0, while the results music still gives 0.5.
                bool off = r.music ? music == 1 : effect == 1;
                EXPECT_FLOAT_EQ(SoundContainer::Volume(r.type), off ? 0.f : r.on)
                    << Define::SoundTypeName(r.type) << " music=" << music << " effect=" << effect;
                EXPECT_EQ(SoundContainer::isLoop(r.type), r.loops) << Define::SoundTypeName(r.type);
            }
        }
    // A value outside the table: the quiet default, no loop.
    my.Sound_Option(0);
    // The loops above end with both options at 1, and a switched-off 0 could hide the default
    // volume being checked.
    my.Effect_Option(0);
    EXPECT_FLOAT_EQ(SoundContainer::Volume(static_cast<SoundType>(150)), 0.2f);
    EXPECT_FALSE(SoundContainer::isLoop(static_cast<SoundType>(150)));
}

TEST_F(SoundPool, AnEffectSwitchedOffIsSilentButBusyForItsWholeClip) {
    Info::My::Singleton().Effect_Option(1);
    pool().PlaySound(SoundType::Vrl_Effect_offering);
    ASSERT_EQ(Players(SoundType::Vrl_Effect_offering).size(), 1u);
    SoundWrapper* p = Players(SoundType::Vrl_Effect_offering)[0];
    ASSERT_TRUE(p->clip);
    float len = p->ClipLength();
    // A clip this long leaves room for the 0.1 s margin taken off below.
    ASSERT_GT(len, 0.5f);
    EXPECT_EQ(p->source->volume(), 0.f);
    EXPECT_EQ(Played("Vrl_Effect_offering"), 1) << "the clip still runs, at volume 0";
    // The margins of 0.1 s are six frames, so rounding to whole frames cannot tip the result. For
    // a 1 s clip this steps 54 frames, and the next step brings it to 66, just past the end at 60.
    Step(len - 0.1);
    EXPECT_TRUE(p->isUse);
    EXPECT_TRUE(Shown(p));
    Step(0.2);
    EXPECT_FALSE(p->isUse);
    EXPECT_FALSE(Shown(p)) << "a free player is hidden";

    // With the music off only the music is silent; the results music follows the effects.
    Info::My::Singleton().Effect_Option(0);
    Info::My::Singleton().Sound_Option(1);
    pool().PlaySound(SoundType::Vrl_bgm_MainScreen);
    pool().PlaySound(SoundType::Vrl_bgm_GameResult);
    EXPECT_EQ(Players(SoundType::Vrl_bgm_MainScreen)[0]->source->volume(), 0.f);
    EXPECT_EQ(Players(SoundType::Vrl_bgm_GameResult)[0]->source->volume(), 0.5f);
}

TEST_F(SoundPool, TwoQuickClicksUseTwoPlayersAndAFreePlayerIsReused) {
    pool().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    h.StepFrames(1);
    pool().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    auto& list = Players(SoundType::Vrl_Effect_BtnTouch);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0]->isUse);
    EXPECT_TRUE(list[1]->isUse);
    EXPECT_EQ(list[0]->node()->name(), "Vrl_Effect_BtnTouch");
    EXPECT_EQ(Played("Vrl_Effect_BtnTouch"), 2);

    // The second click began one frame after the first, and the extra six frames cover that too.
    Step(list[0]->ClipLength() + 0.1);
    EXPECT_FALSE(list[0]->isUse);
    EXPECT_FALSE(list[1]->isUse);
    pool().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    EXPECT_EQ(list.size(), 2u) << "the first free player is taken, none is made";
    EXPECT_TRUE(list[0]->isUse);
}

TEST_F(SoundPool, ThePlacingClipIsFollowedByTheSizzleUntilThePlateStopsIt) {
    auto chain = pool().PlaySoundChain({SoundType::Vrl_Effect_Meat_Place, SoundType::Vrl_Effect_Meat_Sizzle});
    ASSERT_EQ(chain.size(), 2u);
    SoundWrapper* place = chain[0];
    SoundWrapper* sizzle = chain[1];
    ASSERT_TRUE(place->clip && sizzle->clip);
    EXPECT_TRUE(sizzle->isUse) << "busy at once, though it waits";
    EXPECT_EQ(Played("Vrl_Effect_Meat_Place"), 1);
    EXPECT_EQ(Played("Vrl_Effect_Meat_Sizzle"), 0);

    float wait = place->ClipLength();
    // The two steps bracket the moment of the handover. With a 0.3 s placing clip the check falls
    // at 15 frames, before the start at 18, and then at 21, after it.
    Step(wait - 0.05);
    EXPECT_EQ(Played("Vrl_Effect_Meat_Sizzle"), 0);
    Step(0.1);
    EXPECT_EQ(Played("Vrl_Effect_Meat_Sizzle"), 1) << "starts after the placing clip's length";
    EXPECT_FALSE(place->isUse);

    Step(3 * sizzle->ClipLength());
    EXPECT_TRUE(sizzle->isUse);
    EXPECT_TRUE(sizzle->source->isPlaying()) << "the sizzle loops until stopped";

    // The whole chain is handed back, including the placing player that has already finished and
    // been freed.
    pool().StopSound(chain);
    EXPECT_FALSE(sizzle->isUse);
    EXPECT_FALSE(sizzle->source->isPlaying());
    EXPECT_FALSE(Shown(sizzle));

    // Stopping what is not (or no longer) ours changes nothing and does not crash.
    pool().StopSound(nullptr);
    pool().StopSound(std::vector<SoundWrapper*>{});
}

TEST_F(SoundPool, AChainedOneShotStaysBusyUntilItHasPlayedToItsEnd) {
    auto chain = pool().PlaySoundChain({SoundType::Vrl_Effect_Meat_Turn, SoundType::Vrl_Effect_offering});
    ASSERT_EQ(chain.size(), 2u);
    float wait = chain[0]->ClipLength(), len = chain[1]->ClipLength();
    // The check below needs the wait to be longer than its 0.05 s margin, or the chained clip
    // could already be over.
    ASSERT_GT(wait, 0.1f);
    // With a wait of 0.2 s and a length of 0.6 s the chained clip ends at 0.8 s. This step reaches
    // 0.65 s, where it must still be busy, and the next reaches 0.85 s, where it must be free.
    Step(len + 0.05);  // its own length has passed, but it started `wait` later
    EXPECT_TRUE(chain[1]->isUse);
    EXPECT_TRUE(Shown(chain[1]));
    Step(wait);
    EXPECT_FALSE(chain[1]->isUse);
}

TEST_F(SoundPool, VoicesArePooledPerCustomerType) {
    SoundWrapper* a = pool().PlayVoice(3, SoundType::Service_Rare);
    SoundWrapper* b = pool().PlayVoice(3, SoundType::Service_Rare);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "the first is still talking";
    EXPECT_EQ(a->node()->name(), "03_Service_Rare");
    EXPECT_EQ(a->customerType, 3);
    EXPECT_EQ(Played("03_Service_Rare"), 2);

    // Both voices began in the same frame with the same clip, so one step frees the two of them.
    Step(a->ClipLength() + 0.1);
    SoundWrapper* c = pool().PlayVoice(12, SoundType::Service_Rare);
    EXPECT_NE(c, a) << "a free player of another customer is not borrowed";
    EXPECT_EQ(c->node()->name(), "12_Service_Rare");
    // Both players of customer 3 are free here, and the earlier one must be chosen.
    EXPECT_EQ(pool().PlayVoice(3, SoundType::Service_Rare), a);
    // One list per sound type holds the players of every customer: two for customer 3 and one for
    // customer 12.
    EXPECT_EQ(Players(SoundType::Service_Rare).size(), 3u);
}

TEST_F(SoundPool, StopBGMDuringFeverStopsTheTempleAndTheShiftMusic) {
    pool().PlaySound(SoundType::Vrl_bgm_GamePlay);
    pool().PlaySound(SoundType::Vrl_bgm_Temple);  // fever starts over the shift music
    pool().PlaySound(SoundType::Vrl_Effect_Meat_Sizzle);
    Step(1);
    SoundWrapper* shift = Players(SoundType::Vrl_bgm_GamePlay)[0];
    SoundWrapper* fever = Players(SoundType::Vrl_bgm_Temple)[0];
    ASSERT_TRUE(shift->isUse && fever->isUse);

    pool().StopBGM();
    EXPECT_FALSE(shift->isUse);
    EXPECT_FALSE(fever->isUse);
    EXPECT_FALSE(shift->source->isPlaying());
    EXPECT_FALSE(fever->source->isPlaying());
    EXPECT_TRUE(Players(SoundType::Vrl_Effect_Meat_Sizzle)[0]->isUse) << "effects are not music";

    pool().StopAllSound();
    // The sizzle loops, so it would not become free by itself; only the stop can have released it.
    EXPECT_FALSE(Players(SoundType::Vrl_Effect_Meat_Sizzle)[0]->isUse);
}

TEST_F(SoundPool, SwitchingTheMusicOffAgainStopsTheLobbyMusicThatWasSwitchedOn) {
    auto& my = Info::My::Singleton();
    my.Sound_Option(1);
    pool().PlaySound(SoundType::Vrl_bgm_MainScreen);  // the lobby opens with the music off
    my.Sound_Option(0);
    pool().PlaySound(SoundType::Vrl_bgm_MainScreen);  // the options popup switches it on
    auto& list = Players(SoundType::Vrl_bgm_MainScreen);
    ASSERT_EQ(list.size(), 2u) << "the silent loop still holds the first player";
    EXPECT_EQ(list[1]->source->volume(), 0.5f);

    my.Sound_Option(1);
    // Two players now hold the same music. Stopping just the first would end the silent one and
    // leave the audible one running.
    pool().StopBGM();  // and off again
    EXPECT_FALSE(list[0]->isUse);
    EXPECT_FALSE(list[1]->isUse);
    EXPECT_FALSE(list[1]->source->isPlaying()) << "the music the player hears stops";
}

TEST_F(SoundPool, TheContainerSurvivesSceneChangesAndAMissingClipPlaysNothing) {
    SoundContainer* before = &pool();
    pool().PlaySound(SoundType::Vrl_bgm_MainScreen);
    // Loading the scene again replaces its nodes; the container outlives that because it hangs
    // under the persistent root.
    h.world().LoadSceneNow("Empty");
    EXPECT_EQ(&pool(), before);
    EXPECT_EQ(before->node()->parent(), &h.world().persistentRoot());
    EXPECT_TRUE(Players(SoundType::Vrl_bgm_MainScreen)[0]->isUse);

    auto unknown = static_cast<SoundType>(150);
    pool().PlaySound(unknown);
    // A player is made even when no clip is found, and it is named after the number of the type.
    SoundWrapper* p = Players(unknown)[0];
    EXPECT_FALSE(p->clip);
    EXPECT_EQ(p->node()->name(), "150");
    h.StepFrames(2);
    EXPECT_FALSE(p->isUse) << "a player without a clip is free again at once";
}

}  // namespace
