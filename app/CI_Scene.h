#pragma once
// The intro: the studio mark for a moment, then the title. A tap skips the wait.
#include "platform/engine/Component.h"

class CI_Scene : public engine::Behaviour {
public:
    float splashSeconds = 1.5f;

    void Start() override;
    void LoadTitleScene();

private:
    engine::Routine Splash();
    bool leaving_ = false;
};
