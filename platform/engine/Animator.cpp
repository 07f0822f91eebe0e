/*
 * Plays keyframed clips on nodes found from the animator's own node, with a small state machine
 * choosing the clip. ReadTemplate turns JSON into clips, states and transitions, and Awake enters
 * the first state. From then on Update hands the frame's time to Advance, which moves the clock,
 * fires due events, takes at most one transition and poses the nodes through Evaluate and
 * ApplyClip. State changes go through Enter, which keeps current_, time_ and eventsFrom_ in step.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"

namespace engine {

using json = nlohmann::json;

namespace {
bool Number(const json& j) { return j.is_number(); }

// The match is exact, case included; an unlisted word makes FromJson reject the whole clip, not
// just the track.
std::optional<AnimTrack::Property> PropertyNamed(const std::string& s) {
    using P = AnimTrack::Property;
    if (s == "position") return P::Position;
    if (s == "scale") return P::Scale;
    if (s == "rotation") return P::Rotation;
    if (s == "alpha") return P::Alpha;
    if (s == "active") return P::Active;
    if (s == "sprite") return P::Sprite;
    return std::nullopt;
}
}  // namespace

// A clip is either read whole or left out with a warning that names its source. All five members
// (name, loop, tracks, events, length) are optional, but one that is present must have the right
// type.
std::optional<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& where) {
    auto fail = [&](const std::string& why) -> std::optional<AnimationClip> {
        Log::Warning("animation " + where + ": " + why + "; clip left out");
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not an object");
    AnimationClip c;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return fail("\"name\" should be a text");
        c.name = it->get<std::string>();
    }
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) return fail("\"loop\" should be true or false");
        c.loop = it->get<bool>();
    }
    // Latest key time over all tracks; it serves as the clip's length when the JSON gives none.
    float lastKey = 0;
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) return fail("\"tracks\" should be a list");
        for (const json& t : *it) {
            if (!t.is_object()) return fail("a track should be an object");
            AnimTrack tr;
            if (auto p = t.find("path"); p != t.end()) {
                if (!p->is_string()) return fail("a track's \"path\" should be a text");
                tr.path = p->get<std::string>();
            }
            auto prop = t.find("property");
            auto kind =
                prop != t.end() && prop->is_string() ? PropertyNamed(prop->get<std::string>()) : std::nullopt;
            if (!kind)
                return fail("a track needs a property: position, scale, rotation, alpha, active or sprite");
            tr.property = *kind;
            auto keys = t.find("keys");
            if (keys == t.end() || !keys->is_array() || keys->empty())
                return fail("a track needs a list of keys");
            for (const json& k : *keys) {
                if (!k.is_array() || k.empty() || !Number(k[0]))
                    return fail("a key should be [time, value…]");
                AnimTrack::Key key;
                key.time = k[0].get<float>();
                using P = AnimTrack::Property;
                // Stays false unless the number and types of values fit the property. The size
                // counts the time as well: a position key is [0.5, 10, 20] with size 3, a rotation
                // key [0.5, 90] with size 2.
                bool ok = false;
                switch (tr.property) {
                    case P::Position:
                    case P::Scale:
                        ok = k.size() == 3 && Number(k[1]) && Number(k[2]);
                        if (ok) key.x = k[1].get<float>(), key.y = k[2].get<float>();
                        break;
                    case P::Rotation:
                    case P::Alpha:
                        ok = k.size() == 2 && Number(k[1]);
                        if (ok) key.x = k[1].get<float>();
                        break;
                    case P::Active:
                        ok = k.size() == 2 && k[1].is_boolean();
                        if (ok) key.x = k[1].get<bool>() ? 1.f : 0.f;
                        break;
                    case P::Sprite:
                        ok = k.size() == 2 && k[1].is_string();
                        if (ok) key.sprite = k[1].get<std::string>();
                        break;
                }
                if (!ok)
                    return fail("a key of a " + prop->get<std::string>() + " track has the wrong values");
                lastKey = std::max(lastKey, key.time);
                tr.keys.push_back(std::move(key));
            }
            // ApplyClip walks the keys forward and relies on this order. The sort is stable, so
            // keys of equal time stay as written: with values 10 and 50 both at 1.0, the track
            // runs up to 10 and jumps to 50 at 1.0.
            std::stable_sort(tr.keys.begin(), tr.keys.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
            c.tracks.push_back(std::move(tr));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) return fail("\"events\" should be a list");
        for (const json& e : *it) {
            // end() stands in for a non-object, and the test below stops before either iterator is
            // dereferenced.
            auto t = e.is_object() ? e.find("time") : e.end();
            auto n = e.is_object() ? e.find("name") : e.end();
            if (!e.is_object() || t == e.end() || n == e.end() || !t->is_number() || !n->is_string())
                return fail("an event should be {\"time\": seconds, \"name\": text}");
            // Events are not sorted by time; FireEvents calls those due in the same lap in the
            // order of this list.
            c.events.push_back({t->get<float>(), n->get<std::string>()});
        }
    }
    // The fallback of 1 second covers a clip without keys or with keys only at 0, because Evaluate
    // takes a looping clip's time modulo the length and needs it above 0.
    c.length = lastKey > 0 ? lastKey : 1;
    if (auto it = j.find("length"); it != j.end()) {
        // A length beyond the last key holds the final pose for the rest of the clip. A shorter
        // one cuts keys off: with length 1, a key at 1.5 is approached but not reached.
        if (!it->is_number() || !(it->get<float>() > 0))
            return fail("\"length\" should be a number of seconds above 0");
        c.length = it->get<float>();
    }
    return c;
}

// ---------------------------------------------------------------------------

void Animator::AddClip(AnimationClip c) {
    // States hold clip names, not pointers, so those that use this name find the replacement at
    // their next lookup.
    for (auto& existing : clips)
        if (existing.name == c.name) {
            existing = std::move(c);
            return;
        }
    clips.push_back(std::move(c));
}

// A parameter that was never set reads as 0, so a transition that asks for 0 is met without it.
int Animator::GetInteger(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// ReadTemplate appends states without looking for duplicates; of two with the same name, the first
// one is used.
const Animator::State* Animator::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// A state name takes precedence over a clip name. A bare clip gets a state of its own at speed 1,
// added once and found again by later calls. The pose is applied at once, without waiting for the
// next Update; an unknown name leaves the current state running.
bool Animator::Play(const std::string& name, float normalizedTime) {
    if (!FindState(name)) {
        if (!FindClip(name)) {
            Log::Warning("animator on " + (node() ? node()->Path() : std::string("?")) +
                         " has no state or clip \"" + name + "\"");
            return false;
        }
        states.push_back(State{name, name, 1});
    }
    Enter(name, normalizedTime);
    Evaluate();
    return true;
}

// Sets the clock but does not pose the nodes, so callers follow it with Evaluate. normalizedTime
// is a share of the clip: 0.5 of a 2-second clip starts at 1 second. When the state or its clip is
// not found, the clock starts at 0.
void Animator::Enter(const std::string& state, float normalizedTime) {
    current_ = state;
    entered_ = true;
    const State* s = FindState(state);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    time_ = c ? normalizedTime * c->length : 0;
    // Events at the very start of the state fire on the first step.
    eventsFrom_ = time_ - 1e-6f;
}

// The clock is not wrapped for looping clips, so the result goes past 1: 5 seconds into a 2-second
// loop gives 2.5, the middle of the third lap.
float Animator::normalizedTime() const {
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    return c && c->length > 0 ? time_ / c->length : 0;
}

// A state without a clip counts as finished, while a looping clip never does.
bool Animator::finished() const {
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    return !c || (!c->loop && time_ >= c->length);
}

float Animator::currentStateLength() const {
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    if (!c) return 0;
    float sp = std::fabs(s->speed * speed);
    return sp > 0 ? c->length / sp : c->length;
}

bool Animator::currentStateLoops() const {
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    return c && c->loop;
}

// Covers times after from, up to and including to, so an event on the border of two steps fires in
// the first of them only. A clock that stands still or runs backwards fires nothing.
void Animator::FireEvents(const AnimationClip& c, float from, float to) {
    if (c.events.empty() || to <= from) return;
    std::string state = current_;
    std::vector<std::string> due;
    if (c.loop && c.length > 0) {
        // Each lap the step touches is checked. With length 2, an event at 0.5 and a step from 1.9
        // to 2.6, the laps are 0 and 1; the event falls at 0.5 and 2.5, and only 2.5 lies within
        // the step.
        long long first = static_cast<long long>(std::floor(std::max(0.f, from) / c.length));
        long long last = static_cast<long long>(std::floor(to / c.length));
        // Limits a huge step over a very short clip to 1000 laps of events.
        for (long long k = first; k <= last && k - first < 1000; ++k)
            for (auto& e : c.events) {
                float at = static_cast<float>(k) * c.length + e.time;
                if (at > from && at <= to) due.push_back(e.name);
            }
    } else {
        for (auto& e : c.events)
            if (e.time > from && e.time <= to) due.push_back(e.name);
    }
    // Names are collected before the first listener runs, so a listener that changes the clips
    // cannot disturb the walk over the event list. The rest are dropped once the state changes,
    // since they belong to the old one.
    for (auto& name : due) {
        onEvent.Invoke(name);
        if (current_ != state || (node() && node()->destroyed())) break;  // a listener moved on
    }
}

void Animator::Advance(float dt) {
    if (!entered_) return;
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    if (c) {
        // dt already carries the animator's own speed from Update; the state's speed is applied on
        // top.
        time_ += dt * s->speed;
        float from = eventsFrom_;
        // Must be set before the events fire: a listener that calls Play gets a new eventsFrom_
        // through Enter, and a later write here would overwrite it.
        eventsFrom_ = time_;
        std::string state = current_;
        FireEvents(*c, from, time_);
        if (current_ != state) return;  // an event listener played another state (already posed)
    }
    for (auto& t : transitions) {
        // The wildcard leaves out the target state itself; otherwise a transition whose conditions
        // stay true would restart its target on each step.
        bool fromOk = t.from == "*" ? t.to != current_ : t.from == current_;
        if (!fromOk) continue;
        bool ok = true;
        for (auto& [param, value] : t.when)
            if (GetInteger(param) != value) {
                ok = false;
                break;
            }
        // Without a clip this never holds. For a looping clip it holds from the end of the first
        // lap onwards, because time_ keeps growing.
        if (ok && t.atEnd) ok = c && time_ >= c->length;
        if (!ok) continue;
        // The first match in list order wins, and the break below allows one transition per step.
        // The new state starts at 0, so any time by which the old clip overran is dropped.
        Enter(t.to, 0);
        break;
    }
    Evaluate();
}

void Animator::Evaluate() {
    const State* s = FindState(current_);
    const AnimationClip* c = s ? FindClip(s->clip) : nullptr;
    if (!c || !node()) return;
    // At 5 seconds a 2-second loop is posed at 1, while a clip that plays once stays at 2, its
    // last pose. A negative clock poses the start in both cases.
    float t = c->loop ? std::fmod(std::max(0.f, time_), c->length) : Clamp(time_, 0, c->length);
    ApplyClip(*c, t);
}

void Animator::ApplyClip(const AnimationClip& c, float t) {
    using P = AnimTrack::Property;
    for (auto& tr : c.tracks) {
        // The path is looked up again for each pose, so a node that appears later is picked up;
        // while it is absent the track is skipped without a warning.
        Node* target = tr.path.empty() ? node() : node()->Find(tr.path);
        if (!target || tr.keys.empty()) continue;
        // The key at or before t (steps) and the pair around t (numbers).
        size_t i = 0;
        while (i + 1 < tr.keys.size() && tr.keys[i + 1].time <= t) ++i;
        const auto& a = tr.keys[i];
        float x = a.x, y = a.y;
        // Values of 10 at 0 seconds and 20 at 1 second give 12.5 at t = 0.25. Past the last key
        // neither branch applies and the last value stays.
        if (t > a.time && i + 1 < tr.keys.size()) {
            const auto& b = tr.keys[i + 1];
            float span = b.time - a.time;
            float f = span > 0 ? (t - a.time) / span : 1;
            x = Lerp(a.x, b.x, f);
            y = Lerp(a.y, b.y, f);
        } else if (t < a.time) {
            x = a.x;  // before the first key: hold it
            y = a.y;
        }
        switch (tr.property) {
            case P::Position:
                target->rect.anchoredPosition = {x, y};
                break;
            case P::Scale:
                target->rect.localScale = {x, y};
                break;
            case P::Rotation:
                target->rect.rotation = x;
                break;
            case P::Alpha:
                // A CanvasGroup takes the alpha alone; without one, the graphics on this node are
                // set directly, and those of its children are left as they are.
                if (auto* g = target->GetComponent<CanvasGroup>()) {
                    g->alpha = x;
                } else {
                    for (auto& comp : target->components())
                        if (auto* gr = dynamic_cast<Graphic*>(comp.get())) gr->color.a = x;
                }
                break;
            case P::Active:
                // Uses the key's own value rather than the blended x, which would stay above 0
                // between an on key and an off key and delay the switch.
                target->SetActive(a.x != 0);
                break;
            case P::Sprite:
                if (auto* img = target->GetComponent<Image>()) {
                    // Sprites are loaded once per name. A null result is cached too, so a sprite
                    // that could not be had is not asked for again on later frames.
                    auto it = spriteCache_.find(a.sprite);
                    if (it == spriteCache_.end()) {
                        World* w = world();
                        it = spriteCache_.emplace(a.sprite, w ? w->resources.LoadSprite(a.sprite) : nullptr)
                                 .first;
                    }
                    if (img->sprite != it->second) img->sprite = it->second;
                }
                break;
        }
    }
}

// Reads as much as it can: a faulty entry is skipped, the rest still takes effect, and the result
// is false if something was rejected. Clips given as a string are loaded from that path, others
// are read in place.
bool Animator::ReadTemplate(const json& j) {
    bool ok = true;
    std::string where = "in a template";
    auto bad = [&](const std::string& why) {
        Log::Warning("Animator: " + why);
        ok = false;
    };
    if (auto it = j.find("clips"); it != j.end()) {
        if (!it->is_array()) {
            bad("\"clips\" should be a list");
        } else {
            for (const json& c : *it) {
                if (c.is_string()) {
                    std::string path = c.get<std::string>();
                    World* w = World::CurrentOrNull();
                    auto text = w ? w->resources.LoadText(path) : std::nullopt;
                    if (!text) {
                        ok = false;
                        continue;
                    }
                    // The false turns parse exceptions off; malformed text comes back as a
                    // discarded value instead.
                    json parsed = json::parse(*text, nullptr, false);
                    if (parsed.is_discarded()) {
                        bad("animation " + path + " is malformed JSON");
                        continue;
                    }
                    auto clip = AnimationClip::FromJson(parsed, path);
                    if (!clip) {
                        ok = false;
                        continue;
                    }
                    // A file's clip without a name takes the last part of its path: "anim/ui/Open"
                    // becomes "Open".
                    if (clip->name.empty()) {
                        auto slash = path.find_last_of('/');
                        clip->name = slash == std::string::npos ? path : path.substr(slash + 1);
                    }
                    AddClip(std::move(*clip));
                } else {
                    auto clip = AnimationClip::FromJson(c, where);
                    if (!clip) {
                        ok = false;
                        continue;
                    }
                    AddClip(std::move(*clip));
                }
            }
        }
    }
    if (auto it = j.find("states"); it != j.end()) {
        if (!it->is_array())
            bad("\"states\" should be a list");
        else
            for (const json& s : *it) {
                auto n = s.is_object() ? s.find("name") : s.end();
                if (!s.is_object() || n == s.end() || !n->is_string()) {
                    bad("a state needs a name");
                    continue;
                }
                // A state plays the clip of its own name at speed 1 unless "clip" or "speed" says
                // otherwise.
                State st{n->get<std::string>(), n->get<std::string>(), 1};
                if (auto c = s.find("clip"); c != s.end() && c->is_string()) st.clip = c->get<std::string>();
                if (auto sp = s.find("speed"); sp != s.end() && sp->is_number()) st.speed = sp->get<float>();
                states.push_back(std::move(st));
            }
    }
    if (auto it = j.find("default"); it != j.end()) {
        if (it->is_string())
            defaultState = it->get<std::string>();
        else
            bad("\"default\" should be a state name");
    }
    // Used for the starting parameters and for a transition's "when", so both sides become whole
    // numbers that compare exactly: true turns into 1, and 2.7 is cut to 2.
    auto readConditions = [&](const json& o, std::map<std::string, int>& out) {
        for (auto& [k, v] : o.items()) {
            if (v.is_boolean())
                out[k] = v.get<bool>() ? 1 : 0;
            else if (v.is_number())
                out[k] = static_cast<int>(v.get<double>());
            else
                bad("parameter \"" + k + "\" should be true, false or a whole number");
        }
    };
    if (auto it = j.find("parameters"); it != j.end()) {
        if (it->is_object()) {
            readConditions(*it, defaultParams_);
            // params_ is the working copy; defaultParams_ is kept so that OnEnable can restore the
            // starting values.
            params_ = defaultParams_;
        } else {
            bad("\"parameters\" should be an object");
        }
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array())
            bad("\"transitions\" should be a list");
        else
            for (const json& t : *it) {
                auto from = t.is_object() ? t.find("from") : t.end();
                auto to = t.is_object() ? t.find("to") : t.end();
                if (!t.is_object() || from == t.end() || to == t.end() || !from->is_string() ||
                    !to->is_string()) {
                    bad("a transition needs \"from\" and \"to\"");
                    continue;
                }
                // With no "when" and no "atEnd" a transition has no condition and is taken at the
                // first step in its from state.
                Transition tr{from->get<std::string>(), to->get<std::string>(), {}, false};
                if (auto w = t.find("when"); w != t.end()) {
                    if (w->is_object())
                        readConditions(*w, tr.when);
                    else
                        bad("\"when\" should be an object of parameter values");
                }
                if (auto e = t.find("atEnd"); e != t.end() && e->is_boolean()) tr.atEnd = e->get<bool>();
                transitions.push_back(std::move(tr));
            }
    }
    if (auto it = j.find("unscaledTime"); it != j.end() && it->is_boolean()) unscaledTime = it->get<bool>();
    if (auto it = j.find("keepStateOnDisable"); it != j.end() && it->is_boolean())
        keepStateOnDisable = it->get<bool>();
    if (auto it = j.find("speed"); it != j.end() && it->is_number()) speed = it->get<float>();
    return ok;
}

void Animator::Awake() {
    // Without states of its own, the animator gets one for each clip, so clips can be played and
    // named as default directly.
    if (states.empty())
        for (auto& c : clips) states.push_back(State{c.name, c.name, 1});
    // A Play call made before Awake has already entered a state, which must not be replaced by the
    // default.
    if (!entered_) {
        std::string first =
            !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front().name);
        // When the first state does not exist nothing is entered, and Advance does nothing until
        // Play succeeds.
        if (!first.empty() && FindState(first)) {
            Enter(first, 0);
            Evaluate();
        }
    }
}

void Animator::OnEnable() {
    // The first enabling only sets the flag, so a state already entered by Awake or Play is not
    // restarted.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    if (keepStateOnDisable) return;
    // Enabling again starts over with the original parameters and the first state, unless
    // keepStateOnDisable ended the call above.
    params_ = defaultParams_;
    std::string first = !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front().name);
    if (!first.empty() && FindState(first)) {
        Enter(first, 0);
        Evaluate();
    }
}

void Animator::Update() {
    World* w = world();
    if (!w) return;
    // unscaledTime picks the world's unscaled clock. A speed of 0 freezes the pose, though
    // transitions are still checked.
    Advance((unscaledTime ? w->time.unscaledDeltaTime : w->time.deltaTime) * speed);
}

}  // namespace engine
