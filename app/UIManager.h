#pragma once
// The popup stack. Each popup is made from its template ("Prefabs/UI/<class>") the
// first time it is asked for and kept for reuse until ReleaseAllUIResources; the
// stack remembers which popups are open and in which groups (a group is what shows
// at once: normally one popup, more when overlapping popups open on top).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "app/UIBase.h"

namespace MessagePopup {
enum class Type { NONE = 0, OK = 1, OK_CANCLE = 2 };
}

class UIManager {
public:
    struct UIInfo {
        std::string UIType;
        engine::Node* UIObject = nullptr;  // not set
        UIParameter uiParameter;
    };

    // The stack of the current world, made on first access.
    static UIManager& Singleton();

    static bool isZeroStack();
    UIBase* FindUI(const std::string& type);
    template <class T>
    T* FindUI() {
        return dynamic_cast<T*>(FindUI(T::kClassName));
    }
    // The made popup, making it from its template first if needed; none when the class
    // has no template.
    UIBase* GetUI(const std::string& type);
    UIBase* Open(const std::string& type, const UIParameter& uiParameter = {});
    template <class T>
    T* Open(const UIParameter& uiParameter = {}) {
        return dynamic_cast<T*>(Open(T::kClassName, uiParameter));
    }
    void Close();
    void AllCloseUI();
    void ReleaseAllUIResources();
    static void Dispose();
    static void OpenMessageBox(MessagePopup::Type type, const std::string& showText,
                               std::function<void()> okAction, std::function<void()> cancelAction);

    std::vector<std::vector<UIInfo>> uiStack;
    std::vector<UIBase*> _uiCachedList;

    // The lobby's refresh after a popup closed over it (set by the lobby scene).
    std::function<void()> onReturnLobby;
    // The top bar's hook run with it (set by the top bar).
    std::function<void()> inActiveUITitle;

    // Internal: a popup node is gone.
    void Forget(UIBase* ui);

private:
    UIBase* FindMade(const std::string& type);
    void AfterReturn(int entries);
};
