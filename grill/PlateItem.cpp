/*
 * Runs one grill plate as a state machine over MeatState: a tap lays a raw piece, time carries it
 * to rare and later to burnt, and further taps turn, store or scrape it. UpdateStep drives the
 * clock and OnClickPlate the taps; automation goes through the same code. A change sets state
 * first and then calls ChangeMeatState, which restarts cookTime and works out the new limits.
 * CleanUpPlate is the exception and empties the plate directly. Stock, trays and messages are
 * reached through the callbacks in signals.
 */
#include "grill/PlateItem.h"

#include <algorithm>
#include <cmath>

#include "app/AD_Shop_System.h"
#include "app/GameManager.h"
#include "app/ShiftReplay.h"
#include "data/Codes.h"
#include "data/GlobalDefine.h"
#include "grill/ShiftContext.h"
#include "grill/ShiftHints.h"
#include "grill/ShiftLinks.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

using Define::AutoState;
using Define::MeatState;

namespace Define {
const char* MeatStateName(MeatState s) {
    switch (s) {
        case MeatState::None:
            return "None";
        case MeatState::Raw:
            return "Raw";
        case MeatState::Rare:
            return "Rare";
        case MeatState::Medium:
            return "Medium";
        case MeatState::WellDone:
            return "WellDone";
        case MeatState::OverCooked:
            return "OverCooked";
    }
    // Reached only by a value outside the enum.
    return "None";
}
}  // namespace Define

namespace {
int Idx(MeatState s) { return static_cast<int>(s); }
float Dt() { return engine::World::Current().time.deltaTime; }
// Null when the shift's setup has no meat, so callers check it. The pointer leads into the active
// setup; a plate copies the row into data when it lays a piece.
const Data::NewMeatData::Data* CurrentMeatRow() {
    const app::ShiftStats& stats = ShiftContext::ActiveSetup().stats;
    return stats.hasMeat ? &stats.meat : nullptr;
}
}  // namespace

float PlateItem::KitchenFactor() { return ShiftContext::ActiveSetup().stats.KitchenFactor(); }

void PlateItem::Awake() {
    engine::Node* n = node();
    plate_ = view::ImageOf(n, "plate");
    meat_ = view::ImageOf(n, "meat");
    stock_ = view::ImageOf(n, "stock");
    fly_ = view::ImageOf(n, "fly");
    notice_ = view::Child(n, "notice");
    noticeImage_ = view::ImageOf(n, "notice/noticeImage");
    autoMark_ = view::Child(n, "auto");
    firstHint_ = view::Child(n, "firstHint");
    fire_ = view::Child(n, "fire");
    smoke_ = view::Child(n, "smoke");
    eraser_ = view::Child(n, "eraser");
    burnWarn_ = view::ImageOf(n, "burnWarn");
    animator_ = n->GetComponent<engine::Animator>();
    auto& res = engine::World::Current().resources;
    // Ordered like MeatState from Raw on, so a state's picture sits at its value minus 1: Rare (2)
    // at 1, OverCooked (5) at 4.
    static const char* const kMeat[] = {"meat_raw", "meat_rare", "meat_medium", "meat_welldone",
                                        "meat_burnt"};
    for (int i = 0; i < 5; ++i) meatSprite[i] = res.LoadSprite(std::string("Texture/Game/meat/") + kMeat[i]);
    // The notices carry no words, so both language variants are the same pictures.
    noticeSprite[0] = noticeSprite[1] = res.LoadSprite("Texture/Game/meat/notice_turn");
    noticeSprite[2] = noticeSprite[3] = res.LoadSprite("Texture/Game/meat/notice_done");
    static const char* const kStock[] = {"stock_rare", "stock_medium", "stock_welldone"};
    for (int i = 0; i < 3; ++i)
        stockSprite_[i] = res.LoadSprite(std::string("Texture/Game/meat/") + kStock[i]);
    // True marks a player's tap; automation passes false, which keeps it out of the recording and
    // silences the refusal when no raw meat is left.
    if (auto* b = n->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClickPlate(true); });
}

bool PlateItem::noticeShown() const { return notice_ && notice_->activeSelf(); }

bool PlateItem::aboutToBurn() const {
    // Raw meat cannot burn and a burnt piece is past warning, so only the three cooked states
    // count.
    bool cooked = state == MeatState::Rare || state == MeatState::Medium || state == MeatState::WellDone;
    return cooked && overCookedTime - cookTime <= kBurnWarnLead;
}

bool PlateItem::burnWarningShown() const { return burnWarn_ && burnWarn_->node()->activeSelf(); }

void PlateItem::UpdateBurnWarning() {
    if (!burnWarn_) return;
    bool on = aboutToBurn();
    burnWarn_->node()->SetActive(on);
    if (!on) return;
    // The pale puff of "ready to turn" makes way for the dark smoke.
    view::SetActive(smoke_, false);
    // Blinks two and a half times a second (below three, the most a screen may flash)
    // and rises a little as the moment comes closer, so it reads at a glance among
    // nine plates and without telling colours apart. With reduced motion it stands
    // still, full and large: the smoke alone says the piece is about to burn.
    if (settings::ReducedMotion()) {
        burnWarn_->color.a = 1.f;
        burnWarn_->node()->rect.localScale = {1.15f, 1.15f};
        return;
    }
    // UpdateStep adds the frame's time after its burn check, so cookTime can pass the limit for
    // one frame before the piece burns; the clamp covers that frame.
    float left = std::max(0.f, overCookedTime - cookTime);
    float beat = std::fmod(left * kBurnWarnBlinksPerSecond, 1.f);
    // Bright for the first 55 % of each beat. At 2.5 blinks a second, 0.9 s left gives 2.25, a
    // beat of 0.25 and full alpha; 0.7 s left gives 0.75 and the dim 0.4.
    burnWarn_->color.a = beat < 0.55f ? 1.f : 0.4f;
    // aboutToBurn keeps left within the lead, so rise runs from 0 to 1 and the scale from 0.85 to
    // 1.15, passing 1.0 halfway.
    float rise = 1.f - left / kBurnWarnLead;
    burnWarn_->node()->rect.localScale = {0.85f + 0.3f * rise, 0.85f + 0.3f * rise};
}

void PlateItem::Initialize(int idx, engine::Node* spawnTr, const std::array<engine::Node*, 3>& targets,
                           PlateSignals rack) {
    index = idx;
    if (spawnTr) {
        node()->SetParent(spawnTr);
        node()->rect.anchorMin = node()->rect.anchorMax = {0.5f, 0.5f};
        node()->rect.anchoredPosition = {0, 0};
    }
    moveTarget = targets;
    signals = std::move(rack);
    if (plate_)
        plate_->SetSprite(
            GameManager::Singleton().GetFirePlateTexture(ShiftContext::ActiveSetup().stats.kitchenIcon));
    // PlayTurn hands these strings to the animator as they stand, indexed by state minus 2.
    // Changing a spelling here alone would break the match with the animator's states.
    aniNameArray = {"RareAni", "MedinumAni", "CumplateCook"};
    // Drops whatever the plate still held. False leaves it unlocked and without the eraser.
    CleanUpPlate(false);
    // The arrows over empty plates stay away once the player has laid meat in any shift.
    auto& my = Info::My::Singleton();
    ShowFirstHint(my.isFirst && !my.ShiftHintLearnt(ShiftHints::Lay));
    node()->SetActive(true);
}

void PlateItem::ShowFirstHint(bool on) { view::SetActive(firstHint_, on); }

void PlateItem::UpdateStep() {
    // A locked plate's clock stands still: a piece neither cooks nor burns during its turn
    // animation.
    if (isLock) return;
    if (state == MeatState::None || state == MeatState::OverCooked) return;
    // Burning is checked before ripeness, so a piece that has reached its limit can no longer be
    // turned or stored by automation in the same step. Both checks see the time up to the previous
    // frame.
    CheckOverCooked();
    CheckRipe();
    cookTime += Dt();
    UpdateBurnWarning();
}

void PlateItem::CheckOverCooked() {
    if (state == MeatState::Raw) {
        // Raw becomes rare by itself, without a tap or a turn.
        if (cookTime >= ripeTime) {
            state = MeatState::Rare;
            ChangeMeatState();
        }
        return;
    }
    if (state == MeatState::Rare || state == MeatState::Medium || state == MeatState::WellDone) {
        // cookTime restarted when this doneness began, so the limit counts from there and not from
        // the moment the piece became ripe.
        if (cookTime >= overCookedTime) {
            state = MeatState::OverCooked;
            ChangeMeatState();
            SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_Meat_Burnt);
            if (signals.burnt) signals.burnt();
        }
    }
}

void PlateItem::CheckRipe() {
    if (!isRipe) {
        // AutoState is one lower than the matching MeatState: a target of Medium (2) fits a piece
        // at Medium (3). With a full store MeatSave does nothing here, and the attempt repeats
        // each step until there is room or the piece burns.
        if (isAuto && Idx(state) == Idx(static_cast<MeatState>(static_cast<int>(autoState) + 1))) {
            MeatSave();
            return;
        }
        bool ripe = false;
        switch (state) {
            case MeatState::Raw:
            case MeatState::OverCooked:
            case MeatState::None:
                return;
            case MeatState::WellDone:
                // Well done has no further side to cook, so it counts as ripe from its first step.
                ripe = true;
                break;
            default:
                ripe = ripeTime <= cookTime && cookTime < ripeTime + data.meat_ReverseTime;
                break;
        }
        if (ripe) {
            isRipe = true;
            StopPulse();
            pulseRoutine_ = StartRoutine(PulseRoutine());
            // Under automation the player has nothing to do, so no notice appears; SetAutoState
            // makes up for it when automation ends on a ripe piece.
            if (!isAuto) SetNoticeTexture();
        }
        return;
    }
    // Still below the target doneness, so turn it. With a target of Medium (2), a ripe rare piece
    // gives 2 - 1 = 1, which is less than 2; once turned to medium, it is stored by the branch
    // above.
    if (isAuto && Idx(state) - 1 < static_cast<int>(autoState)) OnClickPlate(false);
}

void PlateItem::ChangeMeatState() {
    // Only while the arrow still shows on this plate, which includes the change made by laying the
    // first piece.
    if (firstHint_ && firstHint_->activeSelf() && signals.firstTurn) signals.firstTurn();
    view::SetActive(notice_, false);
    cookTime = 0;
    isRipe = false;
    if (burnWarn_) burnWarn_->node()->SetActive(false);
    view::SetActive(fire_, state == MeatState::OverCooked);
    bool cooked = state == MeatState::Rare || state == MeatState::Medium || state == MeatState::WellDone;
    if (stock_) {
        stock_->node()->SetActive(cooked);
        if (cooked) stock_->SetSprite(stockSprite_[Idx(state) - 2]);
    }
    if (meat_) {
        meat_->node()->SetActive(state != MeatState::None);
        if (state != MeatState::None) meat_->SetSprite(meatSprite[Idx(state) - 1]);
    }
    // Medium and well done are reached by a turn; rare comes about by itself and gets no
    // animation.
    bool turning = state == MeatState::Medium || state == MeatState::WellDone;
    if (animator_) animator_->SetEnabled(turning);
    if (turning) PlayTurn();
    if (state != MeatState::None && state != MeatState::OverCooked) {
        const auto* row = CurrentMeatRow();
        // The four cook times follow the states from Raw (index 0) to WellDone (index 3). Without
        // a meat row the base is 0, and the piece ripens at once.
        float base = row ? row->meat_CookTime[Idx(state) - 1] : 0.f;
        ripeTime = base * KitchenFactor();
        // Raw needs only ripeTime, since CheckOverCooked never burns it.
        if (state == MeatState::Raw) return;
        // The pulse called for this turn, so it ends here; a piece just become rare has none
        // running.
        if (turning) StopPulse();
        if (state == MeatState::WellDone) {
            // Well done lasts its own hold time, which the kitchen factor does not touch. Oil and
            // box 2 both add a share of the plain hold instead of compounding: a hold of 10 s with
            // 20 % oil and 30 % from the box gives 12 + 3 = 15 s.
            float hold = data.meat_CookTime[3];
            const app::ShiftSetup& setup = ShiftContext::ActiveSetup();
            overCookedTime = hold * (1.f + static_cast<float>(setup.stats.oilPercent) / 100.f);
            overCookedTime += hold * static_cast<float>(setup.buffs.Running(2)) / 100.f;
        } else {
            overCookedTime = data.meat_ReverseTime;
        }
        return;
    }
    StopPulse();
    StopSounds();
}

void PlateItem::PlayTurn() {
    if (!animator_) return;
    animator_->SetEnabled(true);
    // Medium gives 1 and well done 2, the values of MeatAniState.
    animator_->SetInteger("State", Idx(state) - 2);
    animator_->Play(aniNameArray[Idx(state) - 2], 0);
    // Taps and the cooking clock wait for as long as the animator reports for the state just
    // started.
    Lock(animator_->currentStateLength());
    StopSounds();
    // The sizzle itself is the rack's one voice (SizzleBed), not a loop per plate.
    sounds = SoundContainer::Singleton().PlaySoundChain({SoundType::Vrl_Effect_Meat_Turn});
}

void PlateItem::StopSounds() {
    if (!sounds.empty()) SoundContainer::Singleton().StopSound(sounds);
    sounds.clear();
}

void PlateItem::StopPulse() {
    // PulseRoutine never ends by itself, so leaving ripeness has to stop it and undo the smoke and
    // the scale it left.
    if (pulseRoutine_) StopRoutine(pulseRoutine_);
    pulseRoutine_ = {};
    view::SetActive(smoke_, false);
    if (meat_) meat_->node()->rect.localScale = {1, 1};
}

void PlateItem::OnClickPlate(bool isSelfTouch) {
    // Recorded before the lock check, so taps on a locked plate are in the recording too.
    if (isSelfTouch) app::ShiftRecorder::Singleton().Input(app::ReplayInput::Plate, index);
    if (isLock) return;
    switch (state) {
        case MeatState::None: {
            // takeRaw both asks for a raw piece and takes it, so nothing may fail between this
            // call and laying the meat. The quest counts follow only once the piece is really
            // taken.
            if (signals.takeRaw && signals.takeRaw()) {
                if (const auto* row = CurrentMeatRow()) data = *row;
                state = MeatState::Raw;
                auto& quest = QuestLink::Singleton();
                quest.Check_Quest_Cook_Steak(0);
                quest.Check_Quest_ShiftRecord(Data::QuestCode::ShiftSteaks, 1);
                quest.Check_Achieve(Data::AchievementCode::SteaksGrilled, 1);
                ChangeMeatState();
                StopSounds();
                sounds = SoundContainer::Singleton().PlaySoundChain({SoundType::Vrl_Effect_Meat_Place});
            } else if (isSelfTouch && signals.refused) {
                signals.refused(Localization::getString("InGame14"));
            }
            return;
        }
        case MeatState::Raw:
            return;
        case MeatState::Rare:
        case MeatState::Medium:
            // The same tap means two things. With a ripeTime of 4 s, a tap on a rare piece at 3 s
            // stores it as rare, while one at 5 s turns it towards medium.
            if (isRipe) {
                state = static_cast<MeatState>(Idx(state) + 1);
                ChangeMeatState();
            } else {
                MeatSave();
            }
            return;
        case MeatState::WellDone:
            MeatSave();
            return;
        case MeatState::OverCooked:
            // The burnt piece stays until the rack acts on this signal; the plate does not clear
            // itself.
            if (signals.scrape) signals.scrape(index);
            return;
    }
}

void PlateItem::MeatSave() {
    int i = Idx(state) - 2;
    // Only the three cooked states have a store, so raw, burnt and empty plates stop here.
    if (i < 0 || i > 2 || !signals.trayHasRoom) return;
    if (signals.trayHasRoom(i)) {
        if (flightRoutine_) StopRoutine(flightRoutine_);
        StopSounds();
        // Copied because state is emptied just below, while the flight still needs the doneness
        // for its picture and its store.
        MeatState s = state;
        flightRoutine_ = StartRoutine(FlightRoutine(s));
        state = MeatState::None;
        // The plate is free at once; the flying picture is a separate image, so a new piece can be
        // laid while the last one is still in the air.
        ChangeMeatState();
    } else if (!isAuto) {
        // "InGame" + (state + 5): the rare, medium and well-done store is full.
        static const char* const kFull[] = {"InGame7", "InGame8", "InGame9"};
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_Tray_Full);
        if (signals.refused)
            signals.refused(Localization::getStringFormat(kFull[i], Define::MeatStateName(state)));
    }
}

void PlateItem::SetNoticeTexture() {
    bool korean = Info::My::Singleton().lang_Option == 2;
    if (noticeImage_) {
        if (state == MeatState::Rare || state == MeatState::Medium)
            noticeImage_->SetSprite(noticeSprite[korean ? 0 : 1]);
        else if (state == MeatState::WellDone)
            noticeImage_->SetSprite(noticeSprite[korean ? 2 : 3]);
    }
    view::SetActive(notice_, true);
}

void PlateItem::SetAutoState(AutoState s, float wait) {
    bool wasAuto = isAuto;
    isAuto = s != AutoState::None;
    // CheckRipe gave this piece no notice while automation looked after it, and will not come back
    // to it now that isRipe is set.
    if (wasAuto && !isAuto && isRipe) SetNoticeTexture();
    view::SetActive(autoMark_, isAuto);
    if (wait > 0) Lock(wait);
    autoState = s;
}

void PlateItem::Lock(float seconds) {
    // The newest lock replaces the running one and does not add to it: a lock of 0.5 s set during
    // one of 2 s frees the plate after 0.5 s.
    if (lockRoutine_) StopRoutine(lockRoutine_);
    lockRoutine_ = StartRoutine(LockRoutine(seconds));
}

engine::Routine PlateItem::LockRoutine(float seconds) {
    isLock = true;
    co_await engine::WaitSeconds{seconds};
    isLock = false;
    lockRoutine_ = {};
}

engine::Routine PlateItem::PulseRoutine() {
    view::SetActive(smoke_, true);
    float p = 0.5f;
    for (;;) {
        co_await engine::WaitFrame{};
        p -= Dt();
        // One beat lasts half a second and then starts over.
        if (p <= 0) p = 0.5f;
        if (!meat_) continue;
        // The first half of the beat heads for 105 % and the second back to normal size. The step
        // shrinks as p falls: at p = 0.4 the scale covers 80 % of the remaining way, at p = 0.2
        // only 40 %.
        engine::Vec2 target = p > 0.25f ? engine::Vec2{1.05f, 1.05f} : engine::Vec2{1, 1};
        float f = std::clamp(2 * p, 0.f, 1.f);
        auto& sc = meat_->node()->rect.localScale;
        sc = sc + (target - sc) * f;
    }
}

engine::Routine PlateItem::FlightRoutine(MeatState s) {
    int i = Idx(s) - 2;
    engine::Vec2 start{0, 0}, delta{0, 0}, startScale{1, 1};
    if (fly_) {
        fly_->SetSprite(meatSprite[Idx(s) - 1]);
        start = fly_->node()->rect.anchoredPosition;
        startScale = fly_->node()->rect.localScale;
        fly_->node()->SetActive(true);
        // The distance is measured between canvas centres because the plate and its target can
        // have different parents. Without a target the picture only shrinks on the spot.
        if (moveTarget[i]) delta = moveTarget[i]->CanvasCenter() - node()->CanvasCenter();
    }
    // Reported before the first wait, so the piece counts as stored when it takes off, and a
    // clean-up during the flight does not lose it.
    if (signals.stored) signals.stored(s);
    float t = 0;
    while (t < 0.2f && fly_) {
        // The flight takes 0.2 s. At 0.1 s f is 0.5: half the way, and a scale of 0.75 on its way
        // from 1 to 0.5.
        float f = std::clamp(5 * t, 0.f, 1.f);
        fly_->node()->rect.anchoredPosition = start + delta * f;
        fly_->node()->rect.localScale = {startScale.x + (0.5f - startScale.x) * f,
                                         startScale.y + (0.5f - startScale.y) * f};
        co_await engine::WaitFrame{};
        t += Dt();
    }
    // Back over the meat at full size, since the next flight starts from wherever this image
    // stands.
    if (fly_) {
        fly_->node()->SetActive(false);
        fly_->node()->rect.anchoredPosition =
            meat_ ? meat_->node()->rect.anchoredPosition : engine::Vec2{0, 0};
        fly_->node()->rect.localScale = {1, 1};
    }
    flightRoutine_ = {};
}

engine::Routine PlateItem::EraserRoutine() {
    view::SetActive(eraser_, true);
    // As long as the lock set in CleanUpPlate, so the eraser is seen while the plate takes no
    // taps.
    co_await engine::WaitSeconds{kEraserLength};
    view::SetActive(eraser_, false);
    eraserRoutine_ = {};
}

// Empties the plate in any state without storing the piece or raising a signal. The automation
// setting is left alone, so an automated plate stays automated.
void PlateItem::CleanUpPlate(bool isItem) {
    if (animator_) animator_->SetEnabled(false);
    isRipe = false;
    isLock = false;
    state = MeatState::None;
    cookTime = 0;
    // This also kills a running LockRoutine before it can release the plate, which is why isLock
    // is cleared by hand.
    StopAllRoutines();
    lockRoutine_ = pulseRoutine_ = flightRoutine_ = eraserRoutine_ = {};
    StopSounds();
    if (stock_) stock_->node()->SetActive(false);
    view::SetActive(notice_, false);
    if (meat_) {
        meat_->node()->SetActive(false);
        meat_->node()->rect.localScale = {1, 1};
    }
    view::SetActive(fire_, false);
    if (fly_) {
        fly_->node()->SetActive(false);
        fly_->node()->rect.anchoredPosition =
            meat_ ? meat_->node()->rect.anchoredPosition : engine::Vec2{0, 0};
        fly_->node()->rect.localScale = {1, 1};
    }
    view::SetActive(smoke_, false);
    if (burnWarn_) burnWarn_->node()->SetActive(false);
    view::SetActive(eraser_, false);
    // Has to come last: any earlier, StopAllRoutines would end the new lock and the eraser as
    // well.
    if (isItem) {
        Lock(kEraserLength);
        eraserRoutine_ = StartRoutine(EraserRoutine());
    }
}
