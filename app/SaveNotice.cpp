#include "app/SaveNotice.h"

#include "platform/engine/Log.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"

namespace {
constexpr const char* kNodeName = "SaveNotice";
constexpr const char* kTemplate = "Prefabs/SaveNotice";
}  // namespace

SaveNotice& SaveNotice::Singleton() {
    auto& w = engine::World::Current();
    if (auto* c = w.slots.Find<SaveNotice>(); c && !c->node()->destroyed()) return *c;
    engine::Node* n = engine::Templates::Instantiate(kTemplate, &w.persistentRoot());
    if (!n) {
        // Without its template the notice still follows the store and logs, it only shows nothing.
        engine::Log::Error(std::string("the save notice has no template ") + kTemplate);
        n = w.persistentRoot().AddChild(kNodeName);
    }
    n->SetName(kNodeName);
    auto* c = n->GetComponent<SaveNotice>();
    if (!c) c = n->AddComponent<SaveNotice>();
    w.slots.Bind(c);
    return *c;
}

void SaveNotice::Awake() {
    world()->slots.Bind(this);
    backGround = view::ImageOf(node(), "backGround");
    text = view::TextOf(node(), "backGround/text");
    node()->SetActive(true);
    view::SetActive(view::Child(node(), "backGround"), false);
}

bool SaveNotice::shown() const {
    engine::Node* bg = backGround ? backGround->node() : nullptr;
    return bg && bg->activeInHierarchy();
}

void SaveNotice::Update() {
    const auto* archive = &world()->archive();
    const bool failing = archive->health().memoryOnly;
    // Real time: the pause menu and the results stop the game clock, not the disk.
    const float dt = world()->time.unscaledDeltaTime;
    if (failing) {
        if (state_ != State::NotSaved) {
            state_ = State::NotSaved;
            timer_ = 0;
            engine::Log::Warning(
                "===> progress is not reaching the disk; kept in memory and shown to the player");
        }
        timer_ += dt;
        if (timer_ >= kRetrySeconds) {
            timer_ = 0;
            TryDiskAgain();
            if (!archive->health().memoryOnly) return;  // the next frame says so
        }
        if (TitleSaysSo()) Hide();
        // Not the disk but what lies in the data folder: the notice says that instead.
        else
            Show(Localization::getString(archive->health().unusable ? "msg_PrefsUnusable"
                                                                    : "msg_SaveNotOnDisk"));
        return;
    }
    if (state_ == State::NotSaved) {
        state_ = State::SavedAgain;
        timer_ = 0;
        engine::Log::Info("===> progress reaches the disk again");
    }
    if (state_ == State::SavedAgain) {
        timer_ += dt;
        if (timer_ < kSavedAgainSeconds) {
            Show(Localization::getString("msg_SaveOnDiskAgain"));
            return;
        }
        state_ = State::Hidden;
    }
    Hide();
}

void SaveNotice::TryDiskAgain() {
    // Everything still waiting goes with it; a store that could not be opened for
    // writing at start is opened now if the cause has gone.
    world()->archive().RetryWrites();
}

bool SaveNotice::TitleSaysSo() {
    if (world()->sceneName() != "Title") return false;
    engine::Node* n = world()->sceneRoot().Find("Canvas/saveNotice");
    return n && n->activeInHierarchy();
}

void SaveNotice::Show(const std::string& line) {
    if (!backGround) return;
    // Looked up every frame it shows, so a language changed in the options reads at once.
    if (text && text->text != line) view::SetText(text, line);
    view::SetActive(backGround->node(), true);
}

void SaveNotice::Hide() {
    if (backGround) view::SetActive(backGround->node(), false);
}
