// Frames: who wakes when, destruction in the middle of a frame, routines and timers.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Templates.h"

using namespace engine;

namespace {
// Counts the nodes of its tree in Awake; a behaviour that looks up its view nodes
// there must already find all of them.
struct TreeCounter : Behaviour {
    int seenInAwake = -1;
    std::string foundLabel;
    std::string labelPath = "missing";
    int fieldsReadBeforeAwake = 0;
    void ReadTemplate(const nlohmann::json& j) {
        labelPath = j.value("label", labelPath);
        fieldsReadBeforeAwake = seenInAwake == -1 ? 1 : -1;
    }
    static int Count(const Node& n) {
        int c = 1;
        for (auto& ch : n.children()) c += Count(*ch);
        return c;
    }
    void Awake() override {
        const Node* top = node();
        while (top->parent() && top->parent()->parent()) top = top->parent();
        seenInAwake = Count(*top);
        if (Node* l = node()->Find(labelPath)) foundLabel = l->name();
    }
};
ZINDORRA_COMPONENT(TreeCounter);

struct Ticker : Behaviour {
    std::function<void(Ticker&)> onUpdate;
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Update() override {
        if (log) log->push_back(tag);
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        if (log) log->push_back(tag + ".OnDestroy");
    }
};
}  // namespace

class FrameTest : public enginetest::EngineFixture {};

TEST_F(FrameTest, AwakeSeesTheWholeTemplateTree) {
    Write("Prefabs/UI/Board.json", R"({"components":[{"type":"TreeCounter","label":"Panel/Label"}],
        "children":[{"name":"Panel","children":[{"name":"Label"},{"name":"Icon"}]},{"name":"Close"}]})");
    Node* board = Templates::Instantiate("Prefabs/UI/Board", &world_.sceneRoot());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->name(), "Board");
    auto* c = board->GetComponent<TreeCounter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seenInAwake, 5);
    EXPECT_EQ(c->foundLabel, "Label");
    EXPECT_EQ(c->fieldsReadBeforeAwake, 1);
}

TEST_F(FrameTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;
    Node* a = world_.CreateNode("a");
    Node* b = world_.CreateNode("b");
    Node* c = world_.CreateNode("c");
    auto* ta = a->AddComponent<Ticker>();
    for (auto [n, tag] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}}) {
        auto* t = n == a ? ta : n->AddComponent<Ticker>();
        t->log = &log;
        t->tag = tag;
    }
    // a destroys itself and c, which comes later in the same frame.
    ta->onUpdate = [&](Ticker& self) {
        self.node()->Destroy();
        c->Destroy();
    };
    world_.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(world_.Find("a"), nullptr);
    EXPECT_EQ(world_.Find("c"), nullptr);
    ASSERT_NE(world_.Find("b"), nullptr);
    log.clear();
    world_.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    world_.Find("b")->GetComponent<Ticker>()->log = nullptr;  // the log goes before the world does
}

namespace {
Routine CountSeconds(int* ticks) {
    for (;;) {
        co_await WaitSeconds{1.f};
        ++*ticks;
    }
}
Routine CountRealSeconds(int* ticks) {
    for (;;) {
        co_await WaitSecondsRealtime{1.f};
        ++*ticks;
    }
}
}  // namespace

TEST_F(FrameTest, RoutinesStandStillAtTimeScaleZeroAndStopWithTheirOwner) {
    Node* n = world_.CreateNode("owner");
    auto* b = n->AddComponent<Ticker>();
    int game = 0, real = 0;
    b->StartRoutine(CountSeconds(&game));
    b->StartRoutine(CountRealSeconds(&real));
    world_.StepSeconds(2.05);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 2);

    world_.time.timeScale = 0;
    world_.StepSeconds(3.0);
    EXPECT_EQ(game, 2) << "scaled waits must not run while paused";
    EXPECT_EQ(real, 5);
    world_.time.timeScale = 1;

    n->SetActive(false);  // deactivation stops the owner's routines for good
    n->SetActive(true);
    world_.StepSeconds(2.0);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 5);

    int after = 0;
    b->StartRoutine(CountSeconds(&after));
    n->Destroy();
    world_.StepSeconds(2.0);
    EXPECT_EQ(after, 0);
}

TEST_F(FrameTest, RepeatingTimerRunsOnGameTime) {
    Node* n = world_.CreateNode("timer");
    auto* b = n->AddComponent<Ticker>();
    int calls = 0;
    b->InvokeRepeating([&] { ++calls; }, 0.5f, 1.f);
    world_.StepSeconds(0.55);
    EXPECT_EQ(calls, 1);
    world_.StepSeconds(2.0);
    EXPECT_EQ(calls, 3);
    world_.time.timeScale = 0;
    world_.StepSeconds(5.0);
    EXPECT_EQ(calls, 3);
    world_.time.timeScale = 1;
    n->Destroy();
    world_.StepSeconds(3.0);
    EXPECT_EQ(calls, 3) << "a destroyed owner's timer must not call back";
}

namespace {
Routine PollEachFrame() {
    for (;;) co_await WaitFrame{};
}
Routine WaitGameSeconds(float s) { co_await WaitSeconds{s}; }
Routine WaitRealSeconds(float s) { co_await WaitSecondsRealtime{s}; }
}  // namespace

// A window sleeps while nothing moves; the world tells it when the next thing is
// due. Sleeping past a due timer makes it late, and waking for one that cannot
// come (a paused clock) costs for nothing.
TEST_F(FrameTest, TellsWhenTheNextTimerOrTimedRoutineIsDue) {
    const double never = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Behaviour&)> start;
        float timeScale;
        double due;
        bool eachFrame;
    };
    const std::vector<Case> cases = {
        {"nothing waits", [](Behaviour&) {}, 1, never, false},
        {"a timer", [](Behaviour& b) { b.Invoke([] {}, 0.25f); }, 1, 0.25, false},
        {"a timer at half speed", [](Behaviour& b) { b.Invoke([] {}, 0.1f); }, 0.5f, 0.2, false},
        {"a far timer: no longer than one frame may count", [](Behaviour& b) { b.Invoke([] {}, 30.f); }, 1,
         1.0 / 3, false},
        {"a timer on a paused clock", [](Behaviour& b) { b.Invoke([] {}, 0.25f); }, 0, never, false},
        {"game seconds", [](Behaviour& b) { b.StartRoutine(WaitGameSeconds(0.2f)); }, 1, 0.2, false},
        {"game seconds on a paused clock", [](Behaviour& b) { b.StartRoutine(WaitGameSeconds(0.2f)); }, 0,
         never, false},
        {"real seconds on a paused clock", [](Behaviour& b) { b.StartRoutine(WaitRealSeconds(5)); }, 0, 5,
         false},
        {"the soonest of several",
         [](Behaviour& b) {
             b.Invoke([] {}, 0.3f);
             b.StartRoutine(WaitRealSeconds(0.05f));
         },
         1, 0.05, false},
        {"a routine that polls", [](Behaviour& b) { b.StartRoutine(PollEachFrame()); }, 1, never, true},
    };
    for (const auto& c : cases) {
        Node* n = world_.CreateNode("waiter");
        auto* b = n->AddComponent<Ticker>();
        world_.time.timeScale = c.timeScale;
        c.start(*b);
        if (c.due == never)
            EXPECT_EQ(world_.SecondsUntilDue(), never) << c.what;
        else
            EXPECT_NEAR(world_.SecondsUntilDue(), c.due, 1e-6) << c.what;
        EXPECT_EQ(world_.WaitsEachFrame(), c.eachFrame) << c.what;
        n->Destroy();
        world_.time.timeScale = 1;
        world_.StepFrames(1);  // the owner goes, and its waits with it
        EXPECT_EQ(world_.SecondsUntilDue(), never) << c.what;
        EXPECT_FALSE(world_.WaitsEachFrame()) << c.what;
    }
    // Counting down as frames pass.
    auto* b = world_.CreateNode("timer")->AddComponent<Ticker>();
    b->Invoke([] {}, 0.25f);
    world_.StepSeconds(0.1);
    EXPECT_NEAR(world_.SecondsUntilDue(), 0.15, 1e-3);
}

TEST_F(FrameTest, ScenesComeFromTheirTemplates) {
    Write("Scenes/Title.json", R"({"children":[{"name":"start_Button"}]})");
    world_.LoadSceneNow("Title");
    EXPECT_NE(world_.Find("Title/start_Button"), nullptr);
    world_.LoadSceneNow("Nowhere");
    EXPECT_EQ(world_.Find("Title"), nullptr);
    EXPECT_EQ(world_.sceneRoot().childCount(), 0);
    EXPECT_EQ(LoggedContaining("Scenes/Nowhere"), 1);
}

TEST_F(FrameTest, LoadingASceneFromAnUpdateWaitsForTheFrameToEnd) {
    Write("Scenes/Lobby.json", R"({"children":[{"name":"Pages"}]})");
    std::vector<std::string> log;
    Node* a = world_.CreateNode("a");
    Node* b = world_.CreateNode("b");
    auto* ta = a->AddComponent<Ticker>();
    auto* tb = b->AddComponent<Ticker>();
    ta->log = tb->log = &log;
    ta->tag = "a";
    tb->tag = "b";
    ta->onUpdate = [&](Ticker&) { world_.LoadSceneNow("Lobby"); };
    world_.Step(1.f / 60);
    // b still had its update in the old scene, then both went with it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_EQ(world_.sceneName(), "Lobby");
    EXPECT_NE(world_.Find("Lobby/Pages"), nullptr);
}

TEST_F(FrameTest, ANodeCannotBeMovedIntoItsOwnSubtree) {
    Node* a = world_.CreateNode("a");
    Node* b = a->AddChild("b");
    Node* c = b->AddChild("c");
    a->SetParent(c);
    c->SetParent(a, 0);  // a legal move still works
    EXPECT_EQ(a->parent(), &world_.sceneRoot());
    EXPECT_EQ(world_.Find("a/c"), c);
    EXPECT_EQ(LoggedContaining("inside it"), 1);
}

TEST_F(FrameTest, ChangesMadeDuringAnUpdateReachTheFrameAsTheTreeStoodAtItsStart) {
    // Order a, b, c, d. In the first frame b is hidden (after it has run once);
    // in the second, a shows b, hides d, moves c to the front and adds e.
    std::vector<std::string> log;
    std::vector<Ticker*> all;
    auto add = [&](const std::string& tag) {
        Node* n = world_.CreateNode(tag);
        auto* t = n->AddComponent<Ticker>();
        t->log = &log;
        t->tag = tag;
        all.push_back(t);
        return t;
    };
    Ticker* a = add("a");
    Ticker* b = add("b");
    Ticker* c = add("c");
    Ticker* d = add("d");
    world_.Step(1.f / 60);
    b->node()->SetActive(false);
    world_.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "a", "c", "d"}));
    log.clear();
    bool once = true;
    a->onUpdate = [&](Ticker&) {
        if (!std::exchange(once, false)) return;
        b->node()->SetActive(true);
        d->node()->SetActive(false);
        c->node()->SetSiblingIndex(0);
        add("e");
    };
    world_.Step(1.f / 60);
    // b runs again in this frame, d does not, c keeps its place until the frame is
    // over, and e waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    world_.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b", "e"}));
    for (Ticker* t : all) t->log = nullptr;  // the log goes before the world does
}
