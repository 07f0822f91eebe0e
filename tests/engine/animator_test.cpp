// Animations as data, the audio source on the silent device, and the preference facade.
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"

using namespace engine;

class AnimatorTest : public enginetest::EngineFixture {
protected:
    Node* Build(const std::string& json) {
        auto tree = Templates::BuildFromText(json, "test tree");
        return tree ? world_.sceneRoot().Adopt(std::move(tree)) : nullptr;
    }
};

TEST_F(AnimatorTest, ClipMovesItsTracksBetweenKeys) {
    WriteSvg("Texture/a.svg", 10, 10);
    WriteSvg("Texture/b.svg", 10, 10);
    // One clip drives five tracks: a track without a path animates the Animator's own node, one
    // with a path a child found by name. Number keys are [time, values], so the scale key at 0.5 s
    // sets x to 1 and y to 2.
    Node* n = Build(
        R"({"name":"Popup","components":[{"type":"Animator","clips":[{"name":"Open","length":1,"tracks":[
        {"property":"scale","keys":[[0,0,0],[0.5,1,2]]},
        {"path":"Board","property":"position","keys":[[0,0,300],[1,0,0]]},
        {"path":"Board","property":"alpha","keys":[[0.5,0],[1,1]]},
        {"path":"Star","property":"active","keys":[[0,false],[0.7,true]]},
        {"path":"Face","property":"sprite","keys":[[0,"Texture/a"],[0.6,"Texture/b"]]}]}]}],
      "children":[{"name":"Board","components":[{"type":"Image"}]},{"name":"Star"},{"name":"Face","components":[{"type":"Image"}]}]})");
    ASSERT_NE(n, nullptr);
    auto* anim = n->GetComponent<Animator>();
    EXPECT_TRUE(anim->IsName("Open"));
    Node* board = n->Find("Board");
    auto* face = n->Find("Face")->GetComponent<Image>();
    struct Pose {
        double at;
        float scaleY, boardY, alpha;
        bool star;
        const char* sprite;
    };
    double now = 0;
    // At 0.25 s scale y is halfway from 0 to 2 and Board has covered a quarter of its 300, leaving
    // 225. Alpha holds its first key's 0 until 0.5 s and is halfway to 1 at 0.75 s. Flags and
    // sprites do not blend but switch at their key, at 0.7 s and 0.6 s. At 2.0 s the clip is over
    // and the last keys hold.
    for (Pose p : {Pose{0.25, 1, 225, 0, false, "Texture/a"}, Pose{0.5, 2, 150, 0, false, "Texture/a"},
                   Pose{0.75, 2, 75, 0.5f, true, "Texture/b"}, Pose{2.0, 2, 0, 1, true, "Texture/b"}}) {
        SCOPED_TRACE(p.at);
        world_.StepSeconds(p.at - now, 1.f / 100);
        now = p.at;
        EXPECT_NEAR(n->rect.localScale.y, p.scaleY, 1e-3);
        EXPECT_NEAR(board->rect.anchoredPosition.y, p.boardY, 1e-3);
        EXPECT_NEAR(board->GetComponent<Image>()->color.a, p.alpha, 1e-3);
        EXPECT_EQ(n->Find("Star")->activeSelf(), p.star);
        ASSERT_NE(face->sprite, nullptr);
        EXPECT_EQ(face->sprite->path, p.sprite);
    }
    EXPECT_TRUE(anim->finished());
    EXPECT_GE(anim->normalizedTime(), 1);
}

TEST_F(AnimatorTest, ParametersPickTheState) {
    // This clip has no name of its own; the state is later found as Spin, the last part of its
    // path.
    Write("Animations/Spin.json",
          R"({"loop":true,"length":0.5,"tracks":[{"property":"rotation","keys":[[0,0],[0.5,180]]}],
        "events":[{"time":0.25,"name":"Half"}]})");
    Node* n = Build(R"({"name":"Dino","components":[{"type":"Animator",
        "clips":[{"name":"Idle","loop":true,"tracks":[{"property":"rotation","keys":[[0,0]]}]},
                 {"name":"Hop","length":0.2,"tracks":[{"property":"position","keys":[[0,0,0],[0.2,0,-50]]}]},
                 "Animations/Spin"],
        "parameters":{"happy":false,"mood":0},
        "transitions":[{"from":"Idle","to":"Hop","when":{"happy":true}},
                       {"from":"Hop","to":"Idle","atEnd":true,"when":{"happy":false}},
                       {"from":"*","to":"Spin","when":{"mood":2}}]}]})");
    ASSERT_NE(n, nullptr);
    auto* a = n->GetComponent<Animator>();
    int halves = 0;
    a->onEvent.AddListener([&](const std::string& e) { halves += e == "Half"; });
    world_.StepSeconds(0.5);
    EXPECT_TRUE(a->IsName("Idle"));
    a->SetBool("happy", true);
    world_.Step(1.f / 60);
    EXPECT_TRUE(a->IsName("Hop"));
    // Hop lasts 0.2 s, so after 0.5 s its atEnd condition is met and only the happy condition
    // still holds it back.
    world_.StepSeconds(0.5);
    EXPECT_TRUE(a->IsName("Hop")) << "Hop waits for happy to go";
    a->SetBool("happy", false);
    world_.Step(1.f / 60);
    EXPECT_TRUE(a->IsName("Idle")) << "Hop had played through, so it leaves at once";
    a->SetInteger("mood", 2);
    world_.Step(1.f / 60);
    EXPECT_TRUE(a->IsName("Spin"));
    // 1.1 s of a 0.5 s clip is 2.2 rounds. Half fires at 0.25 s and 0.75 s; the third would come
    // at 1.25 s, so the count is 2.
    world_.StepSeconds(1.1);  // two and a bit rounds of a looping clip
    EXPECT_EQ(halves, 2);
    EXPECT_NEAR(a->normalizedTime(), 2.2, 0.05);
    EXPECT_TRUE(a->IsName("Spin")) << "any-state transitions do not re-enter their own target";

    EXPECT_FALSE(a->Play("Fly"));
    // Starting halfway through the 0.2 s clip means 0.1 s, where y is half of -50. The pose is
    // checked without a Step, so Play must apply it at once.
    EXPECT_TRUE(a->Play("Hop", 0.5f));
    EXPECT_NEAR(n->rect.anchoredPosition.y, -25, 1e-3);
}

TEST_F(AnimatorTest, ShownAgainItStartsOverUnlessToldToKeepItsState) {
    Node* n = Build(R"({"name":"Popup","components":[{"type":"Animator","clips":[
        {"name":"Open","length":1,"tracks":[{"property":"scale","keys":[[0,0,0],[1,1,1]]}]}]}]})");
    auto* a = n->GetComponent<Animator>();
    world_.StepSeconds(2);
    EXPECT_NEAR(n->rect.localScale.x, 1, 1e-4);
    n->SetActive(false);
    n->SetActive(true);
    // Reactivation alone must rewind the clip and apply its first key: no frame runs between
    // SetActive and these checks.
    EXPECT_NEAR(a->normalizedTime(), 0, 1e-4);
    EXPECT_NEAR(n->rect.localScale.x, 0, 1e-4);
    a->keepStateOnDisable = true;
    // The restart left the scale at 0, so the clip has to play to its end again before a kept
    // state can show as 1.
    world_.StepSeconds(2);
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_NEAR(n->rect.localScale.x, 1, 1e-4);
}

// "colour" is not a property name that clips accept. The whole clip is dropped with one log line,
// and Good, now the first that loaded, becomes the starting state.
TEST_F(AnimatorTest, MalformedClipIsLeftOutAndTheRestWorks) {
    Node* n = Build(R"({"name":"X","components":[{"type":"Animator","clips":[
        {"name":"Bad","tracks":[{"property":"colour","keys":[[0,1]]}]},
        {"name":"Good","length":1,"tracks":[{"property":"rotation","keys":[[0,0],[1,90]]}]}]}]})");
    ASSERT_NE(n, nullptr);
    auto* a = n->GetComponent<Animator>();
    EXPECT_EQ(a->FindClip("Bad"), nullptr);
    EXPECT_TRUE(a->IsName("Good"));
    EXPECT_EQ(LoggedContaining("clip left out"), 1);
}

TEST_F(AnimatorTest, AudioSourcePlaysStopsAndEndsOnTheDevice) {
    // A 0.5 s mono WAV header with silence.
    std::string wav = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += char(v >> (8 * i) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        wav += char(v & 0xFF);
        wav += char(v >> 8);
    };
    // 11025 samples at 22050 Hz make the 0.5 s; at two bytes each the data is 22050 bytes, and the
    // RIFF size adds the 36 header bytes that follow the size field.
    uint32_t samples = 11025;
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    wav += std::string(samples * 2, '\0');
    Write("Sound/pop.wav", wav);

    Node* n =
        Build(R"({"name":"Sfx","components":[{"type":"AudioSource","clip":"Sound/pop","volume":0.5}]})");
    auto* src = n->GetComponent<AudioSource>();
    ASSERT_NE(src->clip, nullptr);
    EXPECT_NEAR(src->clipLength(), 0.5, 1e-3);
    auto& device = static_cast<SilentAudio&>(world_.audio());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Twice the clip's length passes while paused; if the clip ran on during the pause, UnPause
    // would find it ended.
    world_.StepSeconds(1);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying()) << "a paused clip keeps its place";
    world_.StepSeconds(1);
    EXPECT_FALSE(src->isPlaying()) << "the clip has ended";
    src->loop = true;
    src->Play();
    world_.StepSeconds(2);
    EXPECT_TRUE(src->isPlaying());
    n->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Two Play calls, two entries: UnPause resumes the first sound and does not count as a new
    // one.
    EXPECT_EQ(device.history(), (std::vector<std::string>{"Sound/pop", "Sound/pop"}));
    src->clip = nullptr;
    src->Play();  // nothing to play is not an error
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AnimatorTest, PlayerPrefsReadDefaultsAndWriteThrough) {
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("name", "Rex"), "Rex");
    EXPECT_TRUE(PlayerPrefs::SetInt("sound", 0));
    EXPECT_TRUE(PlayerPrefs::SetFloat("volume", 0.25f));
    EXPECT_TRUE(PlayerPrefs::SetString("name", "Trixie"));
    // A stored 0 must win over the default of 1; the default only stands in for a missing key, as
    // it does again after DeleteKey.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    // Reading through the world shows that the static facade writes to this world's own store.
    EXPECT_EQ(world_.prefs().GetString("name"), "Trixie");
    EXPECT_TRUE(PlayerPrefs::HasKey("sound"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("sound"));
    EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
    EXPECT_EQ(PlayerPrefs::GetInt("sound", 7), 7);
}
