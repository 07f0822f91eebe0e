/*
 * Opens and closes popups by class name. uiStack holds groups of entries, _uiCachedList the made
 * objects; an entry refers to its popup by name alone, so the object is looked up through FindMade
 * when it is needed. Open hides or joins the top group, Close uncovers what lies beneath and may
 * run the lobby hooks, and UIBase::OnDestroy calls Forget so that no pointer to a destroyed popup
 * stays cached.
 */
#include "app/UIManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"

UIManager& UIManager::Singleton() { return engine::World::Current().Singleton<UIManager>(); }

bool UIManager::isZeroStack() { return Singleton().uiStack.empty(); }

UIBase* UIManager::FindMade(const std::string& type) {
    for (UIBase* ui : _uiCachedList)
        if (ui && ui->ClassName() == type) return ui;
    return nullptr;
}

UIBase* UIManager::FindUI(const std::string& type) { return FindMade(type); }

UIBase* UIManager::GetUI(const std::string& type) {
    if (UIBase* ui = FindMade(type)) return ui;
    auto tpl = engine::World::Current().resources.LoadTemplate("Prefabs/UI/" + type);
    if (!tpl) {
        engine::Log::Error("popup without a template: Prefabs/UI/" + type);
        return nullptr;
    }
    engine::Node* root = engine::Templates::Instantiate(tpl, &engine::World::Current().sceneRoot());
    if (!root) return nullptr;
    UIBase* ui = nullptr;
    for (auto& c : root->components())
        if (auto* b = dynamic_cast<UIBase*>(c.get()); b && b->ClassName() == type) ui = b;
    if (!ui) {
        engine::Log::Error("template Prefabs/UI/" + type + " has no " + type + " on its root");
        root->Destroy();
        return nullptr;
    }
    ui->OnCreate();
    // Cached only after OnCreate, so a lookup made from inside OnCreate does not find this popup
    // yet.
    _uiCachedList.push_back(ui);
    return ui;
}

UIBase* UIManager::Open(const std::string& type, const UIParameter& uiParameter) {
    UIBase* ui = GetUI(type);
    if (!ui) return nullptr;
    UIInfo info{type, nullptr, uiParameter};

    // A non-stack popup below goes for good; the group's entry and the group with it.
    auto dropNonStack = [this](std::vector<UIInfo>& group, size_t i) {
        UIBase* below = FindMade(group[i].UIType);
        if (below && below->isNonStack) {
            // The entry goes first, because below->Close() runs callback_Escape, which may look at
            // the stack. That is the popup's own Close, not the manager's, so nothing beneath is
            // shown again.
            group.erase(group.begin() + static_cast<long>(i));
            below->Close();
            return true;
        }
        return false;
    };

    // With [[A], [B]] and B non-stack, opening an overlapping C drops B and its emptied group and
    // gives [[A, C]]; from [[B]] alone it gives [[C]].
    if (ui->isOverlap && !uiStack.empty()) {
        auto& top = uiStack.back();
        if (!top.empty()) dropNonStack(top, top.size() - 1);
        if (uiStack.back().empty()) uiStack.pop_back();
        if (uiStack.empty()) uiStack.emplace_back();
        uiStack.back().push_back(info);
        ui->Show(true);
        ui->Open(uiParameter);
        return ui;
    }
    if (!uiStack.empty()) {
        auto& top = uiStack.back();
        // A drop moves the next entry to i, so i stays: [A, N, B] with N non-stack hides A, erases
        // N at 1, then hides B at 1.
        for (size_t i = 0; i < top.size();) {
            if (dropNonStack(top, i)) continue;
            if (UIBase* other = FindMade(top[i].UIType)) other->Show(false);
            ++i;
        }
        if (top.empty()) uiStack.pop_back();
    }
    uiStack.push_back({info});
    ui->Show(true);
    ui->Open(uiParameter);
    return ui;
}

// From [[A], [B, C]] the first call closes C and only shows B again; the second closes B, removes
// the empty group, shows A and hands it its stored parameters through Active, then runs the lobby
// hooks.
void UIManager::Close() {
    if (uiStack.empty()) return;
    auto& top = uiStack.back();
    if (!top.empty()) {
        std::string type = top.back().UIType;
        if (UIBase* ui = FindMade(type)) {
            top.pop_back();
            ui->Close();
        }
    }
    // Close() of the popup may have opened or closed others: look at the stack again.
    if (uiStack.empty()) return;
    if (!uiStack.back().empty()) {
        if (UIBase* ui = FindMade(uiStack.back().back().UIType)) ui->Show(true);
        return;
    }
    uiStack.pop_back();
    if (!uiStack.empty()) {
        // Copied: Active may open or close popups.
        auto group = uiStack.back();
        for (auto& entry : group) {
            if (UIBase* ui = FindMade(entry.UIType)) {
                ui->Show(true);
                ui->Active(entry.uiParameter);
            }
        }
        AfterReturn(static_cast<int>(group.size()));
    } else {
        AfterReturn(1);
    }
}

void UIManager::AfterReturn(int entries) {
    if (engine::World::Current().sceneName() != "Lobby") return;
    for (int i = 0; i < entries; ++i) {
        if (onReturnLobby) onReturnLobby();
        if (inActiveUITitle) inActiveUITitle();
    }
}

void UIManager::AllCloseUI() {
    // Each Close removes an entry; a popup that cannot be found leaves its entry, so
    // the loop also stops when a round changes nothing.
    while (!uiStack.empty()) {
        // The extra 1 per group makes removing an empty group count as progress: [[A, B]] is 3,
        // and after one Close [[A]] is 2.
        size_t before = 0;
        for (auto& g : uiStack) before += g.size() + 1;
        Close();
        size_t after = 0;
        for (auto& g : uiStack) after += g.size() + 1;
        if (after >= before) {
            uiStack.clear();
            break;
        }
    }
}

void UIManager::ReleaseAllUIResources() {
    // Moved out first, since destroying a popup leads to Forget, which erases from _uiCachedList
    // and would disturb a loop over it.
    auto made = std::move(_uiCachedList);
    _uiCachedList.clear();
    uiStack.clear();
    for (UIBase* ui : made)
        if (ui && ui->node()) ui->node()->Destroy();
}

void UIManager::Dispose() {
    auto& w = engine::World::Current();
    if (auto* m = w.FindSingleton<UIManager>()) {
        m->ReleaseAllUIResources();
        w.ResetSingleton<UIManager>();
    }
}

void UIManager::OpenMessageBox(MessagePopup::Type type, const std::string& showText,
                               std::function<void()> okAction, std::function<void()> cancelAction) {
    // The popup reads these by position, and any_cast needs the exact stored types:
    // MessagePopup::Type, std::string, then two std::function<void()>.
    Singleton().Open("End_Popup", UIParameter{type, showText, std::move(okAction), std::move(cancelAction)});
}

void UIManager::Forget(UIBase* ui) {
    // Must precede FindMade below, which would otherwise find the very popup that is going.
    std::erase(_uiCachedList, ui);
    std::string type = ui->ClassName();
    // Released popups go at the end of the frame; one of the same class made again in
    // that frame (a shift restarted from its results) keeps its open entries.
    if (FindMade(type)) return;
    for (auto& g : uiStack) std::erase_if(g, [&](const UIInfo& i) { return i.UIType == type; });
    std::erase_if(uiStack, [](const std::vector<UIInfo>& g) { return g.empty(); });
}
