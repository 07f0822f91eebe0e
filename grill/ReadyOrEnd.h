#pragma once
// The shutters that open a shift ("open for business") and close it ("closed"). The
// popup is locked while its clip plays, so the back key cannot cut it short; when
// the clip has run its length the popup closes itself and runs the action it was
// given (the end of a shift hands over to the results screen this way).
#include <array>
#include <functional>
#include <string>

#include "app/UIBase.h"
#include "platform/engine/Resources.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class ReadyOrEnd : public UIBase {
public:
    ZINDORRA_POPUP(ReadyOrEnd)

    enum class PopupType { Start = 0, End = 1 };
    enum class StartOrEndAniState { SalesStart = 0, SalesEnd = 1, Max = 2 };

    PopupType type = PopupType::Start;
    std::function<void()> callback;
    // The Korean layout draws its own lettering; every other language uses the other one.
    engine::Animator *animator = nullptr, *animator_e = nullptr;
    engine::Node *ani_Kor = nullptr, *ani_Eng = nullptr;
    engine::Image *typeImage = nullptr, *typeImage_e = nullptr;
    std::array<engine::SpritePtr, 2> Images{}, Images_e{};
    engine::Node *smoke = nullptr, *meats = nullptr;
    // The words on the sign, in the player's language.
    engine::Text *label = nullptr, *label_e = nullptr;
    std::array<std::string, 2> aniNameArray{"SalesStart", "SalesEnd"};
    std::array<float, 2> aniClipLength{};

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    // Shown again after a popup above it closed: a sign whose clip was cut while it
    // was covered plays again and then lets go, so the shift never stays behind it.
    void Active(const UIParameter& uiParameter) override;
    bool playing() const { return IsRunning(routine_); }
    bool korean() const { return korean_; }

    // Reads a PopupType from an open parameter (the enum or its number); Start otherwise.
    static PopupType TypeOf(const std::any& v);

private:
    engine::Routine PlayClip();
    engine::RoutineHandle routine_;
    bool korean_ = false;
};
