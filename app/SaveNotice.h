#pragma once
// A thin strip under the top bar, over every scene and popup, that tells the player
// when their progress did not reach the disk (a full disk, a folder that stopped
// taking writes) and, once it does again, that it is saved. It never takes a tap and
// never pauses anything: the game plays on with everything kept in memory, and the
// store writes it all with the next write the disk takes.
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SaveNotice : public engine::Behaviour {
public:
    enum class State { Hidden, NotSaved, SavedAgain };

    // How long the "saved again" line stays, and how often the store is asked to try
    // the disk again while nothing else writes (seconds of real time).
    static constexpr float kSavedAgainSeconds = 4.f;
    static constexpr float kRetrySeconds = 5.f;

    // The notice of the current world, on the node "SaveNotice" kept across scenes.
    static SaveNotice& Singleton();

    engine::Text* text = nullptr;
    engine::Image* backGround = nullptr;

    void Awake() override;
    void Update() override;
    State state() const { return state_; }
    bool shown() const;

private:
    void Show(const std::string& line);
    void Hide();
    // The title's own notice already says the folder takes no writes.
    bool TitleSaysSo();
    void TryDiskAgain();

    State state_ = State::Hidden;
    float timer_ = 0;
};
