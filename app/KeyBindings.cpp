/*
 * Maps each shift action to one key through three layers: the fixed defaults, the integers in the
 * preference store, and a merged table cached per world. Current() hands out that table, and KeyOf
 * and Bind both start from it. Bind and ResetToDefaults change only the store; the next Current()
 * picks the change up through the cache. Label and ActionName turn keys and actions into text for
 * display and take no part in the lookup.
 */
#include "app/KeyBindings.h"

#include "platform/engine/World.h"
#include "presentation/Localization.h"

namespace keys {

using engine::Key;

namespace {

// Indexed by Action, so the order must follow the enum. The ids are part of the stored preference
// names: renaming one orphans the player's saved choice for that action.
const char* const kIds[kActionCount] = {"plate1", "plate2", "plate3", "plate4", "plate5", "plate6",
                                        "plate7", "plate8", "plate9", "seat1",  "seat2",  "seat3",
                                        "seat4",  "item1",  "item2",  "item3",  "auto1",  "auto2",
                                        "auto3",  "pause1", "pause2", "pause3"};

// Both ends are excluded, as None and Count are markers and not keys. Read tests the raw integer
// here before casting it to a Key.
bool InRange(int v) { return v > static_cast<int>(Key::None) && v < static_cast<int>(Key::Count); }

}  // namespace

const Bindings& Defaults() {
    static const Bindings kDefaults = {Key::Digit1, Key::Digit2,  Key::Digit3, Key::Digit4, Key::Digit5,
                                       Key::Digit6, Key::Digit7,  Key::Digit8, Key::Digit9, Key::Q,
                                       Key::W,      Key::E,       Key::R,      Key::A,      Key::S,
                                       Key::D,      Key::Z,       Key::X,      Key::C,      Key::Space,
                                       Key::P,      Key::PadStart};
    return kDefaults;
}

// Seat1 has index 9, which gives "key.seat1". Action::Count has no id and must not be passed.
std::string PrefKey(Action a) { return std::string("key.") + kIds[static_cast<int>(a)]; }

// None and Count are listed too, so Bind refuses them by the same test as the menu keys.
bool Reserved(Key k) {
    switch (k) {
        case Key::None:
        case Key::Count:
        case Key::Tab:
        case Key::BackTab:
        case Key::Enter:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::F1:
        case Key::F11:
        case Key::PadA:
        case Key::PadB:
        case Key::PadUp:
        case Key::PadDown:
        case Key::PadLeft:
        case Key::PadRight:
            return true;
        default:
            return false;
    }
}

namespace {
// Read every frame by the shift's keys: kept per world, made again only when a value in
// the store changed.
struct BindingsCache : engine::PrefsReading<Bindings> {};
Bindings Read(engine::IPrefsStore& prefs);
}  // namespace

Bindings Current() {
    auto& w = engine::World::Current();
    return w.slots.Own<BindingsCache>().Get(w.prefs(), Read);
}

namespace {
// Merges store and defaults in two passes, so a stored choice beats another action's default
// whatever their order. Two actions never share a key, but one can end with None: with only plate1
// stored, as Digit2, plate2 finds its default taken and stays unbound.
Bindings Read(engine::IPrefsStore& prefs) {
    Bindings out{};
    out.fill(Key::None);
    auto used = [&](Key k) {
        for (Key b : out)
            if (b == k) return true;
        return false;
    };
    // Stored choices first, then the defaults where nothing (valid) is stored.
    for (int i = 0; i < kActionCount; ++i) {
        auto v = prefs.GetInt(PrefKey(static_cast<Action>(i)));
        if (!v || !InRange(*v)) continue;
        const Key k = static_cast<Key>(*v);
        // When two actions have the same key stored, the one earlier in the enum keeps it and the
        // later one is treated as having nothing stored.
        if (!Reserved(k) && !used(k)) out[static_cast<size_t>(i)] = k;
    }
    for (int i = 0; i < kActionCount; ++i) {
        auto& k = out[static_cast<size_t>(i)];
        if (k == Key::None && !used(Defaults()[static_cast<size_t>(i)]))
            k = Defaults()[static_cast<size_t>(i)];
    }
    return out;
}
}  // namespace

Key KeyOf(Action a) { return Current()[static_cast<size_t>(a)]; }

Action ActionOf(const Bindings& b, Key k) {
    for (int i = 0; i < kActionCount; ++i)
        if (b[static_cast<size_t>(i)] == k) return static_cast<Action>(i);
    return Action::Count;
}

BindResult Bind(Action a, Key k) {
    if (Reserved(k)) return {Refusal::Reserved, Action::Count};
    const Bindings now = Current();
    // Finding `a` itself as the holder is no conflict: binding an action to the key it already has
    // succeeds.
    const Action holder = ActionOf(now, k);
    if (holder != Action::Count && holder != a) return {Refusal::Taken, holder};
    auto& prefs = engine::World::Current().prefs();
    // Every binding is written out, so a later change of the defaults moves none of them.
    for (int i = 0; i < kActionCount; ++i) {
        const Key want = i == static_cast<int>(a) ? k : now[static_cast<size_t>(i)];
        prefs.SetInt(PrefKey(static_cast<Action>(i)), static_cast<int>(want));
    }
    return {};
}

// Deletes the entries instead of writing the defaults out, so the actions follow Defaults() again,
// even if that table changes later.
void ResetToDefaults() {
    auto& prefs = engine::World::Current().prefs();
    for (int i = 0; i < kActionCount; ++i) prefs.DeleteKey(PrefKey(static_cast<Action>(i)));
}

// The digit, letter and function key ranges are computed by offset, so they rely on those
// enumerators being consecutive: Key::D is 3 past Key::A and gives "D". An unbound action's None
// ends at the dash.
std::string Label(Key k) {
    const int v = static_cast<int>(k);
    if (k >= Key::Digit1 && k <= Key::Digit9) return std::to_string(v - static_cast<int>(Key::Digit1) + 1);
    if (k == Key::Digit0) return "0";
    if (k >= Key::A && k <= Key::Z)
        return std::string(1, static_cast<char>('A' + (v - static_cast<int>(Key::A))));
    if (k >= Key::F1 && k <= Key::F12) return "F" + std::to_string(v - static_cast<int>(Key::F1) + 1);
    switch (k) {
        case Key::Space:
            return "Space";
        case Key::Enter:
            return "Enter";
        case Key::Tab:
            return "Tab";
        case Key::BackTab:
            return "Shift+Tab";
        case Key::Up:
            return "↑";
        case Key::Down:
            return "↓";
        case Key::Left:
            return "←";
        case Key::Right:
            return "→";
        case Key::PadA:
            return "Pad A";
        case Key::PadB:
            return "Pad B";
        case Key::PadX:
            return "Pad X";
        case Key::PadY:
            return "Pad Y";
        case Key::PadStart:
            return "Pad Start";
        case Key::PadUp:
            return "Pad ↑";
        case Key::PadDown:
            return "Pad ↓";
        case Key::PadLeft:
            return "Pad ←";
        case Key::PadRight:
            return "Pad →";
        default:
            return "–";
    }
}

// Each test checks only the upper bound because the earlier groups have already returned, so the
// tests must stay in enum order. Seat3 is 11 and Seat1 is 9, so it is numbered 11 - 9 + 1 = 3.
std::string ActionName(Action a) {
    const int i = static_cast<int>(a);
    if (a <= Action::Plate9)
        return Localization::getStringFormat("keys_Plate", i - static_cast<int>(Action::Plate1) + 1);
    if (a <= Action::Seat4)
        return Localization::getStringFormat("keys_Seat", i - static_cast<int>(Action::Seat1) + 1);
    if (a <= Action::Item3)
        return Localization::getStringFormat("keys_Item", i - static_cast<int>(Action::Item1) + 1);
    if (a <= Action::Auto3)
        return Localization::getStringFormat("keys_Auto", i - static_cast<int>(Action::Auto1) + 1);
    return Localization::getStringFormat("keys_Pause", i - static_cast<int>(Action::Pause1) + 1);
}

}  // namespace keys
