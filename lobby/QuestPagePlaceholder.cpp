/*
 * Writes the player's current quest number into the badge and the level line, read afresh from the
 * profile on each Refresh.
 */
#include "lobby/QuestPagePlaceholder.h"

#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

void QuestPagePlaceholder::Refresh() {
    const int level = Info::My::Singleton().Quest_Current_Level();
    view::SetText(view::TextOf(board(), "badge/number"), std::to_string(level));
    view::SetText(view::TextOf(board(), "level"), Localization::getStringFormat("lobby_Quest_Level", level));
}
