#pragma once
// The grill's sizzle: one looping voice for the whole rack, whose level follows how
// many plates are cooking. Four plates each playing the same loop would only stack
// it louder (and comb it into a flat hiss) until it buried the music; one voice that
// grows a little with every plate says "the grill is busy" and leaves room for the
// tune.
class SoundWrapper;

class SizzleBed {
public:
    // Share of the sizzle's volume for `cooking` plates: 0 for none, 0.6 for one, a
    // tenth more for every further plate, at most the whole volume.
    static float Level(int cooking);
    // How fast the level follows the plates, in shares a second: a plate's sizzle
    // swells in over about the length of the placing clip instead of jumping in.
    static constexpr float kFadeRate = 2.5f;

    // Once a frame with the number of plates cooking now and the frame's time.
    void Update(int cooking, float dt);
    // Silences the grill at once (end of the shift).
    void Stop();

    float level() const { return level_; }
    SoundWrapper* player() const { return player_; }

private:
    SoundWrapper* player_ = nullptr;
    float level_ = 0;
    float applied_ = -1;  // the volume last given to the player
};
