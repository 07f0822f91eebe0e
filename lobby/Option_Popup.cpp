#include "lobby/Option_Popup.h"

#include "BuildConfig.h"
#include "app/ExternalLinks.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/SaveTransfer.h"
#include "app/Title.h"
#include "app/UIManager.h"
#include "lobby/SaveFile_Popup.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

int Option_Popup::LangCodeOf(const std::string& name) {
    for (size_t i = 0; i < kLangCodes.size(); ++i)
        if (name.find(kLangCodes[i]) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void Option_Popup::Awake() {
    engine::Node* b = view::Child(node(), "board");
    music_Option = {view::Child(b, "music/on_Button/mark"), view::Child(b, "music/off_Button/mark")};
    effect_Option = {view::Child(b, "effect/on_Button/mark"), view::Child(b, "effect/off_Button/mark")};
    view::OnClick(b, "music/on_Button", [this] { OnClick_Music(0); });
    view::OnClick(b, "music/off_Button", [this] { OnClick_Music(1); });
    view::OnClick(b, "effect/on_Button", [this] { OnClick_Effect(0); });
    view::OnClick(b, "effect/off_Button", [this] { OnClick_Effect(1); });
    moreGames_Option = {view::Child(b, "moreGames/on_Button/mark"),
                        view::Child(b, "moreGames/off_Button/mark")};
    view::OnClick(b, "moreGames/on_Button", [this] { OnClick_MoreGames(0); });
    view::OnClick(b, "moreGames/off_Button", [this] { OnClick_MoreGames(1); });
    bgMusic_Option = {view::Child(b, "bgMusic/on_Button/mark"), view::Child(b, "bgMusic/off_Button/mark")};
    view::OnClick(b, "bgMusic/on_Button", [this] { OnClick_BgMusic(0); });
    view::OnClick(b, "bgMusic/off_Button", [this] { OnClick_BgMusic(1); });
    reminders_Option = {view::Child(b, "reminders/on_Button/mark"),
                        view::Child(b, "reminders/off_Button/mark")};
    view::OnClick(b, "reminders/on_Button", [this] { OnClick_Reminders(0); });
    view::OnClick(b, "reminders/off_Button", [this] { OnClick_Reminders(1); });
    if (engine::Node* langs = view::Child(b, "languages")) {
        for (auto& child : langs->children()) {
            const int code = LangCodeOf(child->name());
            if (code < 0) continue;
            langMarks_[static_cast<size_t>(code)] = view::Child(child.get(), "mark");
            view::OnClick(langs, child->name(), [this, code] { OnClick_lang(code); });
        }
    }
    view::OnClick(b, "community_Button", [this] { Onclick_FaceBook(); });
    view::OnClick(b, "saveFile/export_Button", [this] { OnClick_ExportSave(); });
    view::OnClick(b, "saveFile/import_Button", [this] { OnClick_ImportSave(); });
    view::OnClick(b, "close_Button", [this] { OnClickClose(); });
    versionText = view::TextOf(b, "version");
    now_Lang = Info::My::Singleton().lang_Option;
}

void Option_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    // No community page configured: no button that leads nowhere.
    view::SetActive(view::Child(node(), "board/community_Button"),
                    !ExternalLinks::Singleton().social.empty());
    isLock = true;
    now_Lang = Info::My::Singleton().lang_Option;
    UpdateOption();
}

void Option_Popup::UpdateOption() {
    auto& my = Info::My::Singleton();
    now_Music = my.sound_Option != 0;
    now_Effect = my.effect_Option != 0;
    view::SetActive(music_Option[0], !now_Music);
    view::SetActive(music_Option[1], now_Music);
    view::SetActive(effect_Option[0], !now_Effect);
    view::SetActive(effect_Option[1], now_Effect);
    const bool moreGamesOff = my.MoreGames_Option() != 0;
    view::SetActive(moreGames_Option[0], !moreGamesOff);
    view::SetActive(moreGames_Option[1], moreGamesOff);
    const bool keepsMusic = world()->prefs().GetInt(InputManager::kMusicInBackgroundKey).value_or(0) == 1;
    view::SetActive(bgMusic_Option[0], keepsMusic);
    view::SetActive(bgMusic_Option[1], !keepsMusic);
    const bool remindersOff = world()->prefs().GetInt(Title::kRemindersOffKey).value_or(0) == 1;
    view::SetActive(reminders_Option[0], !remindersOff);
    view::SetActive(reminders_Option[1], remindersOff);
    for (size_t i = 0; i < langMarks_.size(); ++i)
        view::SetActive(langMarks_[i], static_cast<int>(i) == now_Lang);
    // The same version the program gives with --version.
    view::SetText(versionText, Localization::getString("ui_Version") + " " + build::kVersion);
    engine::Log::Info("Lang_Option = " + std::to_string(my.lang_Option) +
                      ", Sound_Option = " + std::to_string(my.sound_Option));
}

void Option_Popup::OnClick_Music(int index) {
    auto& my = Info::My::Singleton();
    auto& sound = SoundContainer::Singleton();
    if (index == 1) {
        if (now_Music) return;
        sound.PlaySound(SoundType::Vrl_Effect_BtnTouch);
        sound.StopBGM();
        now_Music = true;
        my.Sound_Option(1);
    } else {
        if (!now_Music) return;
        now_Music = false;
        my.Sound_Option(0);
        sound.PlaySound(SoundType::Vrl_Effect_BtnTouch);
        sound.PlaySound(SoundType::Vrl_bgm_MainScreen);
    }
    UpdateOption();
}

void Option_Popup::OnClick_Effect(int index) {
    const bool off = index == 1;
    if (off == now_Effect) return;
    now_Effect = off;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    Info::My::Singleton().Effect_Option(off ? 1 : 0);
    UpdateOption();
}

// The maker's other games before the title: off for good once switched off here
// (the panel reads the setting before the profile loads, so it is stored at once).
void Option_Popup::OnClick_MoreGames(int index) {
    auto& my = Info::My::Singleton();
    const int off = index == 1 ? 1 : 0;
    if (my.MoreGames_Option() == off) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    my.MoreGames_Option(off);
    UpdateOption();
}

// Read when the window loses the focus, so it holds from the next time on.
void Option_Popup::OnClick_BgMusic(int index) {
    const int keep = index == 0 ? 1 : 0;
    auto& prefs = world()->prefs();
    if (prefs.GetInt(InputManager::kMusicInBackgroundKey).value_or(0) == keep) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    prefs.SetInt(InputManager::kMusicInBackgroundKey, keep);
    UpdateOption();
}

// The daily reminder: off at once (what was set is taken back), on again from today.
void Option_Popup::OnClick_Reminders(int index) {
    const int off = index == 1 ? 1 : 0;
    auto& prefs = world()->prefs();
    if (prefs.GetInt(Title::kRemindersOffKey).value_or(0) == off) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    prefs.SetInt(Title::kRemindersOffKey, off);
    Title::ScheduleReminder(*world(), GameManager::Singleton().notify != 0);
    UpdateOption();
}

void Option_Popup::OnClick_lang(int index) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (index == now_Lang || index < 0 || index >= static_cast<int>(kLangCodes.size())) return;
    now_Lang = index;
    Info::My::Singleton().Lang_Option(index);
    UpdateOption();
    isLock = false;
    GameManager::Singleton().mode = GameManager::GameMode::Title;
    GameManager::Singleton().Restart();
}

void Option_Popup::Onclick_FaceBook() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // A build setting, never a text from outside; the platform opens web pages only.
    if (const std::string& url = ExternalLinks::Singleton().social; !url.empty())
        world()->platform().OpenURL(url);
}

void Option_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    isLock = false;
    UIBase::OnClickClose();
}

namespace {
void SaveMessage(const std::string& text, std::function<void()> onReplace = nullptr) {
    UIParameter p{text};
    if (onReplace) p.push_back(std::move(onReplace));
    UIManager::Singleton().Open(SaveFile_Popup::kClassName, p);
}
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

void Option_Popup::OnClick_ExportSave() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    const std::string folder = app::SaveFolder();
    const std::string path = folder + "/" + app::SaveFileName(world()->clock().UtcNowSeconds());
    std::string error;
    if (app::ExportSave(*world(), path, error))
        SaveMessage(Localization::getStringFormat("ui_Save_Exported", app::ShortPath(path)));
    else
        SaveMessage(Localization::getStringFormat("ui_Save_ExportFailed", app::ShortPath(folder)));
}

void Option_Popup::OnClick_ImportSave() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    const std::string folder = app::SaveFolder();
    const std::string path = app::NewestSaveFile(folder);
    if (path.empty()) {
        SaveMessage(Localization::getStringFormat("ui_Save_NoFile", app::ShortPath(folder)));
        return;
    }
    const std::string name = FileNameOf(path);
    auto loaded = app::LoadSaveFile(path);
    using Refusal = Info::SaveFile::Refusal;
    if (!loaded.ok()) {
        engine::Log::Warning("===> import refused, " + path + ": " +
                             (loaded.ioError.empty() ? loaded.read.detail : loaded.ioError));
        const char* key = !loaded.ioError.empty()                        ? "ui_Save_Unreadable"
                          : loaded.read.refusal == Refusal::NewerFormat  ? "ui_Save_Newer"
                          : loaded.read.refusal == Refusal::NotASaveFile ? "ui_Save_NotASave"
                                                                         : "ui_Save_Damaged";
        SaveMessage(Localization::getStringFormat(key, name));
        return;
    }
    auto file = std::make_shared<Info::SaveFile>(std::move(*loaded.read.file));
    const auto& r = file->record;
    const std::string ask = Localization::getStringFormat(
        "ui_Save_Ask", name, r.quest_Current_Level, r.save_Money, r.save_Ruby, app::ShownTime(file->written));
    engine::World* w = world();
    SaveMessage(ask, [this, w, file, folder] {
        std::string backupPath, error;
        if (!app::ImportSave(*w, *file, folder + "/before-import", backupPath, error)) {
            SaveMessage(Localization::getString("ui_Save_BackupFailed"));
            return;
        }
        isLock = false;
        // The record, the settings and the language are all new: start again at the
        // title, as a change of language does. The frame's commit writes them.
        GameManager::Singleton().mode = GameManager::GameMode::Title;
        GameManager::Singleton().Restart();
    });
}
