/*
 * Shows what a guest gave or cost as a bundle of icons and numbers that flies from the seat, then
 * runs the caller's callback when it lands. InitReward takes the first bundle whose isUse is
 * false, or makes one; Initialize fills its parts and starts Fly. isUse stays set during the
 * flight, which keeps the pool from handing the same bundle out twice. Landed bundles are hidden
 * and kept for reuse. The pool binds itself in the world's slots, where Find looks.
 */
#include "grill/UIRewardPool.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/ViewLinks.h"

namespace {
// In the order of UIReward::Part, because Awake uses the enum value as the index here.
const char* const kPartNames[] = {"money", "repute", "meat", "time", "ruby"};
constexpr int kDigits = 5;
// How far a bundle rises when its seat has no landing point of its own.
constexpr float kRise = 160;
}  // namespace

// --- one bundle --------------------------------------------------------------

void UIReward::Awake() {
    engine::Node* n = node();
    for (int p = 0; p < PartCount; ++p) {
        PartView& v = parts[p];
        v.object = n->Find(kPartNames[p]);
        // A part the node lacks keeps a null object; ShowPart and DigitsShown then pass over it.
        if (!v.object) continue;
        v.numContent = v.object->Find("numContent");
        v.plus = v.object->Find("numContent/plus");
        v.minus = v.object->Find("numContent/minus");
        for (int j = 0; j < kDigits; ++j)
            if (auto* img = view::ImageOf(v.object, "numContent/d" + std::to_string(j)))
                v.digits.push_back(img);
    }
    moneyObject = parts[Money].object;
    reputeObject = parts[Repute].object;
    meatObject = parts[Meat].object;
    timeObject = parts[Time].object;
    rubyObject = parts[Ruby].object;
    for (int d = 0; d < 10; ++d)
        numSprite[d] = world()->resources.LoadSprite("Texture/Game/ui/num_" + std::to_string(d));
}

// The sign comes from `minus` alone: -3 with `minus` false reads as plus 3. Zero hides the whole
// part.
void UIReward::ShowPart(Part part, int value, bool minus) {
    PartView& v = parts[part];
    if (!v.object) return;
    view::SetActive(v.object, value != 0);
    if (value == 0) return;
    view::SetActive(v.plus, !minus);
    view::SetActive(v.minus, minus);
    // Five places cover what a guest brings; a larger amount gets the places it
    // needs instead of losing its leading digits.
    long long n = std::llabs(static_cast<long long>(value));
    size_t places = std::to_string(n).size();
    // A new place goes to the front of both the sibling order and `digits`, since the highest
    // place comes first. It stays for later flights, where a smaller number just hides it. Without
    // a digit to copy, nothing is added.
    while (v.digits.size() < places && v.numContent && !v.digits.empty()) {
        engine::Node* model = v.digits.front()->node();
        engine::Node* extra = v.numContent->AddChild("d+");
        extra->rect = model->rect;
        extra->SetSiblingIndex(model->GetSiblingIndex());
        auto* img = extra->AddComponent<engine::Image>();
        img->raycast = false;
        v.digits.insert(v.digits.begin(), img);
    }
    const size_t count = v.digits.size();
    // `place` starts at the highest place there is. With five digits and 1250 that is 10000, which
    // is hidden; then 1000, 100, 10 and 1 give 1, 2, 5 and 0.
    long long place = 1;
    for (size_t k = 1; k < count; ++k) place *= 10;
    for (size_t j = 0; j < count; ++j, place /= 10) {
        engine::Image* img = v.digits[j];
        const bool shown = n >= place;
        view::SetActive(img->node(), shown);
        if (!shown) continue;
        img->SetSprite(numSprite[(n / place) % 10]);
        img->SetNativeSize();
    }
}

std::string UIReward::DigitsShown(Part part) const {
    const PartView& v = parts[part];
    if (!v.object || !v.object->activeSelf()) return "";
    std::string out;
    if (v.minus && v.minus->activeSelf())
        out += "-";
    else if (v.plus && v.plus->activeSelf())
        out += "+";
    for (engine::Image* img : v.digits) {
        if (!img->node()->activeSelf()) continue;
        for (int d = 0; d < 10; ++d)
            if (img->sprite && img->sprite == numSprite[d]) out += static_cast<char>('0' + d);
    }
    return out;
}

void UIReward::Initialize(engine::Node* spawn, engine::Node* targetNode, int point, int meatCount,
                          int timeCount, int rubyCount, bool reputeDown, int money,
                          std::function<void()> cb) {
    if (cb) callback = std::move(cb);
    target = targetNode;
    node()->SetActive(true);
    engine::Node* parent = node()->parent();
    auto local = [&](engine::Node* at) {
        return at && parent ? at->CanvasCenter() - parent->CanvasCenter() : node()->rect.anchoredPosition;
    };
    node()->rect.anchorMin = node()->rect.anchorMax = {0.5f, 0.5f};
    // The bundle is wider than a seat: over the outer seats it is kept inside the
    // screen, or the icons of the leftmost guest are cut at the edge.
    auto inside = [&](engine::Vec2 p) {
        const engine::Vec2 centre = parent ? parent->CanvasCenter() : engine::Vec2{};
        const float half = node()->rect.sizeDelta.x / 2;
        // The limits are in the parent's coordinates: on a canvas 1000 wide with the parent's
        // centre at 500, a bundle 300 wide may go from -350 to 350. One wider than the canvas
        // gives left > right, which std::clamp does not allow, so it is not moved.
        const float left = half - centre.x, right = world()->canvasSize().x - half - centre.x;
        if (left <= right) p.x = std::clamp(p.x, left, right);
        return p;
    };
    const engine::Vec2 from = inside(local(spawn));
    const engine::Vec2 to = targetNode ? inside(local(targetNode)) : engine::Vec2{from.x, from.y - kRise};
    node()->rect.anchoredPosition = from;

    ShowPart(Money, money > 0 ? money : 0, false);
    ShowPart(Meat, meatCount > 0 ? meatCount : 0, false);
    // Hearts and seconds share one sign flag; money, meat and rubies are passed as gains.
    ShowPart(Repute, point, reputeDown);
    ShowPart(Time, timeCount, reputeDown);
    ShowPart(Ruby, rubyCount, false);

    isUse = true;
    node()->SetAsLastSibling();
    if (IsRunning(flight_)) StopRoutine(flight_);
    flight_ = StartRoutine(Fly(from, to));
}

engine::Routine UIReward::Fly(engine::Vec2 from, engine::Vec2 to) {
    float t = 0;
    engine::Vec2 pos = from;
    while (t < kFlight) {
        // Each frame covers the share k of the way still left, not of the whole way. k is 0 on the
        // first frame, 0.3 at 0.1 s and 1 from a third of a second on, so the bundle then rests at
        // `to` until kFlight is over.
        const float k = std::clamp(3 * t, 0.f, 1.f);
        pos = {pos.x + (to.x - pos.x) * k, pos.y + (to.y - pos.y) * k};
        node()->rect.anchoredPosition = pos;
        co_await engine::WaitFrame{};
        t += world()->time.deltaTime;
    }
    // Taken out first: the seat's callback may hand this bundle a new flight.
    auto done = std::exchange(callback, nullptr);
    // Freed and hidden before the callback runs; done afterwards, this would switch off a flight
    // the callback had just started.
    isUse = false;
    node()->SetActive(false);
    if (done) done();
}

// --- the pool ----------------------------------------------------------------

UIRewardPool* UIRewardPool::Find() {
    auto* w = engine::World::CurrentOrNull();
    return w ? w->slots.Find<UIRewardPool>() : nullptr;
}

UIRewardPool& UIRewardPool::Singleton() {
    if (UIRewardPool* pool = Find()) return *pool;
    // A shift scene without a pool still frees its seats: a pool of its own is made.
    auto& w = engine::World::Current();
    // Awake binds the new pool for later calls. It has no named points below it, so its bundles
    // start from `seats`.
    return *w.sceneRoot().AddChild("UIRewardPool")->AddComponent<UIRewardPool>();
}

void UIRewardPool::Awake() {
    world()->slots.Bind(this);
    for (int i = 0; i < 4; ++i) {
        spawnPoint[i] = node()->Find("spawnPoint/" + std::to_string(i));
        targetPoint[i] = node()->Find("targetPoint/" + std::to_string(i));
    }
    for (int i = 0; i < kMadeUpFront; ++i) Make();
}

void UIRewardPool::OnDestroy() { world()->slots.Unbind(this); }

UIReward* UIRewardPool::Make() {
    engine::Node* icon = engine::Templates::Instantiate("Prefabs/UI/UIReward", node());
    if (!icon) {
        // Without its picture the bundle still flies and lands, so seats are freed.
        icon = node()->AddChild("UIReward");
    }
    icon->SetName("UIReward");
    auto* r = icon->GetComponent<UIReward>();
    if (!r) r = icon->AddComponent<UIReward>();
    icon->SetActive(false);
    // Nothing here takes a bundle out again, so the list only grows.
    rewardList.push_back(r);
    return r;
}

void UIRewardPool::InitReward(int spawnIndex, int money, int repute, int returnMeat, int timeCount,
                              int rubycount, bool reputeDown, std::function<void()> callBack) {
    UIReward* r = nullptr;
    for (UIReward* c : rewardList)
        if (!c->isUse) {
            r = c;
            break;
        }
    if (!r) r = Make();
    engine::Node* spawn = nullptr;
    engine::Node* target = nullptr;
    // An index outside 0 to 3 leaves both nodes null; the bundle still flies and its callback
    // still runs.
    if (spawnIndex >= 0 && spawnIndex < 4) {
        spawn = spawnPoint[spawnIndex];
        target = targetPoint[spawnIndex];
        // The seats themselves are the start points when the pool names none.
        if (!spawn) spawn = seats[spawnIndex];
    }
    // Initialize takes the hearts first and the money last, unlike InitReward. All are ints, so a
    // mix-up would still compile.
    r->Initialize(spawn, target, repute, returnMeat, timeCount, rubycount, reputeDown, money,
                  std::move(callBack));
}

int UIRewardPool::flying() const {
    return static_cast<int>(
        std::count_if(rewardList.begin(), rewardList.end(), [](UIReward* r) { return r->isUse; }));
}
