#include "app/UIBase.h"

#include "app/InputManager.h"
#include "app/UIManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

void UIBase::OnCreate() { ownObject = node(); }

bool UIBase::shown() const { return node() && node()->activeSelf(); }

void UIBase::Show(bool on) {
    if (!node()) return;
    node()->SetActive(on);
    // The newest popup draws above everything else of the scene.
    if (on) node()->SetAsLastSibling();
}

void UIBase::Open(const UIParameter&) {
    callback_Escape = nullptr;
    Show(true);
    InputManager::Singleton().AddEscapeAction([this] { OnClickClose(); });
}

void UIBase::Active(const UIParameter&) {}

void UIBase::Close() {
    Show(false);
    // Copied out first: the callback may open this popup again.
    if (auto cb = callback_Escape) cb();
    InputManager::Singleton().RemoveEscapeAction();
}

void UIBase::OnClickClose() {
    if (isLock) return;
    UIManager::Singleton().Close();
}

void UIBase::OnDestroy() {
    if (auto* w = engine::World::CurrentOrNull())
        if (auto* m = w->FindSingleton<UIManager>()) m->Forget(this);
}
