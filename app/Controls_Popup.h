#pragma once
// The keys and pad buttons, opened with F1 from anywhere (and from the options). The
// menus' keys are listed as they are; each action of the shift has a row with its key:
// pressing the row's button waits for the next key or pad button and binds it, unless
// the menus need it or another action has it (then a message says so and nothing
// changes). Escape while waiting gives up. "Reset to defaults" puts every key back.
// The game stands still while it is open and goes on as it was when it closes.
#include <array>

#include "app/KeyBindings.h"
#include "app/UIBase.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class Controls_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Controls_Popup)

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void Update() override;
    void OnClickClose() override;

    // Waits for the key of an action (what its row's button does).
    void StartBinding(keys::Action a);
    // The key pressed while waiting: bound, or refused with the reason shown.
    void OnKey(engine::Key k);
    void OnClickReset();
    bool waiting() const { return waiting_ != keys::Action::Count; }
    void Refresh();

private:
    float timeScaleBefore_ = 1;
    keys::Action waiting_ = keys::Action::Count;
    bool unlockNextFrame_ = false;  // the Escape that gave up must not close the page too
    std::array<engine::Text*, keys::kActionCount> labels_{}, keyTexts_{};
    std::array<engine::Node*, keys::kActionCount> rows_{};
    engine::Text* message_ = nullptr;
};
