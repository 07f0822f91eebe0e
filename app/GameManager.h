#pragma once
// The application manager: start-up (profile, save record, clock check, first-run
// language), scene changes, restart, the play-time counter and the resource caches.
// It lives on the node "GameManager" under the persistent root, so it survives scene
// changes and is made again only in a new world.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

class GameManager : public engine::Behaviour {
public:
    enum class GameMode { Title = 0, Lobby = 1, InGame = 2 };

    static GameManager& Singleton();
    // The back key with nothing open, by the mode: the exit question on the title, the
    // quit popup in the lobby, the shift's own action in a shift.
    void OnBackKey();

    // ---- the image keys: which picture a key names for the rest of the run ----
    // The pictures, clips and templates themselves are held once, by the world's
    // resources; this only remembers the path the first getter used for a key, so a
    // key names one picture whichever getter asks. Misses are not remembered.
    std::map<std::string, std::string> spriteDic;

    GameMode mode = GameMode::Title;
    float adTime = 0;  // real time played since the last Init
    static constexpr float kLongestFrame = 1.f;
    int notify = 0;  // 1 when the player allowed notifications; never stored

    // Start-up, run at every start of the title scene. False when the title must not
    // go on: the game data is unusable (see dataProblems) or the clock check asked
    // for a restart.
    bool Init();
    // What is wrong with the game data, one line each (empty = fine).
    std::vector<std::string> dataProblems;

    static void ChangeScene(const std::string& sceneName);
    // Loads a scene at the end of this frame. Asked for while a scene is being built
    // (a title whose start-up restarts the game), it waits for the next frame, so the
    // scene under construction is not torn down beneath the code that builds it.
    static void LoadScene(const std::string& sceneName);
    // Set by the scene builder while a scene's tree is made.
    bool buildingScene = false;
    void Restart();

    void Update() override;

    // ---- resources ----
    engine::TemplatePtr GetUIPrefab(const std::string& name);
    engine::TemplatePtr GetCustomer(int type);
    engine::TemplatePtr Load(const std::string& path);
    engine::AudioClipPtr GetSound(const std::string& key);
    engine::SpritePtr GetIcon(const std::string& key);
    engine::SpritePtr Get_PassIcon(int index);
    engine::SpritePtr Get_Mail_Icon(int index, bool isAD);
    engine::SpritePtr Get_Shop_Buff_Icon(int type, bool isUp);
    engine::SpritePtr Get_Temple_Icon(const std::string& code);
    engine::SpritePtr Get_Tuto_Image(int index);
    engine::SpritePtr Get_Any_Image(const std::string& strPath, const std::string& name);
    engine::SpritePtr Get_Local_Image(const std::string& strPath, const std::string& name);
    engine::SpritePtr GetItemBtnTexture(int level, bool isPressTexture);
    engine::SpritePtr GetFirePlateTexture(int level);
    engine::SpritePtr GetKitchenTexture(int level);

    // The pass reward icon names by index; "" outside them.
    static std::string PassIconName(int index);
    // "_j" for Japanese, "" for Korean, "_e" for every other language code.
    static std::string LanguageSuffix(int langOption);
    // The profile's language code for a system locale name ("es_ES.UTF-8" -> 7).
    static int LanguageFromLocale(const std::string& locale);

private:
    std::string deferredScene_;
    // The device clock is earlier than the record's first start.
    static bool ClockSetBack();
    // A save record (or a backup of one) is in the store, whatever the marker says.
    static bool SomethingStored();
    static void FillMissingStartTimes();
    engine::SpritePtr CachedSprite(const std::string& key, const std::string& path);
};
