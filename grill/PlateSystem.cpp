/*
 * Keeps one pool of grill plates alive across shifts and links them to the stock, the trays and
 * the screen. Awake finds the widgets, then Initialize must run at each shift start to set the
 * shift and event pointers, refill the trays, lay out the plates and apply the auto switch. From
 * there UpdateStep drives the plates, and they answer through the callbacks built in Signals,
 * which take raw stock, fill trays and count burnt pieces. Switch changes, whether tapped,
 * replayed or made at the start, pass through one listener to SetAutoProcess, which hands the
 * target to the plates.
 */
#include "grill/PlateSystem.h"

#include <algorithm>

#include "app/AD_Shop_System.h"
#include "app/GameManager.h"
#include "app/ShiftReplay.h"
#include "data/GameplayTables.h"
#include "data/GlobalDefine.h"
#include "grill/PlateItem.h"
#include "grill/ShiftContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"

using Define::AutoState;
using Define::MeatState;

namespace {
// The position is the item number handed to useItem; slot 0, the scraper, is also the one whose
// highlight UpdateItemHightLight drives, so the order must hold.
const char* const kItemNames[] = {"scraper", "breakTime", "fullSteak"};
// Same order as the AutoState values, which OnClickAutoToggle computes as position + 1.
const char* const kAutoNames[] = {"autoRare", "autoMedium", "autoWellDone"};
int KitchenIcon() { return ShiftContext::ActiveSetup().stats.kitchenIcon; }
}  // namespace

// Finds the rack that Awake bound to the current world's slots, so it gives null without a world,
// before Awake and after OnDestroy.
PlateSystem* PlateSystem::Singleton() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<PlateSystem>() : nullptr;
}

void PlateSystem::Awake() {
    world()->slots.Bind(this);
    engine::Node* n = node();
    plateContainer_ = view::Child(n, "plates");
    // One layout for each rack size from 4 to 9 plates; SetPlate picks it by plates in use minus
    // 4.
    for (int l = 0; l < 6; ++l) plateContents_[l] = view::Child(n, "layouts/layout" + std::to_string(l));
    // The trays and the item bar are the rack's neighbours on the shift's screen.
    static const char* const kStores[] = {"rare", "medium", "wellDone"};
    engine::Node* screen = n->parent();
    if (engine::Node* stores = screen ? screen->Find("stores") : nullptr)
        for (int i = 0; i < 3; ++i) savePoints_[i] = view::Child(stores, std::string(kStores[i]) + "/icon");
    stand_ = view::ImageOf(n, "stand");
    engine::Node* bottom = screen ? screen->Find("bottom") : nullptr;
    auto& res = engine::World::Current().resources;
    toggleStateSprite_[0] = res.LoadSprite("Texture/Game/grill/toggle_on");
    toggleStateSprite_[1] = res.LoadSprite("Texture/Game/grill/toggle_off");
    // Without a bottom bar the button and switch arrays stay null, which is why later code checks
    // each entry before using it.
    for (int i = 0; i < 3 && bottom; ++i) {
        if (engine::Node* b = view::Child(bottom, kItemNames[i])) {
            itemButtons_[i] = b->GetComponent<engine::Button>();
            itemHighlights_[i] = b->Find("highlight");
        }
        if (engine::Node* t = view::Child(bottom, kAutoNames[i])) {
            autoToggles_[i] = t->GetComponent<engine::Toggle>();
            toggleIcons_[i] = view::ImageOf(t, "icon");
            toggleStates_[i] = view::ImageOf(t, "state");
        }
    }
    // The auto grill has one target for all its plates, so its switches are one
    // group: turning one on turns the others off (and shows them off), and all off
    // is allowed. Otherwise two could show "on" while the plates follow only the
    // last, and switching either off would stop the auto grill under the other.
    if (bottom && autoToggles_[0] && !autoToggles_[0]->group) {
        auto* group = bottom->GetComponent<engine::ToggleGroup>();
        if (!group) group = bottom->AddComponent<engine::ToggleGroup>();
        group->allowSwitchOff = true;
        for (auto* t : autoToggles_)
            if (t) t->SetGroup(group);
    }
}

void PlateSystem::OnDestroy() { world()->slots.Unbind(this); }

int PlateSystem::PlatesInUse() { return ShiftContext::ActiveSetup().stats.plates; }

// The box value counts only while the box is running; otherwise 0 goes into the tray formula,
// whatever value was passed.
int PlateSystem::StartStoreCount(int questLevel, bool box1Running, int box1Value) {
    return AD_Shop_System::TrayStartPieces(questLevel, box1Running ? box1Value : 0);
}

void PlateSystem::Initialize(ShiftContext& shift, ShiftEvents& events) {
    // Both are borrowed, not owned: the plate callbacks read them later, so they must stay alive
    // for as long as the plates are in use.
    shift_ = &shift;
    events_ = &events;
    initializing_ = true;
    // Clears the flag on every way out of Initialize, so player switch changes are recorded again
    // afterwards.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{initializing_};
    const app::ShiftSetup& setup = shift.setup;
    int box1 = setup.buffs.Running(1);
    int start = StartStoreCount(setup.questLevel, box1 > 0, box1);
    trays.fill(start);
    SetKitchenTexture();
    SetBtnTexture();
    // Has to come before the auto switch is applied below, because SetAutoProcess passes over
    // plates whose node is inactive.
    SetPlate();
    UpdateAutoToggle();
    useMeatCount = 0;
    burntCount = 0;
    // The rack is initialized again for later shifts but keeps its widgets, so listeners are added
    // once; a second set would record and handle each tap twice.
    if (!wired_) {
        wired_ = true;
        for (int i = 0; i < 3; ++i)
            if (autoToggles_[i])
                autoToggles_[i]->onValueChanged.AddListener([this, i](bool on) {
                    // The switch the shift's start turns on again is no input of the player's.
                    if (!initializing_)
                        app::ShiftRecorder::Singleton().Input(
                            on ? app::ReplayInput::AutoOn : app::ReplayInput::AutoOff, i);
                    OnClickAutoToggle(on, i);
                });
        for (int i = 0; i < 3; ++i)
            if (itemButtons_[i])
                itemButtons_[i]->onClick.AddListener([this, i] {
                    // Looked up at the moment of the click, so the shift may set or replace
                    // useItem after the rack has been initialized.
                    if (useItem) useItem(i);
                });
    }
    for (auto* h : itemHighlights_) view::SetActive(h, false);
    // With any auto-grill level the shift starts on the well done switch. Turning it on works
    // through the listener wired above, so this step must stay after the wiring.
    if (setup.stats.autoGrill > 0 && autoToggles_[2]) {
        if (autoToggles_[2]->isOn())
            OnClickAutoToggle(true, 2);  // already on from the last shift: apply again
        else
            autoToggles_[2]->SetIsOn(true);
    }
}

void PlateSystem::SetKitchenTexture() {
    if (stand_) stand_->SetSprite(GameManager::Singleton().GetKitchenTexture(KitchenIcon()));
}

void PlateSystem::SetBtnTexture() {
    int n = KitchenIcon();
    auto normal = GameManager::Singleton().GetItemBtnTexture(n, false);
    auto pressed = GameManager::Singleton().GetItemBtnTexture(n, true);
    for (auto* b : itemButtons_) {
        if (!b) continue;
        if (auto* img = b->node()->GetComponent<engine::Image>()) img->SetSprite(normal);
        // Pressed and disabled share one sprite, and RefreshLook follows so the button shows the
        // new set at once.
        b->look.pressedSprite = b->look.disabledSprite = pressed;
        b->RefreshLook();
    }
    for (auto* t : autoToggles_)
        if (t)
            if (auto* img = t->node()->GetComponent<engine::Image>()) img->SetSprite(normal);
}

void PlateSystem::SetPlate() {
    // Plates are created once, all kPlates of them, and reused later. If the template is missing
    // at the first one, the list stays empty and the next shift tries again.
    if (plateItemList.empty()) {
        for (int i = 0; i < kPlates; ++i) {
            engine::Node* made = engine::Templates::Instantiate("Prefabs/UI/PlateItem",
                                                                plateContainer_ ? plateContainer_ : node());
            if (!made) {
                engine::Log::Error("===> the grill has no plate template; no plates this shift");
                break;
            }
            made->SetName("Plate" + std::to_string(i));
            made->SetActive(false);
            plateItemList.push_back(made->GetComponent<PlateItem>());
        }
    } else {
        for (auto* p : plateItemList) {
            if (!p) continue;
            // Wiped and hidden first, so nothing from the last shift remains and only plates
            // initialized below come back into use.
            p->CleanUpPlate(false);
            p->node()->SetActive(false);
        }
    }
    // Valid for 4 to 9 plates only: 4 gives layout 0 and 9 gives layout 5, the last entry of
    // plateContents_.
    int level = PlatesInUse() - 4;
    engine::Node* layout = plateContents_[level];
    for (int i = 0; i < PlatesInUse() && i < static_cast<int>(plateItemList.size()); ++i) {
        if (!plateItemList[i]) continue;
        plateItemList[i]->Initialize(i, layout ? layout->GetChild(i) : nullptr, savePoints_, Signals());
    }
}

// The callbacks capture this rack, so they must not be called once it is gone. They read shift_,
// events_ and scrape when called, not when built.
PlateSignals PlateSystem::Signals() {
    PlateSignals s;
    s.takeRaw = [this] {
        // A refusal changes nothing; on success the used count and the shift's stock move
        // together, one piece each.
        if (!shift_ || !events_ || shift_->remainMeatCount <= 0) return false;
        useMeatCount += 1;
        shift_->TakeStock(1);
        return true;
    };
    s.trayHasRoom = [this](int tray) { return trays[tray] < ShiftContext::GetFinalStorageMax(); };
    s.stored = [this](MeatState state) { SaveMeat(state); };
    s.burnt = [this] {
        ++burntCount;
        UpdateItemHightLight();
    };
    s.firstTurn = [this] { DisableFirstMeatNotice(); };
    s.refused = [this](const std::string& text) {
        if (events_) events_->OpenIngameMessage(text, 0.5f);
    };
    s.scrape = [this](int plate) {
        if (scrape) scrape(plate);
    };
    return s;
}

void PlateSystem::UpdateStep() {
    // Bounded by the plates really built as well, since creation may have stopped early.
    int n = std::min<int>(PlatesInUse(), static_cast<int>(plateItemList.size()));
    int cooking = 0;
    for (int i = 0; i < n; ++i)
        if (plateItemList[i]) {
            plateItemList[i]->UpdateStep();
            if (plateItemList[i]->sizzling()) ++cooking;
        }
    // While the game is paused (the pause menu) nothing cooks: the grill fades out on
    // the real clock and swells back in when the shift goes on.
    const auto& time = world()->time;
    if (time.timeScale <= 0)
        sizzle_.Update(0, time.unscaledDeltaTime);
    else
        sizzle_.Update(cooking, time.deltaTime);
}

void PlateSystem::SaveMeat(MeatState state) {
    // Meat states 2, 3 and 4 map to trays 0, 1 and 2; state 3, for example, lands in tray 1. Other
    // states belong to no tray and are ignored.
    int i = static_cast<int>(state) - 2;
    if (i < 0 || i > 2) return;
    const int capacity = ShiftContext::GetFinalStorageMax();
    // A piece arriving at a full tray is not counted, so a tray never grows past its capacity
    // here.
    if (trays[i] >= capacity) return;
    trays[i] += 1;
    if (events_) events_->UpdateTrays(trays, capacity);
}

// Replaces the counts instead of adding to them. The caller picks a count within capacity and
// refreshes the tray display itself.
void PlateSystem::FullChargeMeat(int count) { trays.fill(count); }

void PlateSystem::DisablePlates() {
    sizzle_.Stop();
    for (auto* p : plateItemList)
        if (p) p->CleanUpPlate(false);
    trays.fill(0);
    if (events_) events_->UpdateTrays(trays, ShiftContext::GetFinalStorageMax());
}

// An index of -1 takes the first visible burnt plate in rack order. An explicit index is cleaned
// whatever is on it, so the caller must already know it is burnt; other indexes do nothing.
void PlateSystem::RemoveOneBurnPlate(int index) {
    PlateItem* chosen = nullptr;
    if (index == -1) {
        for (auto* p : plateItemList)
            if (p && p->node()->activeSelf() && p->isBurn()) {
                chosen = p;
                break;
            }
    } else if (index >= 0 && index < static_cast<int>(plateItemList.size())) {
        chosen = plateItemList[index];
    }
    if (chosen) chosen->CleanUpPlate(true);
}

bool PlateSystem::isNotBurn() const {
    for (auto* p : plateItemList)
        if (p && p->isBurn()) return false;
    return true;
}

// Worked out afresh from the plates and the scraper count, so call it after either changes.
void PlateSystem::UpdateItemHightLight() {
    bool lit = !isNotBurn() && shift_ && shift_->total_Scraper_Count > 0;
    view::SetActive(itemHighlights_[0], lit);
}

void PlateSystem::UpdateAutoToggle() {
    bool on = ShiftContext::ActiveSetup().stats.autoGrill > 0;
    // The factor goes into all four channels, so a switch without auto grill is both darker and
    // half transparent.
    float x = on ? 1.f : 0.5f;
    for (int i = 0; i < 3; ++i) {
        if (autoToggles_[i]) {
            autoToggles_[i]->SetInteractable(on);
            if (auto* img = autoToggles_[i]->node()->GetComponent<engine::Image>()) img->color = {x, x, x, x};
        }
        if (toggleIcons_[i]) toggleIcons_[i]->color = {x, x, x, x};
    }
}

void PlateSystem::OnClickAutoToggle(bool isOn, int index) {
    // A switch turned off because another one went on makes no click of its own.
    bool anotherOn = false;
    for (int i = 0; i < 3; ++i)
        if (i != index && autoToggles_[i] && autoToggles_[i]->isOn()) anotherOn = true;
    if (isOn || !anotherOn) SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // Switch 0 becomes AutoState 1, switch 2 becomes 3; off sends None to the plates.
    SetAutoProcess(isOn ? static_cast<AutoState>(index + 1) : AutoState::None);
    if (auto* s = toggleStates_[index]) {
        s->SetSprite(toggleStateSprite_[isOn ? 0 : 1]);
        if (s->sprite) s->SetNativeSize();
    }
}

void PlateSystem::SetAutoProcess(AutoState state) {
    auto& random = engine::World::Current().random;
    int level = ShiftContext::ActiveSetup().stats.autoGrill;
    int n = static_cast<int>(plateItemList.size());
    if (state != AutoState::None) {
        // The upgrade level is the number of plates served, from plate 0 up: level 3 covers plates
        // 0 to 2.
        for (int i = 0; i < level && i < kPlates && i < n; ++i) {
            PlateItem* p = plateItemList[i];
            if (!p || !p->node()->activeSelf()) continue;
            // Spreads the plates' starts. Plate 2 waits between 0.3 and 1; from plate 7 the lower
            // bound passes 1 (1.05), so the bounds are swapped to keep the range ascending.
            float a = 0.15f * static_cast<float>(i), b = 1.f;
            float w = a <= b ? random.Range(a, b) : random.Range(b, a);
            p->SetAutoState(state, w);
        }
    } else {
        // Switching off ignores the level and reaches every visible plate.
        for (auto* p : plateItemList)
            if (p && p->node()->activeSelf()) p->SetAutoState(AutoState::None, 0);
    }
}

void PlateSystem::DisableFirstMeatNotice() {
    for (auto* p : plateItemList)
        if (p) p->ShowFirstHint(false);
}

// Goes through the switch itself, so its sprite, its group and the plates follow as they do for a
// tap.
void PlateSystem::SetAutoSwitch(int index, bool on) {
    if (index < 0 || index >= 3 || !autoToggles_[index]) return;
    autoToggles_[index]->SetIsOn(on);
}
