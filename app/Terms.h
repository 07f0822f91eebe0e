#pragma once
// The terms panel shown once before the first start: two consent boxes, their texts
// (read in the game, TermsText_Popup), and "agree to all". When both boxes are ticked the panel finishes
// half a second later and runs `completed`.
#include <functional>

#include "platform/engine/Component.h"

namespace engine {
class Node;
}

class Terms : public engine::Behaviour {
public:
    engine::Node* checkImg1 = nullptr;
    engine::Node* checkImg2 = nullptr;
    std::function<void()> completed;

    static constexpr float kCompletionDelay = 0.5f;

    void Awake() override;
    void Update() override;
    void OnDisable() override { completing_ = false; }

    void OnClickCheck1();
    void OnClickCheck2();
    void OnClickTermsPage();
    void OnClickPrivacyPage();
    void OnClickCheckAll();
    bool completing() const { return completing_; }

private:
    void StartCompletion();
    engine::Routine Completion();
    bool completing_ = false;
};
