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
#include "support/TestWorld.h"

class TableWorld : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "Data/Encrypt"); }
    // Writes raw bytes as the table file `name`.
    void PutFile(const std::string& name, const std::string& bytes) {
        tw_.Write("Data/Encrypt/" + name, bytes);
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

    zt::TestWorld tw_;
    const std::filesystem::path& dir_ = tw_.dir;
    engine::World* world_ = &tw_.world();
    std::vector<std::string>& log_ = tw_.logged;
};
