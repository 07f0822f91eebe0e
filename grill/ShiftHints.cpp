#include "grill/ShiftHints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/UIManager.h"
#include "data/Codes.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/NewBuffSystem.h"
#include "grill/OrderInfo.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

using Define::MeatState;

namespace {
constexpr float kCanvasW = 720;
constexpr float kGap = 6;        // between the hand's tip and what it points at
constexpr float kTopBar = 104;   // the clock, money and pause button
constexpr float kBottom = 1140;  // the item buttons and auto switches
constexpr float kLineY = 430;    // where the line sits when the screen allows it there

bool Cooked(MeatState s) {
    return s == MeatState::Rare || s == MeatState::Medium || s == MeatState::WellDone;
}

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    engine::Rect i = a.Intersect(b);
    return i.w * i.h;
}

const char* KeyOf(int hint) {
    switch (hint) {
        case ShiftHints::Lay:
            return "hint_Lay";
        case ShiftHints::Turn:
            return "hint_Turn";
        case ShiftHints::TakeOff:
            return "hint_TakeOff";
        case ShiftHints::Serve:
            return "hint_Serve";
        case ShiftHints::Hearts:
            return "hint_Hearts";
    }
    return "";
}
}  // namespace

void ShiftHints::Awake() {
    engine::Node* n = node();
    hand_ = view::Child(n, "hand");
    line_ = view::Child(n, "line");
    heartIcon_ = view::Child(n, "line/heart");
    text_ = view::TextOf(n, "line/text");
    Hide();
}

void ShiftHints::Hide() {
    view::SetActive(hand_, false);
    view::SetActive(line_, false);
    shown_ = 0;
    target_ = nullptr;
    look_ = true;
}

void ShiftHints::LateUpdate() {
    InGame* game = world()->slots.Find<InGame>();
    auto& my = Info::My::Singleton();
    if (!game || my.ShiftHintLearnt(kAll)) return Hide();
    Learn(*game);
    // Only over a running grill: not behind the start, the pause menu or the results.
    if (!game->state.isInitialize || game->state.isEndGame || !UIManager::isZeroStack()) return Hide();
    Choose(*game);
}

void ShiftHints::Learn(InGame& game) {
    auto& my = Info::My::Singleton();
    PlateSystem* rack = game.state.plateSystem;
    CustomerSystem* guests = game.state.customerSystem;
    const int laid = rack ? rack->useMeatCount : 0;
    const int served = guests ? guests->satisfiedCount : 0;
    const float hearts = game.state.hearts.curHp;
    // A restarted shift counts from nothing again: take it as it stands.
    const bool fresh =
        laid < laid_ || served < served_ || !rack || plates_.size() != rack->plateItemList.size();
    if (!fresh) {
        if (laid > laid_) my.LearnShiftHint(Lay);
        if (served > served_) my.LearnShiftHint(Serve);
        if (hearts < hearts_ && game.state.isInitialize && !game.state.isEndGame) heartLost_ = true;
        for (size_t i = 0; i < plates_.size(); ++i) {
            PlateItem* p = rack->plateItemList[i];
            if (!p) continue;
            const Seen& was = plates_[i];
            if (was.isAuto || p->isAuto) continue;  // the auto grill did it, not the player
            bool turned = (was.state == MeatState::Rare && p->state == MeatState::Medium) ||
                          (was.state == MeatState::Medium && p->state == MeatState::WellDone);
            if (turned) my.LearnShiftHint(Turn);
            if (Cooked(was.state) && p->state == MeatState::None && p->flying()) my.LearnShiftHint(TakeOff);
        }
    }
    laid_ = laid;
    served_ = served;
    hearts_ = hearts;
    plates_.clear();
    if (rack)
        for (PlateItem* p : rack->plateItemList) plates_.push_back(p ? Seen{p->state, p->isAuto} : Seen{});
}

void ShiftHints::Choose(InGame& game) {
    auto& my = Info::My::Singleton();
    const float dt = world()->time.deltaTime;
    // The hearts note first, once: the hearts are what ends a first shift.
    if (heartLost_ && !my.ShiftHintLearnt(Hearts)) {
        heartsNote_ += dt;
        if (heartsNote_ < kHeartsNoteSeconds) {
            engine::Node* bar = view::Child(game.node(), "SafeArea/hearts");
            return Show(Hearts, bar, dt);
        }
        my.LearnShiftHint(Hearts);
    }
    PlateSystem* rack = game.state.plateSystem;
    CustomerSystem* guests = game.state.customerSystem;
    if (!rack) return Hide();
    auto usable = [](PlateItem* p) { return p && p->node()->activeInHierarchy() && !p->isLock; };

    // Serve: a seated guest whose order the store holds.
    std::array<int, 3> waiting{};
    if (guests)
        for (Customer* c : guests->SpawnList()) {
            if (!c || !c->isSpawn || !c->node()->activeInHierarchy()) continue;
            int type = c->buffCode == Data::GuestBuff::Contrary ? (c->orderType + 1) % 3 : c->orderType;
            if (type < 0 || type > 2) continue;
            int count = NewBuffSystem::Singleton().Buff_Order_Count(*c);
            if (rack->trays[type] >= count) {
                if (!my.ShiftHintLearnt(Serve) && c->orderInfo) return Show(Serve, c->orderInfo->node(), dt);
            } else {
                waiting[type] += count;
            }
        }
    // Turn: a side showing its mark.
    if (!my.ShiftHintLearnt(Turn))
        for (PlateItem* p : rack->plateItemList)
            if (usable(p) && !p->isAuto && p->isRipe && p->noticeShown() &&
                (p->state == MeatState::Rare || p->state == MeatState::Medium))
                return Show(Turn, p->node(), dt);
    // Take off: a well-done piece (its mark says so), or a side a waiting guest lacks.
    if (!my.ShiftHintLearnt(TakeOff)) {
        for (PlateItem* p : rack->plateItemList)
            if (usable(p) && !p->isAuto && p->state == MeatState::WellDone)
                return Show(TakeOff, p->node(), dt);
        for (PlateItem* p : rack->plateItemList)
            if (usable(p) && !p->isAuto && !p->isRipe && Cooked(p->state)) {
                int d = static_cast<int>(p->state) - 2;
                if (waiting[d] > rack->trays[d]) return Show(TakeOff, p->node(), dt);
            }
    }
    // Lay: an empty plate while raw meat is left.
    if (!my.ShiftHintLearnt(Lay) && game.RemainMeatCount() > 0)
        for (PlateItem* p : rack->plateItemList)
            if (usable(p) && p->state == MeatState::None && !p->flying()) return Show(Lay, p->node(), dt);
    Hide();
}

void ShiftHints::Show(int hint, engine::Node* target, float dt) {
    if (!target) return Hide();
    // What the hand and the line keep clear of (plates, bubbles, banners) is looked at
    // again a few times a second, at once for a new hint or target: reading where all
    // of it stands is most of what a hint costs.
    sinceLook_ += dt;
    look_ = hint != shown_ || target != target_ || sinceLook_ >= kLookSeconds || !handBusy_.valid ||
            !lineBusy_.valid;
    if (look_) sinceLook_ = 0;
    if (hint != shown_) {
        bob_ = 0;
        view::SetText(text_, Localization::getString(KeyOf(hint)));
    }
    shown_ = hint;
    target_ = target;
    view::SetActive(line_, true);
    view::SetActive(heartIcon_, hint == Hearts);
    // The text keeps clear of the heart when it shows and is centred when it does not.
    if (text_) {
        auto& tr = text_->node()->rect;
        tr.anchoredPosition.x = hint == Hearts ? 22.f : 0.f;
        tr.sizeDelta.x = hint == Hearts ? -92.f : -64.f;
    }
    const engine::Rect r = target->layoutRect();

    // The hearts note points at nothing: the bar is just above it and the heart in the
    // line shows what it is about.
    if (hint == Hearts) {
        view::SetActive(hand_, false);
    } else {
        view::SetActive(hand_, true);
        PlaceHand(r, dt);
    }
    PlaceLine(r);
}

void ShiftHints::PlaceHand(const engine::Rect& t, float dt) {
    if (!hand_) return;
    bob_ += dt;
    const engine::Vec2 size = hand_->rect.sizeDelta;  // pointing down
    // A nudge toward the target and back, which never reaches it.
    const float nudge = settings::ReducedMotion() ? 4.f : 8 * (0.5f + 0.5f * std::sin(bob_ * 7));
    std::vector<engine::Rect>& busy = handBusy_.busy;
    if (look_) {
        busy.clear();
        if (InGame* game = world()->slots.Find<InGame>()) Busy(*game, busy, true);
        busy.push_back({0, 0, 720, kTopBar});
        busy.push_back({0, kBottom, 720, 1280 - kBottom});
    }
    // The place is chosen again only when what it depends on moved; the nudge moves it every frame.
    if (!handBusy_.Same(t, size, {})) {
        handBusy_.Keep(t, size, {});
        ChooseHandPlace(t, size);
    }
    const HandPlace& chosen = handPlace_;
    const engine::Rect bestRect = chosen.rect;
    // Where the hand may go, best first: beside the target pointing at it, above it
    // pointing down (smaller under the hearts bar), below it pointing up.
    // The nudge moves away from the target and back.
    engine::Vec2 away{0, 0};
    if (chosen.rotation == 90) away = {-1, 0};
    if (chosen.rotation == -90) away = {1, 0};
    if (chosen.rotation == 0) away = {0, -1};
    if (chosen.rotation == 180) away = {0, 1};
    const engine::Rect mine = node()->layoutRect();
    const engine::Vec2 c = bestRect.Center() + away * (nudge * chosen.scale);
    hand_->rect.rotation = chosen.rotation;
    hand_->rect.localScale = {chosen.scale, chosen.scale};
    hand_->rect.anchorMin = hand_->rect.anchorMax = {0, 0};
    hand_->rect.pivot = {0.5f, 0.5f};
    hand_->rect.anchoredPosition = {c.x - mine.x, c.y - mine.y};
    handRect_ = {bestRect.x + away.x * nudge * chosen.scale, bestRect.y + away.y * nudge * chosen.scale,
                 bestRect.w, bestRect.h};
    // All the nudge covers, for the line to keep clear of.
    handReach_ = {std::min(bestRect.x, bestRect.x + away.x * 8 * chosen.scale),
                  std::min(bestRect.y, bestRect.y + away.y * 8 * chosen.scale),
                  bestRect.w + std::fabs(away.x) * 8 * chosen.scale,
                  bestRect.h + std::fabs(away.y) * 8 * chosen.scale};
}

void ShiftHints::ChooseHandPlace(const engine::Rect& t, engine::Vec2 size) {
    const std::vector<engine::Rect>& busy = handBusy_.busy;
    struct Place {
        float rotation, scale;
    };
    static const Place kPlaces[] = {{90, 1}, {-90, 1}, {0, 1}, {0, 0.8f}, {0, 0.6f}, {180, 1}};
    float best = std::numeric_limits<float>::max();
    engine::Rect bestRect{};
    Place chosen = kPlaces[0];
    for (const Place& p : kPlaces) {
        const bool side = p.rotation == 90 || p.rotation == -90;
        const float w = (side ? size.y : size.x) * p.scale, h = (side ? size.x : size.y) * p.scale;
        engine::Rect r{};
        if (p.rotation == 90) r = {t.x - kGap - w, t.y + (t.h - h) / 2, w, h};  // on the left, pointing right
        if (p.rotation == -90) r = {t.x + t.w + kGap, t.y + (t.h - h) / 2, w, h};
        if (p.rotation == 0) r = {t.x + (t.w - w) / 2, t.y - kGap - h, w, h};
        if (p.rotation == 180) r = {t.x + (t.w - w) / 2, t.y + t.h + kGap, w, h};
        float cost = 0;
        if (r.x < 0 || r.y < 0 || r.x + r.w > 720 || r.y + r.h > 1280) cost += 1e9f;
        for (const auto& b : busy)
            if (!(b == t)) cost += Overlap(r, b);
        if (cost < best) {
            best = cost;
            bestRect = r;
            chosen = p;
        }
        if (cost == 0) break;
    }
    handPlace_ = {chosen.rotation, chosen.scale, bestRect};
}

const ShiftHints::Views& ShiftHints::ViewsOf(InGame& game) const {
    // Found by name once a shift (and again when the rack changes), not every frame.
    const size_t plates = game.state.plateSystem ? game.state.plateSystem->plateItemList.size() : 0;
    if (views_.game != &game || views_.arrows.size() != plates) {
        views_.game = &game;
        views_.stores = view::Child(game.node(), "SafeArea/stores");
        views_.hearts = view::Child(game.node(), "SafeArea/hearts");
        views_.message = view::Child(game.node(), "message");
        views_.guestMessage = view::Child(game.node(), "guestMessage");
        views_.arrows.clear();
        for (size_t i = 0; i < plates; ++i) {
            PlateItem* p = game.state.plateSystem->plateItemList[i];
            views_.arrows.push_back(p ? view::Child(p->node(), "firstHint") : nullptr);
        }
    }
    return views_;
}

void ShiftHints::Busy(InGame& game, std::vector<engine::Rect>& out, bool marks) const {
    const Views& v = ViewsOf(game);
    if (v.stores) out.push_back(v.stores->layoutRect());
    if (v.hearts) out.push_back(v.hearts->layoutRect());
    if (game.state.plateSystem)
        for (size_t i = 0; i < game.state.plateSystem->plateItemList.size(); ++i) {
            PlateItem* p = game.state.plateSystem->plateItemList[i];
            if (!p || !p->node()->activeInHierarchy()) continue;
            out.push_back(p->node()->layoutRect());
            // The arrows over an empty plate say "here" too; the hand keeps off them.
            if (engine::Node* arrows = marks ? v.arrows[i] : nullptr)
                if (arrows->activeInHierarchy()) out.push_back(arrows->layoutRect());
        }
    // The shift's banners: a refusal or a guest's news is read over the line, not under it.
    for (engine::Node* b : {v.message, v.guestMessage})
        if (b && b->activeInHierarchy()) out.push_back(b->layoutRect());
    // The guests the hints talk about, and their orders: the line is read beside them.
    if (game.state.customerSystem)
        for (Customer* c : game.state.customerSystem->SpawnList()) {
            if (!c || !c->isSpawn) continue;
            if (c->node()->activeInHierarchy()) out.push_back(c->node()->layoutRect());
            if (c->orderInfo && c->orderInfo->node()->activeInHierarchy())
                out.push_back(c->orderInfo->node()->layoutRect());
        }
}

void ShiftHints::PlaceLine(const engine::Rect& target) {
    if (!line_) return;
    InGame* game = world()->slots.Find<InGame>();
    const engine::Vec2 size = line_->rect.sizeDelta;
    std::vector<engine::Rect>& busy = lineBusy_.busy;
    if (look_) {
        busy.clear();
        if (game) Busy(*game, busy, false);
    }
    // The whole reach of the hand's nudge: the line does not follow the hand as it bobs.
    const engine::Rect handRect = hand_ && hand_->activeSelf() ? handReach_ : engine::Rect{};
    const engine::Rect mine = node()->layoutRect();
    if (lineBusy_.Same(target, size, handRect)) {
        line_->rect.anchoredPosition = {(kCanvasW - size.x) / 2 - mine.x, lineY_ - mine.y};
        return;
    }
    lineBusy_.Keep(target, size, handRect);
    // The row of least cover: what it points at never, the hand hardly, the busy
    // parts of the screen as little as can be; nearest its usual place on a tie.
    float bestY = kLineY, best = std::numeric_limits<float>::max();
    const float x = (kCanvasW - size.x) / 2;
    // The line's columns stay put: how much of each rectangle's width it covers is
    // worked out once, and each row only adds the heights (the same sums as
    // Overlap() row by row, in the same order).
    std::vector<Band>& bands = bands_;
    bands.clear();
    auto band = [&](const engine::Rect& b) {
        const float w = std::fmax(0.f, std::fmin(x + size.x, b.x + b.w) - std::fmax(x, b.x));
        return Band{b.y, b.h, w};
    };
    const Band targetBand = band(target), handBand = band(handRect);
    for (const auto& b : busy) bands.push_back(band(b));
    auto cover = [&](const Band& b, float y) {
        const float h = std::fmax(0.f, std::fmin(y + size.y, b.y + b.h) - std::fmax(y, b.y));
        return b.w * h;
    };
    for (float y = kTopBar; y + size.y <= kBottom; y += 4) {
        float cost = cover(targetBand, y) * 1000 + cover(handBand, y) * 10;
        for (const Band& b : bands)
            if (b.w > 0) cost += cover(b, y);
        cost += std::fabs(y - kLineY) * 0.01f;
        if (cost < best) {
            best = cost;
            bestY = y;
        }
    }
    lineY_ = bestY;
    line_->rect.anchorMin = line_->rect.anchorMax = {0, 0};
    line_->rect.pivot = {0, 0};
    line_->rect.anchoredPosition = {x - mine.x, bestY - mine.y};
}
