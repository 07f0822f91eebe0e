/*
 * Steps a World twice with one component that logs its callbacks, then destroys the node and
 * compares the whole log, so both the order and the number of calls are pinned.
 */
#include <gtest/gtest.h>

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
    std::vector<std::string> log;
    auto* n = w.CreateNode("a");
    n->AddComponent<Recorder>(&log, "a");
    w.Step(1.f / 60);
    w.Step(1.f / 60);
    // Destroy is called between frames here, so OnDisable and OnDestroy are expected in the log
    // without a further Step.
    n->Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                             "a.OnDisable", "a.OnDestroy"}));
}
