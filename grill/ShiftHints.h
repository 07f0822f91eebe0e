#pragma once
// The first shifts teach themselves: until the player has done each once, a pointing
// hand and a short line show the next useful action (lay meat, turn a ready side, take
// a cooked piece off, serve a guest whose order is in store), and the first heart loss
// says why hearts fall and how to win them back. What the player has done is kept in
// the profile, so a learnt hint never comes back. The hand and the line are placed
// beside what they point at, never over it, and clear of the stores, the plates and
// the order bubbles wherever the screen leaves room; neither takes a tap.
#include <vector>

#include "grill/MeatState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

class PlateItem;
class Customer;
class InGame;

class ShiftHints : public engine::Behaviour {
public:
    enum Hint : int { Lay = 1, Turn = 2, TakeOff = 4, Serve = 8, Hearts = 16 };
    static constexpr int kAll = Lay | Turn | TakeOff | Serve | Hearts;
    // How long the hearts note stays, in seconds of running shift.
    static constexpr float kHeartsNoteSeconds = 5;
    // How often the hand and the line look again at what they keep clear of.
    static constexpr float kLookSeconds = 0.25f;

    void Awake() override;
    void LateUpdate() override;

    // What shows now: the hint (0 none) and the node the hand points at.
    int shown() const { return shown_; }
    engine::Node* target() const { return target_; }
    // The hand and the line, for tests and screenshots.
    engine::Node* hand() const { return hand_; }
    engine::Node* line() const { return line_; }

private:
    struct Seen {
        Define::MeatState state = Define::MeatState::None;
        bool isAuto = false;
    };
    void Learn(InGame& game);
    void Choose(InGame& game);
    void Show(int hint, engine::Node* target, float dt);
    void Hide();
    void PlaceHand(const engine::Rect& target, float dt);
    void ChooseHandPlace(const engine::Rect& target, engine::Vec2 size);
    void PlaceLine(const engine::Rect& target);
    // Rectangles to stay off: stores, hearts, plates, bubbles of seated guests (and,
    // with `marks`, the arrows over empty plates).
    void Busy(InGame& game, std::vector<engine::Rect>& out, bool marks) const;
    struct Views {
        InGame* game = nullptr;
        engine::Node *stores = nullptr, *hearts = nullptr, *message = nullptr, *guestMessage = nullptr;
        std::vector<engine::Node*> arrows;  // over each plate of the rack
    };
    const Views& ViewsOf(InGame& game) const;
    mutable Views views_;

    engine::Node *hand_ = nullptr, *line_ = nullptr, *heartIcon_ = nullptr;
    engine::Text* text_ = nullptr;
    int shown_ = 0;
    engine::Node* target_ = nullptr;
    float bob_ = 0;
    engine::Rect handRect_{};   // where the hand was put this frame
    engine::Rect handReach_{};  // all its nudge covers
    // What the hand's and the line's places were chosen from: they are chosen again
    // only when one of these moved (the search is the costly part of a frame).
    struct Inputs {
        engine::Rect target{}, extra{};
        engine::Vec2 size{};
        std::vector<engine::Rect> busy, keptBusy;
        bool valid = false;
        bool Same(const engine::Rect& t, engine::Vec2 s, const engine::Rect& e) const {
            return valid && t == target && s.x == size.x && s.y == size.y && e == extra && busy == keptBusy;
        }
        void Keep(const engine::Rect& t, engine::Vec2 s, const engine::Rect& e) {
            target = t;
            size = s;
            extra = e;
            keptBusy = busy;
            valid = true;
        }
    };
    struct HandPlace {
        float rotation = 0, scale = 1;
        engine::Rect rect{};
    };
    Inputs handBusy_, lineBusy_;
    HandPlace handPlace_;
    float lineY_ = 0;
    // A busy rectangle as the line's search sees it: its rows and the width of it that
    // the line's columns cover.
    struct Band {
        float y, h, w;
    };
    std::vector<Band> bands_;
    float sinceLook_ = 0;
    bool look_ = true;
    float heartsNote_ = 0;    // seconds the hearts note has shown
    bool heartLost_ = false;  // a heart went this shift
    // Last frame's shift, to tell what the player did since.
    int laid_ = 0, served_ = 0;
    float hearts_ = 0;
    std::vector<Seen> plates_;
};
