/*
 * Finds a prefs store's archive side by run-time cast, else null.
 */
#include "platform/store/SaveArchive.h"

namespace store {

ISaveArchive* ArchiveOf(engine::IPrefsStore& prefs) { return dynamic_cast<ISaveArchive*>(&prefs); }

}  // namespace store
