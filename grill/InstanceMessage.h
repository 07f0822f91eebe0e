#pragma once
// A short note that fades in over whatever is on screen, stays a second and goes by
// itself. It never hides the popup below it, and any other popup opened above
// closes it for good.
#include "app/UIBase.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class InstanceMessage : public UIBase {
public:
    ZINDORRA_POPUP(InstanceMessage)

    static constexpr float kFadeIn = 0.5f;
    static constexpr float kHold = 1.f;

    engine::Text* contentText = nullptr;
    engine::Image* backGround = nullptr;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    bool fading() const { return IsRunning(routine_); }

private:
    engine::Routine Fade();
    engine::RoutineHandle routine_;
};
