/*
 * Keeps the options list and the stored settings in step. Awake finds the rows and ties their
 * buttons to handlers; a handler that changes a setting stores it and calls UpdateOption, which
 * redraws the whole list from what is stored and not from what was pressed. A new language and an
 * accepted import end the same way, with the mode set to Title and a restart, and both are turned
 * away while a shift runs, as is an export. An import passes through two further popups: the
 * picker hands the chosen file to ImportChosen, whose question carries the callback that does the
 * work.
 */
#include "lobby/Option_Popup.h"

#include <algorithm>
#include <cmath>

#include "BuildConfig.h"
#include "app/ExternalLinks.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/SaveTransfer.h"
#include "app/Title.h"
#include "app/UIManager.h"
#include "lobby/SaveFilePicker_Popup.h"
#include "lobby/SaveFile_Popup.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Selectables.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/Settings.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"
#include "profile/My.h"

// Searches for the code anywhere in the name, and the first match in the order of kLangCodes wins.
// A button named "lang_kor" gives 2. The result is the same number that indexes langMarks_ and is
// stored as the language, so the order of the codes must not change.
int Option_Popup::LangCodeOf(const std::string& name) {
    for (size_t i = 0; i < kLangCodes.size(); ++i)
        if (name.find(kLangCodes[i]) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Looks under content_, so Awake has to set that before it binds the first row.
engine::Node* Option_Popup::Row(const std::string& name) const { return view::Child(content_, name); }

// Exactly one of the two marks is active after this, whichever was active before.
void Option_Popup::Switch::Show(bool on) const {
    view::SetActive(onMark, on);
    view::SetActive(offMark, !on);
}

void Option_Popup::Volume::Show(int percent) const {
    // Should this raise the slider's listener, the call would end in the setter, which returns
    // when the level equals the stored one; UpdateOption passes just that stored level.
    if (slider) slider->SetValue(static_cast<float>(percent), false);
    view::SetText(value, std::to_string(percent) + "%");
}

// Each button reports the state it stands for instead of toggling, so pressing the side that
// already holds asks for no change and the setter can drop it. Both lambdas keep their own copy of
// `pressed`, which therefore outlives this call.
Option_Popup::Switch Option_Popup::BindSwitch(const std::string& row, std::function<void(bool on)> pressed) {
    engine::Node* r = Row(row);
    view::OnClick(r, "on_Button", [pressed] { pressed(true); });
    view::OnClick(r, "off_Button", [pressed] { pressed(false); });
    return Switch{view::Child(r, "on_Button/mark"), view::Child(r, "off_Button/mark")};
}

// Both step buttons and the slider lead to the same `set`, so clamping and storing are done in one
// place. `get` is called at the press, not at binding, so a step starts from the level stored by
// then, for example after a drag.
Option_Popup::Volume Option_Popup::BindVolume(const std::string& row, std::function<int()> get,
                                              std::function<void(int)> set) {
    engine::Node* r = Row(row);
    Volume v;
    if (engine::Node* s = view::Child(r, "slider")) v.slider = s->GetComponent<engine::Slider>();
    v.value = view::TextOf(r, "slider/handleArea/handle/value");
    // The buttons step by a tenth, so keys and a pad set any level without dragging.
    view::OnClick(r, "down_Button", [get, set] {
        // The click is asked for before the level drops, so the step that takes the effects to 0
        // still clicks at the old level.
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        set(get() - settings::kVolumeStep);
    });
    view::OnClick(r, "up_Button", [get, set] {
        set(get() + settings::kVolumeStep);
        // Here the click follows the change, so stepping the effects up from 0 clicks at the new
        // level and not in silence.
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    });
    // The slider works in floats and the settings in whole percent: 49.6 is rounded to 50, where a
    // plain cast would give 49.
    if (v.slider)
        v.slider->onValueChanged.AddListener([set](float f) { set(static_cast<int>(std::lround(f))); });
    return v;
}

void Option_Popup::Awake() {
    // The board must be found first, then content_, because every binding below looks its row up
    // through one of them.
    engine::Node* b = view::Child(node(), "board");
    content_ = view::Child(b, "list/content");
    music_ = BindVolume(
        "music", [] { return settings::MusicVolume(); }, [this](int v) { SetMusicVolume(v); });
    effect_ = BindVolume(
        "effect", [] { return settings::EffectVolume(); }, [this](int v) { SetEffectVolume(v); });
    reducedMotion_ = BindSwitch("reducedMotion", [this](bool on) { SetReducedMotion(on); });
    largeText_ = BindSwitch("largeText", [this](bool on) { SetLargeText(on); });
    assist_ = BindSwitch("assist", [this](bool on) { SetAssist(on); });
    // The handlers of this row and the next two take an index, 0 for on and 1 for off, so the bool
    // is turned round here.
    moreGames_ = BindSwitch("moreGames", [this](bool on) { OnClick_MoreGames(on ? 0 : 1); });
    bgMusic_ = BindSwitch("bgMusic", [this](bool on) { OnClick_BgMusic(on ? 0 : 1); });
    reminders_ = BindSwitch("reminders", [this](bool on) { OnClick_Reminders(on ? 0 : 1); });
    // The language buttons are taken from the template's children, and a child whose name holds no
    // known code is left alone. A language without a button keeps a null entry in langMarks_.
    if (engine::Node* langs = Row("languages")) {
        for (auto& child : langs->children()) {
            const int code = LangCodeOf(child->name());
            if (code < 0) continue;
            langMarks_[static_cast<size_t>(code)] = view::Child(child.get(), "mark");
            view::OnClick(langs, child->name(), [this, code] { OnClick_lang(code); });
        }
    }
    view::OnClick(content_, "community_Button", [this] { Onclick_FaceBook(); });
    view::OnClick(content_, "controls_Button", [] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        UIManager::Singleton().Open("Controls_Popup");
    });
    view::OnClick(content_, "saveFile/export_Button", [this] { OnClick_ExportSave(); });
    view::OnClick(content_, "saveFile/import_Button", [this] { OnClick_ImportSave(); });
    view::OnClick(b, "close_Button", [this] { OnClickClose(); });
    versionText = view::TextOf(content_, "version");
    now_Lang = Info::My::Singleton().lang_Option;
}

// The mode tells what lies under the popup: InGame means it was opened over a shift. The language,
// the export and the import all ask here before they act.
bool Option_Popup::OverAShift() { return GameManager::Singleton().mode == GameManager::GameMode::InGame; }

void Option_Popup::Open(const UIParameter& uiParameter) {
    UIBase::Open(uiParameter);
    // No community page configured: no button that leads nowhere.
    view::SetActive(Row("community_Button"), !ExternalLinks::Singleton().social.empty());
    // Held while the options are open and released on each way out of them: closing, a change of
    // language and an import.
    isLock = true;
    now_Lang = Info::My::Singleton().lang_Option;
    // The popup is kept between openings, so the scroll position is set anew each time and the
    // list does not reopen where it was left.
    if (engine::Node* list = view::Child(node(), "board/list"))
        if (auto* scroll = list->GetComponent<engine::ScrollRect>()) scroll->SetVerticalNormalizedPosition(1);
    UpdateOption();
}

// Changes no setting, so it can be called after any change. A new row needs a line here as well as
// its binding in Awake, or its marks would not follow the setting.
void Option_Popup::UpdateOption() {
    auto& my = Info::My::Singleton();
    const int music = settings::MusicVolume(), effect = settings::EffectVolume();
    // The two flags follow from the volumes, so dragging a slider to 0 counts as off just as the
    // off index does: 0 gives true, 10 gives false.
    now_Music = music == 0;
    now_Effect = effect == 0;
    music_.Show(music);
    effect_.Show(effect);
    reducedMotion_.Show(settings::ReducedMotion());
    largeText_.Show(settings::LargeText());
    assist_.Show(settings::Assist());
    // The stored values do not all point the same way. For the other games and the reminders 0
    // means on, so a missing reminder key shows on; for the background music 1 means on, so a
    // missing key shows off.
    moreGames_.Show(my.MoreGames_Option() == 0);
    bgMusic_.Show(world()->prefs().GetInt(InputManager::kMusicInBackgroundKey).value_or(0) == 1);
    reminders_.Show(world()->prefs().GetInt(Title::kRemindersOffKey).value_or(0) == 0);
    for (size_t i = 0; i < langMarks_.size(); ++i)
        view::SetActive(langMarks_[i], static_cast<int>(i) == now_Lang);
    // The same version the program gives with --version.
    view::SetText(versionText, Localization::getString("ui_Version") + " " + build::kVersion);
    engine::Log::Info("Lang_Option = " + std::to_string(my.lang_Option) + ", Music volume = " +
                      std::to_string(music) + ", Effect volume = " + std::to_string(effect));
}

void Option_Popup::OnClick_Music(int index) {
    // Index 1 asks for silence, and now_Music is true when it is silent already. Asking for the
    // state that holds, 1 while true or 0 while false, ends here without a click.
    if ((index == 1) == now_Music) return;
    if (index == 1) SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    SetMusicVolume(index == 1 ? 0 : 100);
    if (index == 0) SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
}

void Option_Popup::OnClick_Effect(int index) {
    // The same test as for the music: a request for the state that already holds does nothing.
    if ((index == 1) == now_Effect) return;
    SetEffectVolume(index == 1 ? 0 : 100);
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
}

// Down to 0 the music stops; up from 0 the lobby's music starts again.
void Option_Popup::SetMusicVolume(int percent) {
    // The step buttons may ask for a level beyond either end. At 0 a step down asks for a negative
    // level, which becomes 0, equals the stored one and ends at the check below.
    percent = std::clamp(percent, 0, 100);
    // Read before the new level is stored, since the branches below need to know whether the music
    // was silent until now.
    const int before = settings::MusicVolume();
    if (percent == before) return;
    auto& sound = SoundContainer::Singleton();
    settings::SetMusicVolume(percent);
    if (percent == 0) {
        sound.StopBGM();
    } else if (before == 0) {
        // The music of the screen under the options, from its start.
        const auto mode = GameManager::Singleton().mode;
        sound.PlaySound(mode == GameManager::GameMode::Title    ? SoundType::Vrl_bgm_title
                        : mode == GameManager::GameMode::InGame ? SoundType::Vrl_bgm_GamePlay
                                                                : SoundType::Vrl_bgm_MainScreen);
    } else {
        // Both levels are above 0, say 40 to 70: the running track only changes its loudness and
        // does not start over.
        sound.ApplyVolumes();
    }
    UpdateOption();
}

// Effects have no running track to stop or start, so unlike the music a level of 0 needs no branch
// of its own.
void Option_Popup::SetEffectVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == settings::EffectVolume()) return;
    settings::SetEffectVolume(percent);
    SoundContainer::Singleton().ApplyVolumes();
    UpdateOption();
}

void Option_Popup::SetReducedMotion(bool on) {
    // Returns before the click, so pressing the side that already holds makes no sound and writes
    // nothing. The other switches do the same.
    if (on == settings::ReducedMotion()) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    settings::SetReducedMotion(on);
    UpdateOption();
}

void Option_Popup::SetLargeText(bool on) {
    if (on == settings::LargeText()) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    settings::SetLargeText(on);
    UpdateOption();
}

// Read when a shift starts: the shift already running keeps the time it began with.
void Option_Popup::SetAssist(bool on) {
    if (on == settings::Assist()) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    settings::SetAssist(on);
    UpdateOption();
}

// The maker's other games before the title: off for good once switched off here
// (the panel reads the setting before the profile loads, so it is stored at once).
void Option_Popup::OnClick_MoreGames(int index) {
    auto& my = Info::My::Singleton();
    // Only index 1 means off; any other value counts as on.
    const int off = index == 1 ? 1 : 0;
    if (my.MoreGames_Option() == off) return;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // With an argument this stores the value; without one, as in the check above, it reads it.
    my.MoreGames_Option(off);
    UpdateOption();
}

// Read when the window loses the focus, so it holds from the next time on.
void Option_Popup::OnClick_BgMusic(int index) {
    // The index and the stored value run opposite ways: index 0, on, is stored as 1.
    const int keep = index == 0 ? 1 : 0;
    auto& prefs = world()->prefs();
    // A key never written counts as 0, so pressing off on a fresh profile changes nothing.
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
    // Stored before the reminder is scheduled again, because the call below is not given the new
    // value, only the world and the notify flag. It is made for off as well as for on.
    prefs.SetInt(Title::kRemindersOffKey, off);
    Title::ScheduleReminder(*world(), GameManager::Singleton().notify != 0);
    UpdateOption();
}

void Option_Popup::OnClick_lang(int index) {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    // The click has already sounded, so choosing the current language is heard but changes
    // nothing. The range test keeps a -1 or a too large index from being stored.
    if (index == now_Lang || index < 0 || index >= static_cast<int>(kLangCodes.size())) return;
    // A new language starts the game again at the title: never in the middle of a shift.
    if (OverAShift()) {
        UIManager::Singleton().Open(SaveFile_Popup::kClassName,
                                    UIParameter{Localization::getString("ui_Option_LangInShift")});
        // Leaves before anything is stored, so the mark stays on the language in use.
        return;
    }
    // Set before UpdateOption, which places the mark by now_Lang and not by the profile.
    now_Lang = index;
    Info::My::Singleton().Lang_Option(index);
    UpdateOption();
    isLock = false;
    // The mode is changed before the restart, so that OverAShift no longer sees a shift and the
    // game comes up at the title.
    GameManager::Singleton().mode = GameManager::GameMode::Title;
    GameManager::Singleton().Restart();
}

// Open hides the button when no page is configured; the test here still keeps an empty address
// from reaching the platform.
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
// A note is sent as the text alone. A question carries a second parameter, the callback to run if
// the player agrees, and it is added only when there is one.
void SaveMessage(const std::string& text, std::function<void()> onReplace = nullptr) {
    UIParameter p{text};
    if (onReplace) p.push_back(std::move(onReplace));
    UIManager::Singleton().Open(SaveFile_Popup::kClassName, p);
}
// Gives the part after the last slash: "a/b.sav" becomes "b.sav". Without a slash the search
// returns npos, and adding 1 wraps it to 0, so the whole string comes back.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

// Over a running shift the save file stays as it is: an export would miss the shift's
// takings and an import starts the game again, so both wait for the lobby.
bool Option_Popup::RefusedInAShift() {
    // A result of true means the player has already been told why, so the caller just returns.
    if (!OverAShift()) return false;
    SaveMessage(Localization::getString("ui_Option_SaveInShift"));
    return true;
}

void Option_Popup::OnClick_ExportSave() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (RefusedInAShift()) return;
    const std::string folder = app::SaveFolder();
    // The name is made from the current UTC time, so exports made at different times can be told
    // apart.
    const std::string path = folder + "/" + app::SaveFileName(world()->clock().UtcNowSeconds());
    std::string error;
    if (app::ExportSave(*world(), path, error))
        SaveMessage(Localization::getStringFormat("ui_Save_Exported", app::ShortPath(path)));
    else
        SaveMessage(Localization::getStringFormat("ui_Save_ExportFailed", app::ShortPath(folder)));
}

void Option_Popup::OnClick_ImportSave() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    if (RefusedInAShift()) return;
    const std::string folder = app::SaveFolder();
    size_t notListed = 0;
    // Held by a shared pointer, because the picker goes on using the list after this function has
    // returned. notListed receives how many files were left out beyond the limit, for the picker
    // to mention.
    auto files = std::make_shared<const std::vector<app::FoundSaveFile>>(
        app::ListSaveFiles(folder, SaveFilePicker_Popup::kMostListed, &notListed));
    if (files->empty()) {
        SaveMessage(Localization::getStringFormat("ui_Save_NoFile", app::ShortPath(folder)));
        return;
    }
    // The parameters have mixed types and are read back by type, so the lambda is wrapped in the
    // exact std::function the picker looks for; a bare lambda would have a type of its own.
    UIManager::Singleton().Open(
        SaveFilePicker_Popup::kClassName,
        UIParameter{files,
                    std::function<void(const app::FoundSaveFile&)>(
                        [this, folder](const app::FoundSaveFile& f) { ImportChosen(folder, f); }),
                    notListed});
}

// The file was loaded when the list was made, so this judges that result and does not read the
// disk again.
void Option_Popup::ImportChosen(const std::string& folder, const app::FoundSaveFile& chosen) {
    const std::string& path = chosen.path;
    const std::string name = FileNameOf(path);
    const auto& loaded = chosen.loaded;
    using Refusal = Info::SaveFile::Refusal;
    if (!loaded.ok()) {
        engine::Log::Warning("===> import refused, " + path + ": " +
                             (loaded.ioError.empty() ? loaded.read.detail : loaded.ioError));
        // A read error is tested first, since a file that could not be read has no content to
        // judge. After the two refusals with a message of their own, whatever remains is reported
        // as damaged.
        const char* key = !loaded.ioError.empty()                        ? "ui_Save_Unreadable"
                          : loaded.read.refusal == Refusal::NewerFormat  ? "ui_Save_Newer"
                          : loaded.read.refusal == Refusal::NotASaveFile ? "ui_Save_NotASave"
                                                                         : "ui_Save_Damaged";
        SaveMessage(Localization::getStringFormat(key, name));
        return;
    }
    // The answer comes after this function has returned, when `chosen` may be gone, so the
    // callback shares ownership of a copy.
    auto file = std::make_shared<Info::SaveFile>(*loaded.read.file);
    const auto& r = file->record;
    const std::string ask = Localization::getStringFormat(
        "ui_Save_Ask", name, r.quest_Current_Level, r.save_Money, r.save_Ruby, app::ShownTime(file->written));
    engine::World* w = world();
    // Runs only if the player agrees. The folder is captured by value for the same reason as the
    // file.
    SaveMessage(ask, [this, w, file, folder] {
        std::string backupPath, error;
        // The present progress is backed up into a subfolder of the save folder. When the import
        // reports failure the callback stops here, with no restart and the options still open.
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
