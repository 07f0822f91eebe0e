#pragma once
// The game's preferences, in the current world's store. Getters give the default
// when the key is missing (or holds another type). Setters change the value at once;
// inside a frame it reaches the disk with the frame's one commit (World::Commit),
// outside one at once. False: the store takes no writes now (kept in memory).
#include <string>

#include "platform/engine/World.h"

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key).value_or(def); }
    static float GetFloat(const std::string& key, float def = 0) {
        return Store().GetFloat(key).value_or(def);
    }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Store().GetString(key).value_or(def);
    }
    static bool SetInt(const std::string& key, int v) { return Store().SetInt(key, v); }
    static bool SetFloat(const std::string& key, float v) { return Store().SetFloat(key, v); }
    static bool SetString(const std::string& key, const std::string& v) { return Store().SetString(key, v); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static bool DeleteKey(const std::string& key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    // The frame's commit writes every change; kept so callers that flush read naturally.
    static bool Save() { return true; }

private:
    static IPrefsStore& Store() { return World::Current().prefs(); }
};

}  // namespace engine
