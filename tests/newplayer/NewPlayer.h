#pragma once
// A new player at the real game: `zindorra --driver` in a child process, played only
// from what the screen shows (the driver's list, find and text), one action every
// 0.6 to 1.0 s of game time, deciding from the present screen alone. It goes from the
// intro through the terms and the lobby into its first shift and plays it out:
//   serve a guest whose order the store holds; take a piece off while guests wait for
//   its doneness and the store lacks it; tap a piece showing its mark (it turns, or a
//   well-done one comes off); lay meat on an empty plate; tap a burnt plate.
// An idle player only gets to the shift and waits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/PlayerWalk.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace zt {

struct NewPlayerResult {
    uint64_t seed = 0;
    bool finished = false;  // the results screen came
    int served = 0, arrived = 0, angry = 0, laid = 0;
    int hearts = 0;           // the last heart number shown before the results
    std::string end;          // "clock" or "hearts"
    double shiftSeconds = 0;  // game seconds from the first action in the shift to the results
    double clockLeft = 0;     // what the shift clock read at the end
    int actions = 0;
    std::set<std::string> hints;  // the hint lines the shift showed
    std::string error;
};

class NewPlayer {
public:
    using Json = nlohmann::json;

    // `dataDir` is the game's data folder (kept between two runs: a returning player).
    NewPlayer(std::string dataDir, uint64_t seed, bool idle)
        : dataDir_(std::move(dataDir)), seed_(seed), idle_(idle), rng_(seed * 0x9e3779b97f4a7c15ULL + 7) {}

    NewPlayerResult PlayFirstShift(double giveUpSeconds = 600) {
        NewPlayerResult r;
        r.seed = seed_;
        ProcessOptions o;
        o.env = {{"HOME", dataDir_ + "/home"}, {"XDG_STATE_HOME", dataDir_ + "/state"}};
        if (!child_.Start(ZINDORRA_GAME_BINARY, {"--driver", "--data-dir", dataDir_ + "/data"}, o, r.error))
            return r;
        if (!Ask({{"cmd", "seed"}, {"value", seed_}}).value("ok", false)) return Fail(r, "seed refused");
        double start = -1, lastTime = 0;
        while (lastTime < giveUpSeconds) {
            Json list = Ask({{"cmd", "list"}});
            if (!list.value("ok", false)) return Fail(r, "list refused: " + list.dump());
            Screen s = Read(list);
            if (s.scene == "InGame" && s.results) {
                r.finished = true;
                r.served = Number(Suffix(s.text, "/rows/safeCount/value"));
                r.arrived = Number(Suffix(s.text, "/rows/spawnCount/value"));
                r.angry = Number(Suffix(s.text, "/rows/angryCount/value"));
                r.laid = Number(Suffix(s.text, "/rows/useMeat/value"));
                // Behind the results the top bar still shows how the shift ended.
                std::string clock = s.text["Canvas/SafeArea/top/clock/playTime"];
                if (auto h = s.text.find("Canvas/SafeArea/hearts/heartText"); h != s.text.end())
                    lastHearts_ = Number(h->second);
                r.hearts = lastHearts_;
                if (size_t c = clock.find_first_of("0123456789"); c != std::string::npos) {
                    // "m:ss", or "h:mm:ss" from an hour on.
                    int parts[3] = {0, 0, 0}, n = 0;
                    for (size_t k = c; k < clock.size() && n < 3; ++n) {
                        parts[n] = std::atoi(clock.c_str() + k);
                        k = clock.find(':', k);
                        if (k == std::string::npos) break;
                        ++k;
                    }
                    r.clockLeft =
                        n >= 2 ? parts[0] * 3600 + parts[1] * 60 + parts[2] : parts[0] * 60 + parts[1];
                }
                r.end = clock.find(">0:00<") != std::string::npos || clock == "0:00" ? "clock"
                        : lastHearts_ <= 0                                           ? "hearts"
                                                                                     : "stopped";
                r.shiftSeconds = start < 0 ? 0 : lastTime - start;
                break;
            }
            if (s.scene == "InGame" && !s.popup) {
                if (start < 0) start = lastTime;
                if (auto h = s.text.find("Canvas/SafeArea/hearts/heartText"); h != s.text.end())
                    lastHearts_ = Number(h->second);
                if (auto h = s.text.find("Canvas/ShiftHints/line/text"); h != s.text.end())
                    r.hints.insert(h->second);
                if (!idle_ && Play(s)) ++r.actions;
                if (std::getenv("ZINDORRA_NEWPLAYER_TRACE"))
                    std::fprintf(stderr, "%6.1f hearts %d %s | %s\n", lastTime, lastHearts_, seen_.c_str(),
                                 last_.c_str());
            } else if (s.scene != "InGame") {
                Outside(s);
            }
            // One look and at most one action, then 0.6 to 1.0 s of the game.
            Json step = Ask({{"cmd", "step"}, {"frames", 36 + static_cast<int>(rng_() % 25)}});
            if (!step.value("ok", false)) return Fail(r, "step refused: " + step.dump());
            lastTime = step.value("time", 0.0);
        }
        Ask({{"cmd", "quit"}});
        child_.Wait(10);
        return r;
    }

    // A line to the driver and its answer.
    Json Ask(const Json& cmd) {
        if (!child_.Send(cmd.dump() + "\n")) return Json::object();
        auto line = child_.ReadLine(60);
        if (!line) return Json::object();
        Json j = Json::parse(*line, nullptr, false);
        return j.is_object() ? j : Json::object();
    }

private:
    struct Plate {
        std::string path;
        bool meat = false, cooked = false, mark = false, burnt = false;
        int doneness = -1;  // 0 rare, 1 medium, 2 well done, from the side's picture
    };
    struct Order {
        std::string seat;  // path of the seat
        int doneness = -1, count = 0;
    };
    struct Screen {
        std::string scene;
        bool popup = false, results = false;
        std::map<std::string, std::string> text;    // path -> text shown
        std::map<std::string, std::string> sprite;  // path -> picture shown
        std::vector<std::string> buttons;           // interactable buttons
        std::map<std::string, Plate> plates;
        std::vector<Order> orders;
    };

    static bool Ends(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    static int Doneness(const std::string& sprite) {
        if (sprite.find("rare") != std::string::npos) return 0;
        if (sprite.find("medium") != std::string::npos) return 1;
        if (sprite.find("welldone") != std::string::npos) return 2;
        return -1;
    }
    static std::string Suffix(const std::map<std::string, std::string>& m, const std::string& tail) {
        for (const auto& [k, v] : m)
            if (Ends(k, tail)) return v;
        return {};
    }
    // The first whole number in a text ("7/10", "x2", "12 guests"); 0 when none.
    static int Number(const std::string& t) {
        size_t i = t.find_first_of("-0123456789");
        if (i == std::string::npos) return 0;
        try {
            return std::stoi(t.substr(i));
        } catch (...) {
            return 0;
        }
    }

    Screen Read(const Json& list) {
        Screen s;
        s.scene = list.value("scene", std::string());
        for (const auto& n : list["nodes"]) {
            std::string path = n.value("path", std::string());
            if (n.contains("text") && n["text"].is_string()) s.text[path] = n["text"];
            if (n.contains("sprite") && n["sprite"].is_string()) s.sprite[path] = n["sprite"];
            if (n.value("kind", std::string()) == "button" && n.value("interactable", false))
                s.buttons.push_back(path);
            if (path.find("ReadyOrEnd") != std::string::npos ||
                path.find("PauseMenuPopup") != std::string::npos)
                s.popup = true;
            if (path.find("SalesEndPopup") != std::string::npos) s.popup = s.results = true;
        }
        // Plates: every shown node under the rack named after the plate template.
        for (const auto& [path, sprite] : s.sprite) {
            // .../spotN/PlateN/<part>
            size_t at = path.find("/Plate", std::string("Canvas/SafeArea/PlateSystem").size());
            if (path.rfind("Canvas/SafeArea/PlateSystem/", 0) != 0 || at == std::string::npos) continue;
            size_t end = path.find('/', at + 1);
            if (end == std::string::npos) continue;
            std::string plate = path.substr(0, end);
            Plate& p = s.plates[plate];
            p.path = plate;
            std::string part = path.substr(end);
            if (part == "/meat") p.meat = true;
            if (part == "/stock") {
                p.cooked = true;
                p.doneness = Doneness(sprite);
            }
            if (part == "/notice/noticeImage") p.mark = true;
            if (part == "/fire") p.burnt = true;
        }
        for (const auto& [path, sprite] : s.sprite) {
            // SafeArea/CustomerSystem/CustomerN/guest/OrderInfo/meat
            if (path.rfind("Canvas/SafeArea/CustomerSystem/Customer", 0) != 0 ||
                !Ends(path, "/OrderInfo/meat"))
                continue;
            Order o;
            o.seat = path.substr(0, path.find('/', std::string("Canvas/SafeArea/CustomerSystem/").size()));
            o.doneness = Doneness(sprite);
            std::string countPath = path.substr(0, path.size() - 5) + "/count";
            o.count = Number(s.text[countPath]);
            if (o.doneness >= 0 && o.count > 0) s.orders.push_back(o);
        }
        return s;
    }

    int Store(Screen& s, int d) {
        static const char* const kStores[] = {"rare", "medium", "wellDone"};
        return Number(s.text[std::string("Canvas/SafeArea/stores/") + kStores[d] + "/countText"]);
    }

    bool Tap(const std::string& path) {
        last_ = "tap " + path;
        Json a = Ask({{"cmd", "tap"}, {"path", path}});
        return a.value("ok", false);
    }
    bool TapSeat(const std::string& seat) {
        last_ = "serve " + seat;
        // A seat that has held two guests holds two nodes of one name: tap the seat's
        // place, as a finger would, and whatever guest sits there gets it.
        Json f = Ask({{"cmd", "find"}, {"path", seat}});
        if (!f.value("ok", false)) return false;
        auto c = f["center"];
        Json a = Ask({{"cmd", "tap"},
                      {"at", {static_cast<int>(c[0].get<double>()), static_cast<int>(c[1].get<double>())}}});
        return a.value("ok", false);
    }

    // One decision in the shift; true when it tapped something.
    bool Play(Screen& s) {
        last_ = "wait";
        seen_ = "stores " + std::to_string(Store(s, 0)) + "/" + std::to_string(Store(s, 1)) + "/" +
                std::to_string(Store(s, 2)) + " orders";
        for (const Order& o : s.orders)
            seen_ += " " + std::to_string(o.doneness) + "x" + std::to_string(o.count);
        std::array<int, 3> store{Store(s, 0), Store(s, 1), Store(s, 2)};
        std::array<int, 3> wanted{};
        for (const Order& o : s.orders) {
            if (store[o.doneness] >= o.count) return TapSeat(o.seat);
            wanted[o.doneness] += o.count;
        }
        // A side a waiting guest wants comes off before its mark shows (then a tap turns it).
        for (auto& [path, p] : s.plates)
            if (p.cooked && !p.mark && p.doneness >= 0 && wanted[p.doneness] > store[p.doneness])
                return Tap(path);
        for (auto& [path, p] : s.plates)
            if (p.mark) return Tap(path);
        int stock = Number(s.text["Canvas/SafeArea/bottom/stock/meatCount"]);
        for (auto& [path, p] : s.plates)
            if (!p.meat && !p.burnt && stock > 0) return Tap(path);
        for (auto& [path, p] : s.plates)
            if (p.burnt) return Tap(path);
        return false;
    }

    // Intro, title, terms and lobby: accept the terms, read the story through (a tap a
    // page), claim a waiting quest reward, then press start.
    void Outside(Screen& s) {
        for (const auto& b : s.buttons)
            if (Ends(b, "checkAll")) {
                Tap(b);
                return;
            }
        for (const char* next : {game::walk::kStory, game::walk::kQuestReward})
            for (const auto& b : s.buttons)
                if (b == next) {
                    Tap(b);
                    return;
                }
        for (const auto& b : s.buttons)
            if (b == "Canvas/start_Button") {
                Tap(b);
                return;
            }
    }

    NewPlayerResult Fail(NewPlayerResult& r, const std::string& why) {
        r.error = why + "; stderr: " + child_.err().substr(0, 2000);
        return r;
    }

    std::string dataDir_;
    uint64_t seed_;
    bool idle_;
    std::mt19937_64 rng_;
    ChildProcess child_;
    int lastHearts_ = 0;
    std::string last_, seen_;
};

}  // namespace zt
