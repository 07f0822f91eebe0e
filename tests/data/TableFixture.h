#pragma once
// A fresh world whose only resource folder is a scratch directory, so a test can
// drop table files in and read them through the game's own loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/PackedTable.h"
#include "data/Security.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

class TableWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zindorra-data-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Data/Encrypt");
        world_ = std::make_unique<engine::World>(engine::WorldServices{});
        engine::World::SetCurrent(world_.get());
        world_->resources.AddRoot(dir_.string(), true);
        engine::Log::SetStderr(false);
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view l) { log_.emplace_back(l); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderr(true);
        world_.reset();
        engine::World::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // Writes raw bytes as the table file `name`.
    void PutFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / "Data/Encrypt" / name, std::ios::binary) << bytes;
    }
    // Writes `csv` as a proper table file.
    void PutTable(const std::string& name, const std::string& csv) {
        PutFile(name, Data::Security::MakeTableFile(csv));
    }
    // Writes the bundle with each table's content (packed records or plain text)
    // sealed on its line.
    void PutBundle(const std::vector<std::pair<std::string, std::string>>& contentByName) {
        std::vector<std::pair<std::string, std::string>> sealed;
        for (const auto& [name, content] : contentByName)
            sealed.emplace_back(name, Data::Security::MakeTableFile(content));
        PutFile(std::string(Data::kBundleFile), Data::JoinBundle(sealed));
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::vector<std::string> log_;
    int sink_ = 0;
};
