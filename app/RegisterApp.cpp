#include "app/RegisterApp.h"

#include "app/AdManager.h"
#include "app/Brindlewick.h"
#include "app/CI_Scene.h"
#include "app/Controls_Popup.h"
#include "app/End_Popup.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/SaveNotice.h"
#include "app/StoreReviewManager.h"
#include "app/Terms.h"
#include "app/TermsText_Popup.h"
#include "app/Title.h"
#include "app/TopUI.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Motion.h"

namespace app {

namespace {

void RegisterComponents() {
    // Registered here rather than from each file: the game is a static library, and a
    // file nothing else refers to would be left out of the program with its
    // registration.
    engine::RegisterComponents<CI_Scene, Title, Terms, TopUI, End_Popup, Controls_Popup, SaveNotice,
                               AdManager>();
    engine::RegisterComponents<StoreReview_Popup, Brindlewick, MoreGame, TermsText_Popup>();
    // The motion and layout helpers the scenes put on their nodes.
    engine::RegisterComponents<DynamicUIResolution, DynamicGridLand, DynamicGridPotrait, UVAnimation,
                               DropAnimation, FadeAnimation, RotateAnimation, ScaleAnimation, TweenAnimation,
                               ScrollScript, VorrelToggle, EmptyGraphic>();
}

void SceneFromTemplate(engine::World& w, const std::string& name) {
    w.RegisterScene(name, [name](engine::World&, engine::Node& root) {
        auto& gm = GameManager::Singleton();
        gm.buildingScene = true;
        engine::Node* built = engine::Templates::Instantiate("Scenes/" + name, &root);
        gm.buildingScene = false;
        if (!built) engine::Log::Error("scene " + name + " could not be built from Scenes/" + name);
    });
}

}  // namespace

void RegisterApp(engine::World& world) {
    static const bool registered = (RegisterComponents(), true);
    (void)registered;
    for (const char* scene : {"Intro", Brindlewick::kSceneName, "Title", "Lobby", "InGame"})
        SceneFromTemplate(world, scene);
    // The managers that outlive scenes exist from the start, so the back key and the
    // play-time counter work whichever scene a run (or the driver) begins with.
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(&world);
    GameManager::Singleton();
    InputManager::Singleton();
    // Watches the store from the first frame: a save the disk refuses is told in any scene.
    SaveNotice::Singleton();
    engine::World::SetCurrent(previous);
}

}  // namespace app
