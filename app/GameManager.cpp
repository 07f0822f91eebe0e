#include "app/GameManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "app/AdManager.h"
#include "app/InputManager.h"
#include "app/UIManager.h"
#include "data/GameplayTables.h"
#include "data/Validation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SaveArchive.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"
#include "profile/TimeText.h"

GameManager& GameManager::Singleton() {
    auto& w = engine::World::Current();
    if (auto* gm = w.slots.Find<GameManager>(); gm && !gm->node()->destroyed()) return *gm;
    auto* made = w.persistentRoot().AddChild("GameManager")->AddComponent<GameManager>();
    w.slots.Bind(made);
    InputManager::Singleton().nothingOpenBackAction = [] { Singleton().OnBackKey(); };
    return *made;
}

void GameManager::OnBackKey() {
    switch (mode) {
        case GameMode::Title:
            // Not saved: the question that says so and can try again.
            if (engine::World::Current().archive().health().memoryOnly) {
                UIManager::Singleton().Open("End_Popup");
                break;
            }
            UIManager::OpenMessageBox(
                MessagePopup::Type::OK_CANCLE, Localization::getString("msg_Exit"),
                [] { engine::World::Current().platform().Quit(); }, [] { UIManager::Singleton().Close(); });
            break;
        case GameMode::Lobby:
            UIManager::Singleton().Open("End_Popup");
            break;
        case GameMode::InGame:
            if (auto& shift = InputManager::Singleton().inShiftBackAction) shift();
            break;
    }
}

void GameManager::Update() {
    // Real time played: a still window sleeps up to a second between frames and a
    // frame's game time is cut at a third of one, so the game clock would fall behind.
    // A longer gap than a sleep (the machine suspended) counts as one sleep.
    adTime += std::min(world()->time.unscaledDeltaTime, kLongestFrame);
    if (!deferredScene_.empty()) world()->LoadScene(std::exchange(deferredScene_, std::string()));
}

void GameManager::LoadScene(const std::string& sceneName) {
    // The scene's popups go with it: neither their back-key actions nor a pause one of
    // them set may outlive them (the intro hands over by itself, even under the exit question).
    InputManager::Singleton().RemoveAllAction();
    engine::World::Current().time.timeScale = 1;
    auto& gm = Singleton();
    if (gm.buildingScene) {
        gm.deferredScene_ = sceneName;
        return;
    }
    engine::World::Current().LoadScene(sceneName);
}

bool GameManager::Init() {
    auto& w = engine::World::Current();
    // On the desktop the screensaver may run on the title and in the lobby; only a
    // shift, which is played against the clock, keeps the screen awake.
    w.platform().SetKeepAwake(false);
    adTime = 0;
    auto& my = Info::My::Singleton();
    my.Init();
    // The ad facade's adapter starts with the profile, as on every platform; here it is
    // the offline one, which loads and shows nothing.
    AdManager::Instance().Init();
    w.time.targetFrameRate = 60;

    // A damaged or missing table would break a shift much later and far from the
    // cause; the title says so now and goes no further.
    Data::CustomerData::SetQuestLevelSource(
        [] { return Info::Chef_Save_Item::Singleton().quest_Current_Level; });
    dataProblems = Data::ValidateAllTables();
    if (!dataProblems.empty()) {
        for (auto& p : dataProblems) engine::Log::Error("game data: " + p);
        return false;
    }

    auto& record = Info::Chef_Save_Item::Singleton();
    if (my.isSav_CSI != 0) {
        record.Load_Start();
        // A clock set back before the first start would let timers run backwards: treat
        // it as a new first run (the progress stays).
        if (ClockSetBack()) {
            engine::Log::Warning(
                "===> device clock is earlier than the first start; starting over as a first run");
            my.IsSav_CSI(0);
            Restart();
            return false;
        }
        FillMissingStartTimes();
        return true;
    }

    // The marker says "no save yet", but the marker is only one small value: a start
    // killed in the frame of the clock check's restart leaves it 0, and a damaged or
    // float-typed row reads as 0 too. Whatever is stored is the player's progress, so
    // look first and never write a new game over a record that can be read.
    if (SomethingStored()) {
        record.Load_Start();
        if (Info::ParseTimeText(record.first_Time) && !ClockSetBack()) {
            engine::Log::Warning("===> the save marker was lost but a save record is stored; it is kept");
            my.IsSav_CSI(1);
            FillMissingStartTimes();
            return true;
        }
        // No first start is known (a first run cut short before it wrote one), or the
        // clock is still earlier than it (the clock check's restart): the first run
        // below starts over with the record just loaded, so the progress stays.
    }
    record.MarkReady();
    record.MarkChanged();
    my.IsSav_CSI(my.isSav_CSI + 1);
    my.Lang_Option(LanguageFromLocale(w.platform().SystemLocale()));
    Localization::Singleton().LoadLanguage();
    Info::DateTime now = Info::UtcNow();
    // Written with the first-start time in one save: a first run that quits before
    // its next save must not leave a record without a daily-reset time.
    record.today_Time = Info::TimeToText(now);
    my.Set_First_Time(now);
    return true;
}

bool GameManager::ClockSetBack() { return Info::UtcNow() < Info::My::Singleton().First_Time(); }

bool GameManager::SomethingStored() {
    if (!Info::My::Singleton().csi.empty()) return true;
    return !engine::World::Current().archive().Backups().empty();
}

void GameManager::FillMissingStartTimes() {
    // Without a first-start time the clock check never fails, and without the time of
    // the last daily reset the lobby never runs one: a record that lost either (a reset
    // or repaired save, a first run that quit before its next save) takes this start.
    auto& record = Info::Chef_Save_Item::Singleton();
    const Info::DateTime now = Info::UtcNow();
    bool changed = false;
    if (!Info::ParseTimeText(record.first_Time)) {
        record.first_Time = Info::TimeToText(now);
        Info::My::Singleton().first_Time = now;
        changed = true;
    }
    if (!Info::ParseTimeText(record.today_Time)) {
        record.today_Time = Info::TimeToText(now);
        changed = true;
    }
    if (changed) {
        engine::Log::Info(
            "===> the save record had no first-start or daily-reset time; this start fills them");
        record.MarkChanged();
    }
}

void GameManager::ChangeScene(const std::string& sceneName) {
    UIManager::Singleton().ReleaseAllUIResources();
    InputManager::Singleton().RemoveAllAction();
    SoundContainer::Singleton().StopBGM();
    SoundContainer::Singleton().StopAllSound();
    LoadScene(sceneName);
}

void GameManager::Restart() {
    Localization::Singleton().LoadLanguage();
    UIManager::Dispose();
    SoundContainer::Singleton().StopBGM();
    SoundContainer::Singleton().StopAllSound();
    // Resources no longer in use are freed with their last holder; the caches above
    // keep theirs for the run, as they always do.
    LoadScene("Title");
}

// ---------------------------------------------------------------------------
// Resources

engine::SpritePtr GameManager::CachedSprite(const std::string& key, const std::string& path) {
    auto& resources = engine::World::Current().resources;
    if (auto it = spriteDic.find(key); it != spriteDic.end()) return resources.LoadSprite(it->second);
    auto s = resources.LoadSprite(path);
    if (s) spriteDic.emplace(key, path);
    return s;
}

engine::TemplatePtr GameManager::GetUIPrefab(const std::string& name) { return Load("Prefabs/UI/" + name); }

engine::TemplatePtr GameManager::GetCustomer(int type) {
    char key[16];
    std::snprintf(key, sizeof key, "ch_%02d", type);
    return Load(std::string("Prefabs/ch/") + key);
}

engine::TemplatePtr GameManager::Load(const std::string& path) {
    return engine::World::Current().resources.LoadTemplate(path);
}

engine::AudioClipPtr GameManager::GetSound(const std::string& key) {
    return engine::World::Current().resources.LoadAudioClip("Sound/" + key);
}

engine::SpritePtr GameManager::GetIcon(const std::string& key) {
    return CachedSprite(key, "Texture/Icon/" + key);
}

std::string GameManager::PassIconName(int index) {
    static const char* const kNames[] = {
        "icon_Ruby",         "icon_Sora",        "MeatGrade_1", "upgrade_BurnCleaner", "upgrade_BreakTime",
        "upgrade_FoodDlift", "upgrade_Interior", "Buff_Icon_6", "Buff_Icon_8_Up",      "Buff_Icon_9_Up",
        "pass_Icon_10",      "pass_x2",          "icon_ad"};
    if (index < 0 || index >= static_cast<int>(std::size(kNames))) return "";
    return kNames[index];
}

engine::SpritePtr GameManager::Get_PassIcon(int index) {
    std::string name = PassIconName(index);
    return CachedSprite(name, "Texture/Icon/" + name);
}

engine::SpritePtr GameManager::Get_Mail_Icon(int index, bool isAD) {
    std::string key = "Mail_Icon_" + std::to_string(index) + (isAD ? "_Up" : "");
    return CachedSprite(key, "Texture/Lobby/Mail_Box/" + key);
}

engine::SpritePtr GameManager::Get_Shop_Buff_Icon(int type, bool isUp) {
    std::string key = "Buff_Icon_" + std::to_string(type) + (isUp ? "_Up" : "");
    return CachedSprite(key, "Texture/Lobby/Lobby_Shop/" + key);
}

engine::SpritePtr GameManager::Get_Temple_Icon(const std::string& code) {
    std::string key = code + "_Base";
    return CachedSprite(key, "Texture/Lobby/Temple/" + key);
}

engine::SpritePtr GameManager::Get_Tuto_Image(int index) {
    std::string key = "Tutorial_v" + std::to_string(index);
    if (index > 1) key += LanguageSuffix(Info::My::Singleton().lang_Option);
    return CachedSprite(key, "Texture/Tutorial/" + key);
}

engine::SpritePtr GameManager::Get_Any_Image(const std::string& strPath, const std::string& name) {
    return CachedSprite(name, strPath + name);
}

engine::SpritePtr GameManager::Get_Local_Image(const std::string& strPath, const std::string& name) {
    std::string key = name + LanguageSuffix(Info::My::Singleton().lang_Option);
    return CachedSprite(key, strPath + key);
}

engine::SpritePtr GameManager::GetItemBtnTexture(int level, bool isPressTexture) {
    std::string key = "itemBtn_" + std::to_string(level + 1) + (isPressTexture ? "_press" : "");
    return CachedSprite(
        key, "Texture/Game/grill/grill_0" + std::to_string(level) + "/item_BG" + (isPressTexture ? "2" : ""));
}

engine::SpritePtr GameManager::GetFirePlateTexture(int level) {
    return CachedSprite("firePlate_" + std::to_string(level),
                        "Texture/Game/grill/grill_0" + std::to_string(level) + "/chef_ui_grill_01");
}

engine::SpritePtr GameManager::GetKitchenTexture(int level) {
    return CachedSprite("stand_" + std::to_string(level),
                        "Texture/Game/grill/grill_0" + std::to_string(level) + "/chef_ui_grill");
}

std::string GameManager::LanguageSuffix(int langOption) {
    if (langOption == 1) return "_j";
    if (langOption == 2) return "";
    return "_e";
}

int GameManager::LanguageFromLocale(const std::string& locale) {
    // LANGUAGE may list several ("es:en"); the first is the player's choice.
    std::string name = locale.substr(0, locale.find(':'));
    name = name.substr(0, name.find_first_of(".@"));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(name.begin(), name.end(), '-', '_');
    std::string lang = name.substr(0, name.find('_'));
    std::string rest = name.size() > lang.size() ? name.substr(lang.size() + 1) : "";
    if (lang == "ko") return 2;
    if (lang == "ja") return 1;
    if (lang == "zh") {
        bool traditional = rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
                           rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos;
        return traditional ? 3 : 4;
    }
    if (lang == "id" || lang == "in") return 5;
    if (lang == "de") return 6;
    if (lang == "es") return 7;
    return 0;
}
