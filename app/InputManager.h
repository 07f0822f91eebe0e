#pragma once
// The back key. Every open popup pushes its close action; the back key runs the
// newest action (which normally closes its popup and so pops itself), or, with no
// popup open, the default of the application mode: the exit question on the title
// and in the lobby, the pause menu during a shift.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

class InputManager : public engine::Behaviour {
public:
    // The manager of the current world: the node "InputManager" under the persistent root.
    static InputManager& Singleton();

    bool isInitialize = false;
    std::vector<std::function<void()>> escapeStack;

    void Initialize() { isInitialize = true; }
    void AddEscapeAction(std::function<void()> act);
    void RemoveEscapeAction();
    void RemoveAllAction();
    void SetBaseEscapeAction(std::function<void()> act);

    // What the back key does now (also what a frame with the key down runs).
    void OnBackKey();
    // What losing the window focus does; set by the scene code that cares (the shift
    // pauses itself). The app layer only routes the event and knows no scene.
    std::function<void()> focusLostAction;
    // What the back key does with nothing open: set by GameManager as it is made (it
    // follows the game's mode), so this manager knows no other.
    std::function<void()> nothingOpenBackAction;
    // What the back key does in a shift with nothing open; set by the shift's layer
    // (its pause menu).
    std::function<void()> inShiftBackAction;
    // What the game does when it is closed (the window's close, a stop signal, the end
    // of a driver session) before its last commit; set by the scene code that cares
    // (a running shift is settled as closed early, as "Close the shop" does).
    std::function<void()> quitAction;
    // Runs the quit action of `world`'s input manager, if any, and commits what it
    // and the last frame changed. The program calls it once, as it ends.
    static void Quitting(engine::World& world);
    // The setting (1 or 0) that keeps the music playing at its volume in the background.
    static constexpr const char* kMusicInBackgroundKey = "MusicInBackground";
    void Update() override;
};
