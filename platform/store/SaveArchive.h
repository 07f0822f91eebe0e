#pragma once
// The save archive as the store knows it: the world service's interface lives in the
// engine (platform/engine/SaveArchive.h) so a world holds one without knowing SQLite.
#include "platform/engine/SaveArchive.h"

namespace store {

using engine::ISaveArchive;
using engine::kSaveBackupRing;
using engine::QuarantinedSave;
using engine::StoreHealth;

}  // namespace store
