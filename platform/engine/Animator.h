#pragma once
// Animations as data. A clip is a length, a loop flag and tracks; each track moves
// one property of one node (the animator's own node or a node below it, by path)
// through keyframes. Numbers are interpolated linearly between keyframes; "active"
// and "sprite" change in steps (the value of the last key passed).
//
// Clip JSON (inline in a template's Animator, or a file "Animations/<name>.json"):
//
//   { "name": "Open", "length": 0.4, "loop": false,
//     "tracks": [
//       { "path": "",      "property": "scale",    "keys": [[0, 0.2, 0.2], [0.4, 1, 1]] },
//       { "path": "Board", "property": "position", "keys": [[0, 0, 300], [0.4, 0, 0]] },
//       { "path": "Glow",  "property": "rotation", "keys": [[0, 0], [0.4, 90]] },
//       { "path": "Glow",  "property": "alpha",    "keys": [[0, 0], [0.2, 1]] },
//       { "path": "Star",  "property": "active",   "keys": [[0, false], [0.3, true]] },
//       { "path": "Face",  "property": "sprite",   "keys": [[0, "Texture/a"], [0.2, "Texture/b"]] } ],
//     "events": [ { "time": 0.4, "name": "Opened" } ] }
//
// "position" is the anchored position, "alpha" the colour alpha of the node's
// graphics (or its CanvasGroup when it has one).
//
// Animator component JSON:
//
//   { "type": "Animator",
//     "clips": [ <clip> or "Animations/Open", ... ],
//     "states": [ { "name": "Idle", "clip": "Idle", "speed": 1 }, ... ],   default: one state per clip
//     "default": "Idle",                                                   default: the first state
//     "parameters": { "open": false, "step": 0 },                          bools and ints
//     "transitions": [ { "from": "Idle", "to": "Open", "when": { "open": true } },
//                      { "from": "*",    "to": "Hit",  "when": { "step": 2 } },
//                      { "from": "Open", "to": "Idle", "atEnd": true } ],
//     "unscaledTime": false }
//
// A transition fires when every condition of "when" holds (and, with "atEnd", once
// the state's clip has played through); "*" leaves from any state other than its
// target. Transitions are checked in order each frame, one fires at most.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Resources.h"

namespace engine {

struct AnimTrack {
    enum class Property { Position, Scale, Rotation, Alpha, Active, Sprite };
    std::string path;  // below the animator's node; "" = the node itself
    Property property = Property::Position;
    struct Key {
        float time = 0;
        float x = 0, y = 0;  // position/scale use both, rotation/alpha/active use x
        std::string sprite;  // sprite keys
    };
    std::vector<Key> keys;  // sorted by time
};

struct AnimEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    // Parses a clip; nullopt (logged, naming `where`) when it is malformed.
    static std::optional<AnimationClip> FromJson(const nlohmann::json& j, const std::string& where);
};

class Animator : public Behaviour {
public:
    struct State {
        std::string name;
        std::string clip;
        float speed = 1;
    };
    struct Transition {
        std::string from;  // "*" = any
        std::string to;
        std::map<std::string, int> when;  // bools as 0/1
        bool atEnd = false;
    };

    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;
    bool unscaledTime = false;  // animate while the game is paused (menus)
    float speed = 1;
    UIEvent<const std::string&> onEvent;  // clip events by name

    void AddClip(AnimationClip c);
    // Parameters: bools are ints 0/1; a name never set reads 0.
    void SetBool(const std::string& name, bool v) { params_[name] = v ? 1 : 0; }
    void SetInteger(const std::string& name, int v) { params_[name] = v; }
    bool GetBool(const std::string& name) const { return GetInteger(name) != 0; }
    int GetInteger(const std::string& name) const;

    // Starts a state (or, when no state has that name, the clip of that name) from
    // normalised time t; false when neither exists.
    bool Play(const std::string& name, float normalizedTime = 0);
    const std::string& currentState() const { return current_; }
    bool IsName(const std::string& name) const { return current_ == name; }
    // Time in the current state over its clip's length; keeps growing past 1 (a
    // looping clip at 2.5 is half-way through its third round).
    float normalizedTime() const;
    bool finished() const;  // a non-looping state has played through
    // Length in seconds of the current state's clip (over the state's speed) and whether it loops.
    float currentStateLength() const;
    bool currentStateLoops() const;
    const AnimationClip* FindClip(const std::string& name) const;
    // Applies the current clip at the current time (done every frame; call after Play
    // to see the first pose at once).
    void Evaluate();
    // Moves time on by dt seconds, checks transitions and applies the pose.
    void Advance(float dt);

    bool ReadTemplate(const nlohmann::json& j);
    // Back on after being off: the default state again, parameters as the template set them
    // (a popup shown again opens again).
    bool keepStateOnDisable = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    const State* FindState(const std::string& name) const;
    void Enter(const std::string& state, float normalizedTime);
    void ApplyClip(const AnimationClip& c, float t);
    void FireEvents(const AnimationClip& c, float from, float to);
    std::map<std::string, int> params_;
    std::map<std::string, int> defaultParams_;
    std::map<std::string, SpritePtr> spriteCache_;
    float eventsFrom_ = 0;
    bool enabledOnce_ = false;
    std::string current_;
    float time_ = 0;  // seconds in the current state (scaled by the state's speed)
    bool entered_ = false;
};

}  // namespace engine
