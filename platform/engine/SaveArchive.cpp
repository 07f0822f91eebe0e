#include "platform/engine/SaveArchive.h"

#include <chrono>

namespace engine {

bool MemorySaveArchive::CommitSave(const std::string& key, const std::string& text) {
    // The same rule as the store on disk, so a world in memory backs up what it would.
    if (!backedUpThisRun_ || ++savesSinceBackup_ >= kSaveBackupEvery) PushSaveBackup(text);
    return prefs_->SetString(key, text);
}

bool MemorySaveArchive::PushSaveBackup(const std::string& text) {
    backedUpThisRun_ = true;
    savesSinceBackup_ = 0;
    if (backups_.empty() || backups_.front() != text) backups_.push_front(text);
    while (backups_.size() > static_cast<size_t>(kSaveBackupRing)) backups_.pop_back();
    return true;
}

bool MemorySaveArchive::QuarantineSave(const std::string& text, const std::string& reason) {
    for (const auto& q : quarantine_)
        if (q.text == text) return true;
    using namespace std::chrono;
    const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    quarantine_.insert(quarantine_.begin(), QuarantinedSave{FormatIsoUtc(now), reason, text});
    return true;
}

}  // namespace engine
