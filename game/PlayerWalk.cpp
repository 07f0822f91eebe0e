#include "game/PlayerWalk.h"

#include "app/QuestLink.h"
#include "lobby/QuestTutorial.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "profile/My.h"

namespace game::walk {

namespace {
bool InLobby(headless::HeadlessGame& game) { return game.world().sceneName() == "Lobby"; }

// The quest page in sight: a tap on its tab, then the glide.
void ShowQuestPage(headless::HeadlessGame& game) {
    if (Info::My::Singleton().lobby_Tab_Number == 2) return;
    game.Tap(kQuestTab);
    game.StepSeconds(1);
}
}  // namespace

bool PastStory(headless::HeadlessGame& game) {
    if (!InLobby(game)) return false;
    engine::World::SetCurrent(&game.world());
    if (lobby::TutorialSystem::Finished()) return true;
    ShowQuestPage(game);
    if (!game.Tap(kStorySkip).hit) return false;
    if (!game.Tap(kStory).hit) return false;
    game.StepFrames(1);  // the start comes back with the lobby's next frame
    return lobby::TutorialSystem::Finished();
}

bool ClaimQuestReward(headless::HeadlessGame& game) {
    if (!InLobby(game)) return false;
    engine::World::SetCurrent(&game.world());
    if (!lobby::TutorialSystem::Finished() || !QuestLink::Singleton().shown().bQuest_Clear) return false;
    ShowQuestPage(game);
    if (!game.Tap(kQuestReward).hit) return false;
    game.StepFrames(1);
    return true;
}

bool ReadyToStart(headless::HeadlessGame& game) {
    if (!PastStory(game)) return false;
    // A claimed reward can clear the next quest at once (one that counts what is held).
    for (int i = 0; i < 20 && ClaimQuestReward(game); ++i) {
    }
    engine::Node* start = game.Find("Canvas/start_Button");
    return start && start->activeInHierarchy();
}

}  // namespace game::walk
