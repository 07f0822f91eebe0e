/*
 * Builds a complete game inside the test process and gives tests player-like access to it. The
 * constructor settles the data folder and log capture first, then fills one options struct,
 * creates the game from it and boots it if asked. Taps and text reads go by node path and turn a
 * miss into a test failure. The save can be read from memory or from the preference store, so a
 * test can compare the two. Live harnesses share a counter that decides when log lines go back to
 * stderr.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BuildConfig.h"
#include "app/ExternalLinks.h"
#include "game/PlayerWalk.h"
#include "game/RegisterGame.h"
#include "platform/engine/Log.h"
#include "platform/headless/Inspect.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"

namespace zt {

namespace fs = std::filesystem;

namespace {
// Harnesses may be alive side by side; the log goes back to stderr after the last one.
int g_liveHarnesses = 0;
}  // namespace

TempDir::TempDir(const std::string& prefix) {
    std::string base = fs::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, nul-terminated copy.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << base;
        path_ = base;
        return;
    }
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed removal there instead of throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

headless::GameOptions ProgramLikeOptions() {
    headless::GameOptions g;
    g.setup = [](engine::World& w) { game::RegisterGame(w); };
    g.resourceRoots = {build::kGeneratedResources, build::kSourceResources};
    return g;
}

GameHarness::GameHarness() : GameHarness(HarnessOptions{}) {}

GameHarness::GameHarness(HarnessOptions o) {
    if (o.dataDir.empty()) {
        temp_ = std::make_unique<TempDir>("zindorra-game");
        dataDir_ = temp_->path();
    } else {
        dataDir_ = o.dataDir;
    }
    // Lines are kept for the test to read, and not printed unless it fails.
    sink_ =
        engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    engine::Log::SetStderr(false);
    ++g_liveHarnesses;

    headless::GameOptions g = ProgramLikeOptions();
    g.dataDir = dataDir_;
    g.utc = o.utc;
    g.localOffset = o.localOffset;
    g.seed = o.seed;
    g.locale = o.locale;
    g.firstScene = o.firstScene;
    g.notifier = o.notifier;
    // Each root goes in at the front, so walking backwards keeps the caller's order: extras {A, B}
    // give A, B, generated, source.
    for (auto it = o.extraResourceRoots.rbegin(); it != o.extraResourceRoots.rend(); ++it)
        g.resourceRoots.insert(g.resourceRoots.begin(), *it);
    if (o.diskPrefs) {
        // One store object serves as both preferences and archive, so both work on the same
        // database.
        auto prefs = store::OpenPrefsStore(dataDir_);
        g.prefs = prefs;
        g.archive = prefs;
    }
    if (!o.moreGames) {
        if (!g.prefs) g.prefs = std::make_shared<engine::MemoryPrefsStore>();
        // Written only when the key has no value, so a choice already stored in a kept folder
        // stands.
        if (!g.prefs->GetInt("moreGames_Option")) g.prefs->SetInt("moreGames_Option", 1);
    }
    game_ = std::make_unique<headless::HeadlessGame>(std::move(g));
    // Set between construction and Boot, so the first scene already finds these addresses.
    if (o.links) world().Singleton<ExternalLinks>() = *o.links;
    if (o.boot) game_->Boot();
}

GameHarness::~GameHarness() {
    // The game goes first, while the sink and `log_` still exist, so lines logged during its
    // teardown are captured too.
    game_.reset();
    engine::Log::RemoveSink(sink_);
    if (--g_liveHarnesses == 0) engine::Log::SetStderr(true);
    if (::testing::Test::HasFailure()) {
        // The game's own account of what happened, for the failing test only.
        std::string tail;
        // At most the last 40 lines: with 100 logged, printing starts at index 60.
        size_t from = log_.size() > 40 ? log_.size() - 40 : 0;
        for (size_t i = from; i < log_.size(); ++i) tail += "  " + log_[i] + "\n";
        if (!tail.empty()) std::fprintf(stderr, "last game log lines:\n%s", tail.c_str());
    }
}

bool GameHarness::Tap(const std::string& path) {
    headless::TapResult r = game_->Tap(path);
    if (!r.hit) {
        ADD_FAILURE() << "cannot tap: " << r.Describe(path) << " (scene \"" << world().sceneName() << "\")";
        return false;
    }
    return true;
}

std::string GameHarness::Text(const std::string& path) {
    engine::Node* n = Find(path);
    if (!n) {
        ADD_FAILURE() << "no node at \"" << path << "\" (scene \"" << world().sceneName() << "\")";
        return "";
    }
    auto text = headless::ReadText(*n);
    if (!text) {
        ADD_FAILURE() << "\"" << path << "\" shows no text";
        return "";
    }
    return *text;
}

nlohmann::ordered_json GameHarness::SaveRecord() {
    // Singleton() is given no world, so with several harnesses alive this one's must be made
    // current first.
    engine::World::SetCurrent(&world());
    return Info::Chef_Save_Item::Singleton().ToJsonValue();
}

nlohmann::ordered_json GameHarness::StoredSaveRecord() {
    // A test that called game code between frames ends that "frame" here: its commit.
    if (!world().inFrame()) world().Commit();
    auto text = world().prefs().GetString("csi");
    if (!text) return nullptr;
    // Decoded into a local record, leaving the one in memory untouched for comparison.
    Info::Chef_Save_Item stored;
    if (!stored.FromStoredText(*text).parsed) return nullptr;
    return stored.ToJsonValue();
}

bool GameHarness::Logged(const std::string& part) const {
    for (auto& l : log_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A failed ASSERT returns from this function only; the caller runs on unless it checks for a fatal
// failure itself.
void WalkToLobby(GameHarness& h, Terms terms) {
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Title"; }, 5));
    h.StepFrames(2);
    engine::Node* board = h.Find("Canvas/term/board");
    // Under `Asked` the tap is tried even without a visible board, so missing terms fail the test;
    // `IfAsked` skips them.
    if (terms == Terms::Asked || (board && board->activeInHierarchy())) {
        ASSERT_TRUE(h.Tap("Canvas/term/board/checkAll"));
        h.StepSeconds(1);
    }
    ASSERT_TRUE(h.Tap("Canvas/start_Button"));
    ASSERT_TRUE(h.StepUntil([&] { return h.world().sceneName() == "Lobby"; }, 3));
    h.StepFrames(2);
}

void ReadyToStart(GameHarness& h) {
    ASSERT_TRUE(game::walk::ReadyToStart(h.game()))
        << "the lobby's start does not show (scene " << h.world().sceneName() << ")";
}

}  // namespace zt
