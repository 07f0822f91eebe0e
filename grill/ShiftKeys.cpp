/*
 * Turns key and pad presses into clicks on what the running shift shows, once a frame. Update
 * looks up the shift, the plate rack and the guests in the world's slots and reads the bindings
 * afresh, so a rebound key works from the next frame. Pause is looked at first and ends the frame;
 * plates, items, auto switches and seats follow. Apart from pause, a key clicks the widget on
 * screen instead of calling the shift's rules itself. The same pass hands the key labels to the
 * focus layer while hints are visible.
 */
#include "grill/ShiftKeys.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/KeyBindings.h"
#include "app/UIManager.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Selectables.h"
#include "platform/engine/World.h"

namespace {

// The plates in use in reading order: rows from the top, left to right in a row.
std::vector<engine::Node*> PlatesOnScreen(PlateSystem& rack) {
    std::vector<engine::Node*> plates;
    for (PlateItem* p : rack.plateItemList)
        if (p && p->node()->activeInHierarchy()) plates.push_back(p->node());
    // Centres no more than 12 apart in height count as one row, so plates at y 100 and 108 are
    // ordered by x, while 100 and 120 are two rows.
    std::stable_sort(plates.begin(), plates.end(), [](engine::Node* a, engine::Node* b) {
        const engine::Vec2 pa = a->CanvasCenter(), pb = b->CanvasCenter();
        if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return plates;
}

void Press(engine::Node* n) {
    if (!n) return;
    if (auto* b = n->GetComponent<engine::Button>()) b->Click();
}

// A switch that is locked or hidden ignores its key; otherwise the flip goes through the toggle's
// own click handler, as a pointer click does.
void Flip(engine::Toggle* t) {
    if (!t || !t->interactable || !t->isActiveAndEnabled()) return;
    engine::PointerEventData e;
    t->OnPointerClick(e);
}

}  // namespace

ShiftKeys& ShiftKeys::Install(engine::World& world) {
    // A bound instance whose node was destroyed doesn't count: a new one is made and takes over
    // the slot.
    if (auto* k = world.slots.Find<ShiftKeys>(); k && !k->node()->destroyed()) return *k;
    auto* made = world.persistentRoot().AddChild("ShiftKeys")->AddComponent<ShiftKeys>();
    world.slots.Bind(made);
    return *made;
}

void ShiftKeys::Update() {
    engine::World& w = *world();
    InGame* shift = w.slots.Find<InGame>();
    if (!shift || shift->state.isEndGame || !UIManager::isZeroStack()) return;
    auto& in = w.input;
    const bool hints = w.focus.visible(w);
    // As bound in the controls page (app/KeyBindings.h).
    const keys::Bindings bound = keys::Current();
    // The offset is added to the action's number, so Plate1, Item1, Auto1 and Seat1 must each be
    // followed directly by the rest of their group in keys::Action.
    auto keyOf = [&](keys::Action a, int offset = 0) {
        return bound[static_cast<size_t>(static_cast<int>(a) + offset)];
    };

    // Returning here keeps another key pressed in the same frame from acting on the shift behind
    // the menu.
    if (in.TakeAnyKeyDown(keyOf(keys::Action::Pause1), keyOf(keys::Action::Pause2),
                          keyOf(keys::Action::Pause3))) {
        shift->OnClickPauseMenu();
        return;
    }

    // The plates and seats are put in reading order only for a key that names one or
    // for the labels: most frames have neither.
    bool digit = false;
    // This only asks whether a key went down; taking it is left to the loops below, which know
    // what it presses.
    for (int i = 0; i < 9 && !digit; ++i) digit = in.GetKeyDown(keyOf(keys::Action::Plate1, i));
    bool seatKey = false;
    for (int k = 0; k < 4 && !seatKey; ++k) seatKey = in.GetKeyDown(keyOf(keys::Action::Seat1, k));

    if (PlateSystem* rack = w.slots.Find<PlateSystem>()) {
        auto plates = hints || digit ? PlatesOnScreen(*rack) : std::vector<engine::Node*>{};
        // Plates past the ninth have no key and get no label.
        for (size_t i = 0; i < plates.size() && i < 9; ++i) {
            const auto key = keyOf(keys::Action::Plate1, static_cast<int>(i));
            if (in.TakeKeyDown(key)) Press(plates[i]);
            if (hints) w.focus.AddHint(plates[i], keys::Label(key));
        }
        for (int i = 0; i < 3; ++i) {
            const engine::Key itemKey = keyOf(keys::Action::Item1, i),
                              autoKey = keyOf(keys::Action::Auto1, i);
            engine::Button* item = rack->itemButton(i);
            if (item && in.TakeKeyDown(itemKey)) item->Click();
            if (hints && item && item->node()->activeInHierarchy())
                w.focus.AddHint(item->node(), keys::Label(itemKey));
            engine::Toggle* automatic = rack->autoToggle(i);
            if (automatic && in.TakeKeyDown(autoKey)) Flip(automatic);
            if (hints && automatic && automatic->node()->activeInHierarchy())
                w.focus.AddHint(automatic->node(), keys::Label(autoKey));
        }
    }

    if (CustomerSystem* guests = hints || seatKey ? w.slots.Find<CustomerSystem>() : nullptr) {
        // Seats are numbered from the left as the player sees them.
        std::array<int, 4> order{0, 1, 2, 3};
        // Maps key position to seat index: seats 0 to 3 at x 300, 100, 200 and 400 give the order
        // 1, 2, 0, 3, so the first key serves seat 1.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            auto* na = guests->spawnPos[static_cast<size_t>(a)];
            auto* nb = guests->spawnPos[static_cast<size_t>(b)];
            return na && nb && na->CanvasCenter().x < nb->CanvasCenter().x;
        });
        for (int k = 0; k < 4; ++k) {
            const int seat = order[static_cast<size_t>(k)];
            engine::Node* where = guests->spawnPos[static_cast<size_t>(seat)];
            if (!where) continue;
            Customer* guest = nullptr;
            for (Customer* c : guests->SpawnList())
                if (c && c->Index() == seat && c->node()->activeInHierarchy()) guest = c;
            const engine::Key seatKey = keyOf(keys::Action::Seat1, k);
            // The key is taken before the guest is checked, so pressing it for an empty seat uses
            // it up without effect.
            if (in.TakeKeyDown(seatKey) && guest) Press(guest->node());
            // An empty seat still shows its label, placed at the seat itself.
            if (hints) w.focus.AddHint(guest ? guest->node() : where, keys::Label(seatKey));
        }
    }
}
