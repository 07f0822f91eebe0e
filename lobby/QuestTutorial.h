#pragma once
// The story a new player reads on the quest page before the first quest: ten steps,
// one tap each, resumed at the stored step when the lobby opens again. Reaching the
// last step ends it for good (the profile's questStep becomes 1).
namespace lobby {

class TutorialSystem {
public:
    static TutorialSystem& Singleton();

    static constexpr int endCount_Tutorial = 10;
    int nCurrent_Tuto_Level = 1;
    bool tuto_Close = false;

    // The step the profile stored (0 or less reads as the first).
    void Initialize();
    // Which of the four pictures a step shows: the grill for the first steps, the
    // trays and guests, the hearts and the clock, then the quests.
    static int PictureOf(int step);
    // One step on, stored; true when that ended the story.
    bool Advance();
    // Jumps to the last step in memory: the next tap ends the story.
    void Skip() { nCurrent_Tuto_Level = endCount_Tutorial; }
    // The story has been read (or skipped) on this profile.
    static bool Finished();
};

}  // namespace lobby
