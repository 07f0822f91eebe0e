/*
 * Loads the stored step into memory, then moves it on one tap at a time, storing each step until
 * questStep becomes 1 and blocks further advances.
 */
#include "lobby/QuestTutorial.h"

#include "platform/engine/World.h"
#include "profile/My.h"

namespace lobby {

TutorialSystem& TutorialSystem::Singleton() { return engine::World::Current().slots.Own<TutorialSystem>(); }

void TutorialSystem::Initialize() {
    const int stored = Info::My::Singleton().turorial_Save_Level;
    nCurrent_Tuto_Level = stored <= 0 ? 1 : stored;
    tuto_Close = false;
}

int TutorialSystem::PictureOf(int step) {
    if (step >= 1 && step <= 4) return 1;
    if (step == 5) return 2;
    if (step >= 6 && step <= 8) return 3;
    return 4;
}

bool TutorialSystem::Advance() {
    auto& my = Info::My::Singleton();
    if (my.questStep == 1) return false;
    nCurrent_Tuto_Level += 1;
    my.Turorial_Save_Level(nCurrent_Tuto_Level);
    // Step 9 becomes 10 and ends the story; after Skip, 10 becomes 11, which passes this test too.
    if (nCurrent_Tuto_Level < endCount_Tutorial) return false;
    tuto_Close = true;
    my.QuestStep(1);
    return true;
}

bool TutorialSystem::Finished() { return Info::My::Singleton().questStep == 1; }

}  // namespace lobby
