#pragma once
// The title screen: starts the game up, runs the platform links, shows the terms
// once, then blinks "touch to start" and hands over to the lobby on a touch.
#include "platform/engine/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class Terms;

class Title : public engine::Behaviour {
public:
    engine::Image* game_Title = nullptr;
    engine::Node* touchToStart = nullptr;
    engine::Text* startText = nullptr;
    Terms* term = nullptr;
    engine::Node* saveNotice = nullptr;   // what happened to an unreadable save
    engine::Node* dataProblem = nullptr;  // the game data cannot be used
    bool isNext = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnClickStart();
    void OpenTerms();
    void CompletedTerms();

    // Alpha of the start text `t` seconds into the blink; the blink shows it in steps
    // of an eighth of a second.
    static float BlinkAlpha(float t);

    // The preference that turns the daily reminder off (1 off; 0 or none: on), and the
    // reminder set or cancelled as it says (the options' switch calls it at once).
    static constexpr const char* kRemindersOffKey = "reminders_Off";
    static void ScheduleReminder(engine::World& w, bool canNotify);
    bool blinking() const { return IsRunning(blink_); }

private:
    engine::Routine StartupChain();
    engine::Routine Blink();
    void ShowSaveNotice();
    void ShowDataProblem();
    engine::RoutineHandle blink_;
    bool ready_ = false;  // Init let the title go on
};
