#include "app/CI_Scene.h"

#include "app/Brindlewick.h"
#include "app/GameManager.h"
#include "platform/engine/World.h"
#include "presentation/ViewLinks.h"

void CI_Scene::Start() {
    view::OnClick(node(), "skip_Button", [this] { LoadTitleScene(); });
    StartRoutine(Splash());
}

engine::Routine CI_Scene::Splash() {
    // Real time: nothing of the game runs yet that could pause the clock, and the
    // splash must end whatever the time scale.
    co_await engine::WaitSecondsRealtime{splashSeconds};
    LoadTitleScene();
}

void CI_Scene::LoadTitleScene() {
    if (leaving_) return;
    leaving_ = true;
    // The maker's other games come between the intro and the title, from the second
    // start on; skipped, they cost no frame.
    const bool panel = world()->HasScene(Brindlewick::kSceneName) && Brindlewick::ShouldShow();
    GameManager::LoadScene(panel ? Brindlewick::kSceneName : "Title");
}
