#pragma once
// The base of every popup window. Popups are opened and closed only through the
// popup stack (UIManager); each open popup puts its close action on the back-key
// stack, so the back key closes the newest one unless it is locked.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class Node;
}

using UIParameter = std::vector<std::any>;

class UIBase : public engine::Behaviour {
public:
    bool isNonStack = false;  // closed for good when another popup opens above it
    bool isOverlap = false;   // opens on top of the current group without hiding it
    bool isLock = false;      // while set, OnClickClose does nothing
    engine::Node* ownObject = nullptr;
    std::function<void()> callback_Escape;  // run when the popup closes

    // The popup's class name: also the name of its template and of its root node.
    virtual std::string ClassName() const = 0;

    // Set-up when the popup object is made.
    virtual void OnCreate();
    virtual void Open(const UIParameter& uiParameter);
    virtual void Active(const UIParameter& uiParameter);
    virtual void Close();
    virtual void OnClickClose();

    // Gone from the scene: the popup stack forgets it, so it never points at a popup
    // that no longer exists.
    void OnDestroy() override;

    bool shown() const;
    void Show(bool on);
};

// Declares the class name of a popup class.
#define ZINDORRA_POPUP(Type)                         \
    static constexpr const char* kClassName = #Type; \
    std::string ClassName() const override { return kClassName; }
