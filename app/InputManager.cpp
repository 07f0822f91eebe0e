#include "app/InputManager.h"

#include "app/UIManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"

InputManager& InputManager::Singleton() {
    auto& w = engine::World::Current();
    if (auto* im = w.slots.Find<InputManager>(); im && !im->node()->destroyed()) return *im;
    auto* made = w.persistentRoot().AddChild("InputManager")->AddComponent<InputManager>();
    w.slots.Bind(made);
    // The window's close button quits at once, unless progress is not on the disk: then
    // the quit question says so first (a second press while it is open quits).
    w.onCloseRequest = [](engine::World& world) {
        if (!world.archive().health().memoryOnly) return true;
        engine::World::SetCurrent(&world);
        if (auto* open = UIManager::Singleton().FindUI("End_Popup"); open && open->shown()) return true;
        UIManager::Singleton().Open("End_Popup");
        return false;
    };
    return *made;
}

void InputManager::AddEscapeAction(std::function<void()> act) { escapeStack.push_back(std::move(act)); }

void InputManager::RemoveEscapeAction() {
    if (!escapeStack.empty()) escapeStack.pop_back();
}

void InputManager::RemoveAllAction() { escapeStack.clear(); }

void InputManager::SetBaseEscapeAction(std::function<void()> act) {
    escapeStack.clear();
    escapeStack.push_back(std::move(act));
}

void InputManager::Quitting(engine::World& world) {
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(&world);
    if (auto* im = world.slots.Find<InputManager>(); im && im->quitAction) im->quitAction();
    world.Commit();
    engine::World::SetCurrent(previous ? previous : &world);
}

void InputManager::OnBackKey() {
    if (!escapeStack.empty()) {
        // Run without removing: the popup's Close pops it. Copied, since it may.
        auto act = escapeStack.back();
        if (act) act();
        return;
    }
    if (nothingOpenBackAction) nothingOpenBackAction();
}

void InputManager::Update() {
    auto& in = world()->input;
    // Every screen's texts follow the larger-text setting from the frame it changes.
    world()->textScale = settings::LargeText() ? settings::kLargeTextScale : 1.f;
    if (in.GetBackKeyDown()) OnBackKey();
    // F1 shows the keys from anywhere nothing else is up. Like the pause keys it waits
    // while a sign or a popup is showing: covering the shift's opening sign would cut
    // the routine that closes it.
    if (in.TakeKeyDown(engine::Key::F1) && UIManager::isZeroStack())
        UIManager::Singleton().Open("Controls_Popup");
    if (in.GetFocusLost()) {
        // Effects stop and music murmurs while the player is elsewhere; the setting
        // "MusicInBackground" = 1 keeps the music as it is.
        const bool keepMusic = world()->prefs().GetInt(kMusicInBackgroundKey).value_or(0) == 1;
        world()->audio().SetBackground(true, keepMusic);
        if (focusLostAction) focusLostAction();
    }
    if (in.GetFocusGained()) world()->audio().SetBackground(false, false);
}
