// The save archive is a world service: a world without a store on disk gets the
// in-memory twin, which writes the save through the world's preferences and keeps
// the ring and the kept-aside texts as the store on disk does.
#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace {

TEST(SaveArchive, WorldWithoutADiskStoreHasTheInMemoryTwin) {
    auto prefs = std::make_shared<engine::MemoryPrefsStore>();
    engine::WorldServices s;
    s.prefs = prefs;
    engine::World world(s);
    auto& archive = world.archive();
    EXPECT_FALSE(archive.health().memoryOnly);
    EXPECT_TRUE(archive.RetryWrites());

    // Saves are backed up as on disk: the first of the run, then one in eight.
    for (int i = 1; i <= 17; ++i) ASSERT_TRUE(archive.CommitSave("csi", "save-" + std::to_string(i)));
    EXPECT_EQ(archive.Backups(), (std::vector<std::string>{"save-17", "save-9", "save-1"}));
    for (int i = 1; i <= engine::kSaveBackupRing + 3; ++i) {
        ASSERT_TRUE(archive.CommitSave("csi", "save-" + std::to_string(i)));
        ASSERT_TRUE(archive.PushSaveBackup("save-" + std::to_string(i)));  // the newest is not repeated
    }
    EXPECT_EQ(prefs->GetString("csi"), "save-" + std::to_string(engine::kSaveBackupRing + 3));
    const auto ring = archive.Backups();
    ASSERT_EQ(ring.size(), static_cast<size_t>(engine::kSaveBackupRing));
    EXPECT_EQ(ring.front(), "save-" + std::to_string(engine::kSaveBackupRing + 3));
    EXPECT_EQ(ring.back(), "save-4");

    EXPECT_TRUE(archive.QuarantineSave("broken", "why"));
    EXPECT_TRUE(archive.QuarantineSave("broken", "again"));  // kept once
    ASSERT_EQ(archive.Quarantined().size(), 1u);
    EXPECT_EQ(archive.Quarantined()[0].reason, "why");
    EXPECT_EQ(archive.Quarantined()[0].utc.size(), 20u);
}

TEST(SaveArchive, TwoWorldsKeepTheirOwnArchives) {
    engine::World a(engine::WorldServices{}), b(engine::WorldServices{});
    a.archive().CommitSave("csi", "a's save");
    EXPECT_EQ(a.prefs().GetString("csi"), "a's save");
    EXPECT_EQ(b.prefs().GetString("csi"), std::nullopt);
    EXPECT_TRUE(b.archive().Backups().empty());
}

}  // namespace
