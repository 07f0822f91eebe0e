/*
 * Checks the engine's calls into behaviours by having them write to a shared string log, then
 * comparing that log with an expected order. One test spells out the expected calls for a single
 * node's whole life. The other edits a tree step by step and, after each frame, compares the log
 * with a fresh recursive walk of the same tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {
struct Recorder : Behaviour {
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    std::vector<std::string>* log;
    std::string tag;
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void Update() override { log->push_back(tag + ".Update"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};
}  // namespace

TEST(Lifecycle, OrderAndEndOfFrameDestruction) {
    World w({});
    // Declared after the world, so it is gone before the world is. A Recorder still alive at that
    // point would write to a dead vector, hence the node is destroyed inside the test.
    std::vector<std::string> log;
    auto* n = w.CreateNode("a");
    n->AddComponent<Recorder>(&log, "a");
    w.Step(1.f / 60);
    w.Step(1.f / 60);
    // Called between frames, so OnDisable and OnDestroy are expected in the log at once, with no
    // further Step.
    n->Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                             "a.OnDisable", "a.OnDestroy"}));
}

namespace {
// Logs nothing but updates, so one frame's log compares directly with a list of tags.
struct Tagged : Behaviour {
    Tagged(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    std::vector<std::string>* log;
    std::string tag;
    void Update() override { log->push_back(tag); }
};
// The tags in tree order, as the frame must update them.
void TreeOrder(const Node& n, std::vector<std::string>& out) {
    // Stopping here skips the whole subtree, which is why checking the node's own flag is enough.
    if (n.destroyed() || !n.activeSelf()) return;
    for (auto& c : n.components())
        if (auto* t = dynamic_cast<Tagged*>(c.get())) out.push_back(t->tag);
    for (auto& ch : n.children()) TreeOrder(*ch, out);
}
}  // namespace

// The frame's list of behaviours is kept per subtree between tree changes: whatever
// changes below a kept subtree (a component, a child, the order, a move) must reach
// the next frame in tree order.
TEST(Lifecycle, EveryTreeChangeReachesTheNextFramesUpdateOrder) {
    World w({});
    std::vector<std::string> log;
    int made = 0;
    auto tag = [&](Node* n) { n->AddComponent<Tagged>(&log, "t" + std::to_string(++made)); };
    Node* a = w.CreateNode("a");
    Node* b = w.CreateNode("b");
    tag(a);
    tag(b);
    Node* a1 = a->AddChild("a1");
    Node* a2 = a->AddChild("a2");
    Node* deep = a1->AddChild("x")->AddChild("y");
    tag(a1);
    tag(a2);
    tag(deep);
    tag(b->AddChild("b1"));
    // The changes build on each other, so their order matters. The first frame gives t1, t3, t5,
    // t4, t2, t6; tagging deep again puts t7 right after t5.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a component deep in a kept subtree", [&] { tag(deep); }},
        {"a child deep in a kept subtree", [&] { tag(deep->AddChild("z")); }},
        {"siblings swapped", [&] { a2->SetAsFirstSibling(); }},
        {"a subtree moved to another parent", [&] { a1->SetParent(b, 0); }},
        {"a node destroyed", [&] { deep->Destroy(); }},
        {"a subtree built apart, then joined",
         [&] {
             auto loose = std::make_unique<Node>("loose");
             tag(loose->AddChild("l1"));
             tag(loose.get());
             a->Adopt(std::move(loose), 0);
         }},
        {"a subtree taken out, changed and put back",
         [&] {
             // a1 is under b only because of the earlier move. The detached subtree is owned by
             // out until a adopts it.
             auto out = b->Detach(a1);
             tag(out->AddChild("back"));
             a->Adopt(std::move(out));
         }},
        {"a node changed, then moved under a kept parent in the same frame",
         [&] {
             tag(a2);
             a2->SetParent(b);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        log.clear();
        w.Step(1.f / 60);
        std::vector<std::string> want;
        TreeOrder(w.sceneRoot(), want);
        EXPECT_EQ(log, want) << what;
    }
}
