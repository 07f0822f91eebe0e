// The `zindorra` program from the outside: its flags, a driver session over pipes,
// the picture of a headless run, and the one-copy rule of a data folder.
#include "app/Program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/ExternalLinks.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Checks the program at two levels. The flag tests call ParseArguments and ResolvePaths directly
// with tables of inputs; the others launch the built binary and judge it by exit code, output,
// error text and the files it leaves. Runs whose input is known up front use a helper that returns
// the finished result, while tests that must talk to or signal a live process hold a ChildProcess
// and go through start, exchange and wait. Data folders are placed in a temporary directory made
// per test, so saves do not leak between tests, but runs within one test build on what earlier
// ones left.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Fills in the environment and leaves the other options at their defaults; a caller can still add
// to the result, as the long script test does with stdinText.
zt::ProcessOptions WithEnv(std::map<std::string, std::string> env) {
    zt::ProcessOptions o;
    o.env = std::move(env);
    return o;
}

// Good rows compare all six options listed in the struct, so a flag that disturbs an unrelated one
// fails too. Bad rows look for a fragment of the error, which leaves the wording around it free to
// change.
TEST(ProgramFlags, ParseAcceptsGoodFlagsAndExplainsBadOnes) {
    struct Good {
        std::vector<std::string> args;
        bool headless, driver;
        long long frames;
        std::string screenshot, dataDir;
        // Rows that leave this out expect 0, the parsed value when no --sim-step is given.
        float simStep = 0;
    };
    // The driver rows expect headless to be true although --headless is not among their arguments.
    // Values are taken both as the next argument and after an equals sign.
    const Good good[] = {
        {{}, false, false, 0, "", ""},
        {{"--headless", "--frames", "120", "--screenshot", "t.png"}, true, false, 120, "t.png", ""},
        {{"--headless", "--screenshot=t.png"}, true, false, 1, "t.png", ""},  // a picture needs one frame at
                                                                              // least
        {{"--driver", "--data-dir=/tmp/z"}, true, true, 0, "", "/tmp/z"},
        {{"--headless", "--sim-step", "0.25", "--frames", "40"}, true, false, 40, "", "", 0.25f},
        {{"--driver", "--sim-step=0.3333"}, true, true, 0, "", "", 0.3333f},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = app::ParseArguments(c.args);
        // An assertion rather than an expectation: the options of a failed parse are not worth
        // comparing.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.options.headless, c.headless);
        EXPECT_EQ(r.options.driver, c.driver);
        EXPECT_EQ(r.options.frames, c.frames);
        EXPECT_EQ(r.options.screenshot, c.screenshot);
        EXPECT_EQ(r.options.dataDir, c.dataDir);
        // 0.3333 has no exact float form, so the comparison allows a difference of a few units in
        // the last place.
        EXPECT_FLOAT_EQ(r.options.simStep, c.simStep);
    }
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // A number must be used up to its end, so 12x and 1/60 are refused although they begin with
    // digits. The twenty-digit count does not fit in 64 bits and gets the same range message as 0.
    // A following flag is not swallowed as a value: --data-dir --headless counts as a missing
    // value.
    const Bad bad[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"-x"}, "unknown option -x"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames ten"},
        {{"--frames", "0"}, "from 1 to"},
        {{"--frames", "12x"}, "--frames 12x"},
        {{"--frames", "99999999999999999999"}, "from 1 to"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--headless=yes"}, "takes no value"},
        {{"--resources", "/no/such/folder"}, "no such folder"},
        {{"--driver", "--frames", "5"}, "\"step\""},
        {{"--sim-step", "0.25"}, "without a window"},
        {{"--headless", "--sim-step", "0"}, "more than 0"},
        {{"--headless", "--sim-step", "-0.25"}, "more than 0"},
        {{"--headless", "--sim-step", "0.5"}, "at most 0.333"},  // the engine would cut such a frame short
        {{"--headless", "--sim-step", "nan"}, "--sim-step nan"},
        {{"--headless", "--sim-step", "1/60"}, "--sim-step 1/60"},
        {{"--headless", "--sim-step"}, "--sim-step needs a value"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        auto r = app::ParseArguments(c.args);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(Contains(r.error, c.error)) << r.error;
    }
}

TEST(ProgramFlags, FoldersFollowTheDesktopRules) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string flag, data, log, config;
    };
    const Case cases[] = {
        {{{"HOME", "/home/a"}},
         "",
         "/home/a/.local/share/zindorra",
         "/home/a/.local/state/zindorra/zindorra.log",
         "/home/a/.config/zindorra"},
        {{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CONFIG_HOME", "/c"}},
         "",
         "/d/zindorra",
         "/s/zindorra/zindorra.log",
         "/c/zindorra"},
        // A relative XDG folder is not valid and is ignored.
        {{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", "rel"}},
         "",
         "/home/a/.local/share/zindorra",
         "/home/a/.local/state/zindorra/zindorra.log",
         "/home/a/.config/zindorra"},
        // A folder given on the command line holds the window's settings and the log too.
        {{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_STATE_HOME", "/s"}},
         "/mine",
         "/mine",
         "/mine/zindorra.log",
         "/mine"},
    };
    for (const auto& c : cases) {
        auto p = app::ResolvePaths(c.flag, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(p.dataDir, c.data);
        EXPECT_EQ(p.logFile, c.log);
        EXPECT_EQ(p.configDir, c.config);
    }
}

TEST(Program, HelpVersionAndWrongFlags) {
    // The help text names the folders as resolved for this environment, so the variable set here
    // has to show up in it with the program's folder name appended.
    auto help = zt::RunGame({"--help"}, WithEnv({{"XDG_DATA_HOME", "/srv/zd"}}));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Contains(help.out, "Usage: zindorra"));
    EXPECT_TRUE(Contains(help.out, "Data folder: /srv/zd/zindorra")) << help.out;
    EXPECT_TRUE(Contains(help.out, "zindorra.log"));

    auto version = zt::RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(Contains(version.out, "zindorra 0.")) << version.out;

    // Exit code 2 stands for a wrong command line, as opposed to the 1 that later tests expect
    // from a start or a picture that fails. Standard output has to stay empty, so a script that
    // reads it does not take the usage text for a result.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--fly"}, {"--headless", "--frames", "-3"}}) {
        auto r = zt::RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, "zindorra: ")) << r.err;
        EXPECT_TRUE(Contains(r.err, "Usage: zindorra")) << "the usage follows the message";
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Program, WithoutADisplayItSaysHowToRunHeadless) {
    zt::ProcessOptions o;
    // Both variables have to go, since either one inherited from a desktop session could offer the
    // program a display.
    o.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    auto r = zt::RunGame({}, o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "no display")) << r.err;
    EXPECT_TRUE(Contains(r.err, "--headless"));
}

TEST(Program, HeadlessFramesWriteAPictureAndALog) {
    zt::TempDir dir;
    auto r = zt::RunGame(
        {"--headless", "--frames", "5", "--screenshot", dir.File("shot.png"), "--data-dir", dir.File("data")},
        WithEnv({{"XDG_STATE_HOME", dir.File("state")}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream png(dir.File("shot.png"), std::ios::binary);
    std::string magic(8, '\0');
    png.read(magic.data(), 8);
    EXPECT_EQ(magic, std::string("\x89PNG\r\n\x1a\n", 8)) << "a PNG file";
    std::ifstream log(dir.File("data/zindorra.log"));
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_TRUE(Contains(text, "data folder " + dir.File("data"))) << text;

    // A log grown past its limit moves aside whole and a fresh one starts.
    {
        std::ofstream big(dir.File("data/zindorra.log"), std::ios::app);
        big << std::string(3u << 20, 'x') << '\n';
    }
    ASSERT_EQ(zt::RunGame({"--headless", "--frames", "1", "--data-dir", dir.File("data")},
                          WithEnv({{"XDG_STATE_HOME", dir.File("state")}}))
                  .exitCode,
              0);
    EXPECT_GT(fs::file_size(dir.File("data/zindorra.log.old")), 3u << 20);
    EXPECT_LT(fs::file_size(dir.File("data/zindorra.log")), 1u << 20);

    // A picture that cannot be written is an error, not a silent success.
    auto bad = zt::RunGame(
        {"--headless", "--screenshot", dir.File("no/such/folder/x.png"), "--data-dir", dir.File("data")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(Contains(bad.err, "could not write the picture")) << bad.err;

    // Nor is a disk that fills up under it: no empty or half picture is left behind.
    // (The child inherits the file size limit, and SIGXFSZ ignored, from the test.)
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16 * 1024;  // far less than the picture; pipes are not limited
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto full =
        zt::RunGame({"--headless", "--screenshot", dir.File("full.png"), "--data-dir", dir.File("data")},
                    WithEnv({{"XDG_STATE_HOME", dir.File("state")}}));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_TRUE(Contains(full.err, "could not write the picture")) << full.err;
    EXPECT_FALSE(fs::exists(dir.File("full.png")));
    EXPECT_FALSE(fs::exists(dir.File("full.png.part")));
}

TEST(Program, DriverSessionOverPipes) {
    zt::TempDir dir;
    zt::ChildProcess child;
    std::string error;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
        << error;
    auto ask = [&](const std::string& line) {
        EXPECT_TRUE(child.Send(line + "\n"));
        auto answer = child.ReadLine(30);
        EXPECT_TRUE(answer.has_value()) << "no answer to " << line << "; stderr: " << child.err();
        Json j = Json::parse(answer.value_or("{}"), nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("ok")) << *answer;
        return j;
    };
    Json step = ask(R"({"cmd":"step","frames":10})");
    EXPECT_EQ(step["ok"], true);
    EXPECT_EQ(step["frame"], 10);
    EXPECT_EQ(ask(R"({"cmd":"scene"})")["scene"], "Intro");
    // A new player: past the intro, the title shows the terms over the start button.
    EXPECT_EQ(ask(R"({"cmd":"step","seconds":4})")["scene"], "Title");
    Json list = ask(R"({"cmd":"list"})");
    ASSERT_TRUE(list["nodes"].is_array());
    bool listed = false;
    for (auto& n : list["nodes"])
        listed = listed || (n["path"] == "Canvas/start_Button" && n["kind"] == "button");
    EXPECT_TRUE(listed) << list.dump();
    Json covered = ask(R"({"cmd":"tap","path":"Canvas/start_Button"})");
    EXPECT_EQ(covered["ok"], true);
    EXPECT_EQ(covered["hit"], false) << "the terms panel lies over it";
    EXPECT_EQ(ask(R"({"cmd":"tap","path":"Canvas/term/board/checkAll"})")["hit"], true);
    ask(R"({"cmd":"step","seconds":1})");
    EXPECT_EQ(ask(R"({"cmd":"tap","path":"Canvas/start_Button"})")["hit"], true);
    EXPECT_EQ(ask(R"({"cmd":"step","seconds":2})")["scene"], "Lobby");
    Json missing = ask(R"({"cmd":"tap","path":"No/Such/Node"})");
    EXPECT_EQ(missing["ok"], false);
    Json bad = ask("this is not json");
    EXPECT_EQ(bad["ok"], false);
    EXPECT_TRUE(bad["error"].is_string());
    // The session goes on after a bad line, and the save record is there to read.
    Json money = ask(R"({"cmd":"save.get","field":"save_Money"})");
    EXPECT_EQ(money["ok"], true) << money;
    EXPECT_TRUE(money["value"].is_number_integer());
    EXPECT_EQ(ask(R"({"cmd":"save.set","field":"save_Money","value":777})")["ok"], true);
    EXPECT_EQ(ask(R"({"cmd":"save.get","field":"save_Money"})")["value"], 777);
    EXPECT_EQ(ask(R"({"cmd":"save.set","field":"save_Money","value":"lots"})")["ok"], false);
    EXPECT_EQ(ask(R"({"cmd":"save.get","field":"save_Money"})")["value"], 777)
        << "a refused write changes nothing";
    // The stat sheet follows the record: the grill's level 2 is two plates more.
    EXPECT_EQ(ask(R"({"cmd":"save.set","field":"grill_Level","value":2})")["ok"], true);
    EXPECT_EQ(ask(R"({"cmd":"stats"})")["stats"]["plates"], 6);
    EXPECT_EQ(ask(R"({"cmd":"quit"})")["ok"], true);
    auto end = child.Wait(30);
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_TRUE(end.out.empty()) << "nothing but answers on standard output: " << end.out;

    // The written field was stored: the next start of the game loads it. From this
    // second start on, the maker's other games come between the intro and the title
    // when the build gives their addresses.
    const bool panel = !ExternalLinks().NoOtherGames();
    o.stdinText =
        panel ? "{\"cmd\":\"step\",\"seconds\":4}\n{\"cmd\":\"tap\",\"path\":\"Canvas/BUTTON_START\"}\n"
                "{\"cmd\":\"step\",\"seconds\":1}\n{\"cmd\":\"save.get\",\"field\":\"save_Money\"}\n"
              : "{\"cmd\":\"step\",\"seconds\":4}\n{\"cmd\":\"save.get\",\"field\":\"save_Money\"}\n";
    auto again = zt::RunProcess({"--driver", "--data-dir", dir.File("data")}, o);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    std::vector<Json> lines;
    for (size_t at = 0, nl; (nl = again.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(Json::parse(again.out.substr(at, nl - at), nullptr, false));
    ASSERT_EQ(lines.size(), panel ? 4u : 2u) << again.out;
    if (panel) {
        EXPECT_EQ(lines[0]["scene"], "MoreGames") << again.out;
        EXPECT_EQ(lines[1]["hit"], true) << again.out;
    }
    EXPECT_EQ(lines[lines.size() - 2]["scene"], "Title") << again.out;
    EXPECT_EQ(lines.back()["value"], 777) << again.out;
}

// The driver's pictures at a player's window size: the width and height of the PNG.
TEST(Program, DriverPicturesTakeTheWindowSizeAsked) {
    zt::TempDir dir;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    o.stdinText =
        "{\"cmd\":\"window\",\"size\":[540,960]}\n{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        dir.File("small.png") + "\"}\n";
    auto r = zt::RunProcess({"--driver", "--data-dir", dir.File("data")}, o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream png(dir.File("small.png"), std::ios::binary);
    std::string head(24, '\0');
    png.read(head.data(), 24);
    ASSERT_TRUE(png) << r.out;
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) |
               (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 540u);
    EXPECT_EQ(be32(20), 960u);
}

TEST(Program, CoarseStepRunsTheDriverInLongerFrames) {
    zt::TempDir dir;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    o.stdinText = "{\"cmd\":\"step\",\"seconds\":5}\n{\"cmd\":\"step\",\"frames\":2}\n{\"cmd\":\"scene\"}\n";
    auto r = zt::RunProcess({"--driver", "--sim-step", "0.25", "--data-dir", dir.File("data")}, o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> answers;
    for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        answers.push_back(Json::parse(r.out.substr(at, nl - at), nullptr, false));
    ASSERT_EQ(answers.size(), 3u) << r.out;
    EXPECT_EQ(answers[0]["frame"], 20) << "five seconds are twenty frames of a quarter second";
    // Time adds up over the session: 20 frames and then 2 more of 0.25 s make 5.5. A quarter is
    // exact in binary, so the sum gathers no rounding error.
    EXPECT_DOUBLE_EQ(answers[1]["time"].get<double>(), 5.5);
    EXPECT_EQ(answers[2]["scene"], "Title") << "the game goes on past its intro as at 1/60 s";
}

TEST(Program, LongDriverScriptDoesNotStall) {
    // Far more answers than a pipe holds, and more lines than one, all sent before
    // reading any: the runner must read while it writes.
    std::string script;
    // Each line has 15 bytes, so the script comes to 90000 bytes, more than the 64 KiB a Linux
    // pipe holds by default. Neither direction fits into its pipe at once.
    for (int i = 0; i < 6000; ++i) script += "{\"cmd\":\"list\"}\n";
    zt::TempDir dir;
    zt::ProcessOptions o = WithEnv({{"XDG_STATE_HOME", dir.File("state")}});
    o.stdinText = script + "{\"cmd\":\"quit\"}\n";
    auto r = zt::RunGame({"--driver", "--data-dir", dir.File("data")}, o);
    // If both sides blocked on full pipes, the run would end by the time limit, which this check
    // tells apart from a wrong exit code.
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    // The 6000 lists give one line each and the quit adds the last.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6001);
}

TEST(Program, HeadlessRunEndsCleanlyWhenStopped) {
    zt::TempDir dir;
    zt::ChildProcess child;
    std::string error;
    zt::ProcessOptions o = WithEnv({{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}});
    // With neither --frames nor a picture the frame count stays 0, and the run goes on until it is
    // stopped. The loop below uses ReadLine with a short limit as its pause between looks at the
    // error text.
    ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--headless", "--data-dir", dir.File("data")}, o, error))
        << error;
    // Wait until it runs frames (its log says the first scene loaded), then stop it like Ctrl+C.
    for (int i = 0; i < 100 && child.err().find("===> scene") == std::string::npos; ++i) child.ReadLine(0.05);
    ::kill(child.pid(), SIGTERM);
    auto end = child.Wait(10);
    EXPECT_FALSE(end.timedOut);
    // An exit code of 0 means the signal was handled; a process killed by SIGTERM would have none.
    // The closing log line shows that the normal end was reached.
    EXPECT_EQ(end.exitCode, 0) << end.err;
    EXPECT_TRUE(Contains(end.err, "ends with code 0")) << end.err;
}

TEST(Program, ReadOnlyDataFolderStillPlays) {
    // Root writes anywhere, so the game runs as another user on a folder it may only read.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv";
    zt::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directories(dir.File("state"));
    fs::permissions(dir.File("state"), fs::perms::all);
    fs::create_directories(dir.File("data"));
    // User 65534 does not own this folder and gets the rights of others: it may list and enter it
    // but create nothing in it. The state folder stays open to everyone so that the log can be
    // written.
    fs::permissions(dir.File("data"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    zt::ProcessOptions o = WithEnv({{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}});
    // setpriv changes the user and group, then runs the game with the remaining arguments.
    // Clearing the groups drops root's extra ones, which could otherwise still grant access.
    o.binary = "/usr/bin/setpriv";
    auto r = zt::RunProcess({"--reuid=65534", "--regid=65534", "--clear-groups", ZINDORRA_GAME_BINARY,
                             "--headless", "--frames", "2", "--data-dir", dir.File("data")},
                            o);
    if (Contains(r.err, "cannot start") || Contains(r.err, "Permission denied"))
        GTEST_SKIP() << "the build folder is not readable by another user: " << r.err;
    // A folder that cannot be written is worth a notice but does not stop the game, unlike a
    // folder already in use.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "cannot be written")) << r.err;
}

TEST(Program, OneCopyPerDataFolder) {
    zt::TempDir dir;
    zt::ProcessOptions o;
    o.env = {{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}};
    const std::vector<std::string> args = {"--driver", "--data-dir", dir.File("data")};
    zt::ChildProcess first;
    std::string error;
    ASSERT_TRUE(first.Start(ZINDORRA_GAME_BINARY, args, o, error)) << error;
    // Once the first copy answers, it holds the folder.
    ASSERT_TRUE(first.Send("{\"cmd\":\"scene\"}\n"));
    // Without waiting for this answer the second start could take the folder before the first one
    // does.
    ASSERT_TRUE(first.ReadLine(30).has_value()) << first.err();

    // The second start is a plain headless run while the first is a driver, so the rule is shown
    // to hold across modes.
    auto second = zt::RunProcess({"--headless", "--frames", "1", "--data-dir", dir.File("data")}, o);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(Contains(second.err, "already running")) << second.err;
    EXPECT_TRUE(Contains(second.err, dir.File("data")));

    // Another folder is fine meanwhile, and the folder is free again once the first copy ends.
    EXPECT_EQ(zt::RunProcess({"--headless", "--frames", "1", "--data-dir", dir.File("other")}, o).exitCode,
              0);
    EXPECT_EQ(first.Wait(30).exitCode, 0);  // end of input ends the driver
    // Repeats the refused command word for word; what has changed is that the first copy has
    // ended.
    auto third = zt::RunProcess({"--headless", "--frames", "1", "--data-dir", dir.File("data")}, o);
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

}  // namespace

// A stop signal ends the game wherever it waits: a driver waiting for its next line,
// and a start whose log file is a FIFO nobody reads (that file is left alone).
TEST(Program, StopSignalAndOddLogFileNeverHoldTheGame) {
    zt::TempDir dir;
    {
        zt::ChildProcess child;
        std::string error;
        zt::ProcessOptions o = WithEnv({{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}});
        ASSERT_TRUE(child.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dir.File("data")}, o, error))
            << error;
        ASSERT_TRUE(child.Send("{\"cmd\":\"step\",\"frames\":10}\n"));
        ASSERT_TRUE(child.ReadLine(30).has_value()) << child.err();
        ::kill(child.pid(), SIGTERM);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(child.ReadLine(10).has_value()) << "the driver still answers after the signal";
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(8))
            << "the driver kept waiting";
        auto end = child.Wait(10);
        EXPECT_EQ(end.exitCode, 0) << end.err;
    }
    // With --data-dir the log lives in that folder.
    std::filesystem::create_directories(dir.File("data2"));
    ASSERT_EQ(::mkfifo(dir.File("data2/zindorra.log").c_str(), 0644), 0);
    zt::ProcessOptions o = WithEnv({{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state2")}});
    o.timeoutSeconds = 30;
    auto r = zt::RunProcess({"--headless", "--frames", "5", "--data-dir", dir.File("data2")}, o);
    EXPECT_FALSE(r.timedOut) << "the start waited on the FIFO";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "not a regular file")) << r.err;
}

// Before the title reads the stored record (the maker's other games come first) the
// driver neither shows nor writes it: a new game's values never land on the player's.
TEST(Program, SaveCommandsWaitForTheStoredRecord) {
    zt::TempDir dir;
    const std::vector<std::string> args = {"--driver", "--data-dir", dir.File("data")};
    zt::ProcessOptions o = WithEnv({{"HOME", dir.path()}, {"XDG_STATE_HOME", dir.File("state")}});
    o.stdinText =
        "{\"cmd\":\"step\",\"seconds\":5}\n"
        "{\"cmd\":\"save.set\",\"field\":\"save_Ruby\",\"value\":4321}\n"
        "{\"cmd\":\"quit\"}\n";
    auto first = zt::RunProcess(args, o);
    ASSERT_TRUE(Contains(first.out, "\"ok\":true")) << first.out << first.err;
    // The second start shows the other games before the title: the record is not read.
    o.stdinText =
        "{\"cmd\":\"step\",\"frames\":2}\n"
        "{\"cmd\":\"save.set\",\"field\":\"save_Money\",\"value\":5}\n"
        "{\"cmd\":\"save.get\",\"field\":\"save_Ruby\"}\n"
        "{\"cmd\":\"quit\"}\n";
    auto second = zt::RunProcess(args, o);
    EXPECT_TRUE(Contains(second.out, "not read yet")) << second.out;
    EXPECT_TRUE(Contains(second.out, "no save record yet")) << second.out;
    auto store = store::OpenPrefsStore(dir.File("data"));
    Info::Chef_Save_Item stored;
    ASSERT_TRUE(stored.FromStoredText(store->GetString("csi").value_or("")).clean);
    EXPECT_EQ(stored.save_Ruby, 4321);
    EXPECT_EQ(stored.save_Money, 20000);
}
