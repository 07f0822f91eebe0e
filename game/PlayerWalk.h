#pragma once
// The lobby's two waits that hold back the start, got past as a player does it, for
// everything that plays the game headless (the test harness, the bots, the bench
// tools): the story a new player reads on the quest page ("Skip", then a tap on its
// last words), and a cleared quest's reward ("Claim" in the quest box). Driver
// sessions tap the same paths (docs/driver.md).
#include "platform/headless/HeadlessGame.h"

namespace game::walk {

inline constexpr const char* kQuestTab = "Canvas/TabBar/tab_2";
inline constexpr const char* kStorySkip = "Canvas/PageView/content/page_2/QuestPage/tutoril_Skip_Button";
inline constexpr const char* kStory = "Canvas/PageView/content/page_2/QuestPage/tutorial_Box";
inline constexpr const char* kQuestReward =
    "Canvas/PageView/content/page_2/QuestPage/quest_Main_Box/reward_Button";

// In the lobby: true when the story has been read (now or before). False outside the
// lobby, or when a tap did not land (the story then still runs).
bool PastStory(headless::HeadlessGame& game);
// In the lobby after the story: claims the reward of a cleared quest when one waits.
// True when one was claimed.
bool ClaimQuestReward(headless::HeadlessGame& game);
// Both: what stands between the lobby and its start. True when the start is shown.
bool ReadyToStart(headless::HeadlessGame& game);

}  // namespace game::walk
