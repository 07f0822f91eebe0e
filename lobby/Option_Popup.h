#pragma once
// The options: the music and effect volumes, comfort settings, the daily reminder, the
// language (a change starts the game again at the title, in the new language), the
// game's community page (shown only when the build names one), the save file's export
// and import, and the version, in one scrolling list. Every choice is stored the moment
// it is made. They open from the title, the lobby's top bar and a shift's pause menu;
// over a shift the game stays paused beneath them, and what would start the game again
// (a new language, an import) or copy a save mid-shift (an export) is refused with
// the reason.
//
// Adding a row: put its node under `board/list/content` in
// resources/Prefabs/UI/Option_Popup.json where it should appear (the list stacks its
// children top to bottom and grows to hold them; a switch row is a copy of
// `moreGames` with its own name and label key), then bind it in Awake with
// `BindSwitch("name", …)` (or `view::OnClick(Row("name"), "…", …)` for a button) and
// show its state in UpdateOption. The focus scrolls the list to whatever it reaches.
// A row of buttons is a plain node 560 wide: its label on the left (256 or less, wrap
// on, as the switch rows' labels) and its buttons to the right, ending at 540 as the
// switches do, as `saveFile` (a label 210 wide, then two buttons of 155 x 60 at 220 and
// 385, bound with
// `view::OnClick(content_, "saveFile/export_Button", …)`).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/SaveTransfer.h"
#include "app/UIBase.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

class Option_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Option_Popup)
    // The language buttons' names hold these codes, in the order of the languages.
    static constexpr std::array<const char*, 8> kLangCodes = {"eng", "jpn", "kor", "cht",
                                                              "chs", "ind", "deu", "esp"};

    bool now_Music = false;   // true = music off (volume 0)
    bool now_Effect = false;  // true = effects off (volume 0)
    int now_Lang = 0;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void UpdateOption();
    // 1 = off (volume 0), 0 = on (back to full volume when it was off).
    void OnClick_Music(int index);
    void OnClick_Effect(int index);
    void SetMusicVolume(int percent);
    void SetEffectVolume(int percent);
    void OnClick_MoreGames(int index);
    void OnClick_Reminders(int index);
    // Whether the music goes on while the window is in the background (0 on, 1 off).
    void OnClick_BgMusic(int index);
    void OnClick_lang(int index);
    // The comfort switches (see presentation/Settings.h).
    void SetReducedMotion(bool on);
    void SetLargeText(bool on);
    void SetAssist(bool on);
    void Onclick_FaceBook();
    // Today's progress into a new file in the save folder (app/SaveTransfer.h).
    void OnClick_ExportSave();
    // The newest file in the save folder: refused with the reason, or the question
    // whether it replaces today's progress (then the game starts again at the title).
    // Lists the folder's save files to choose from (or says it has none).
    void OnClick_ImportSave();
    // Open over a shift (from its pause menu).
    static bool OverAShift();
    // The one chosen: why it is refused, or the question before it replaces today's progress.
    void ImportChosen(const std::string& folder, const app::FoundSaveFile& chosen);
    // The language code a button's name stands for; -1 when it names none.
    static int LangCodeOf(const std::string& name);

    // A row of the list, by name (null when the template has none).
    engine::Node* Row(const std::string& name) const;

private:
    // A row with an "on" and an "off" button, each with a mark shown while it holds.
    struct Switch {
        engine::Node* onMark = nullptr;
        engine::Node* offMark = nullptr;
        void Show(bool on) const;
    };
    struct Volume {
        engine::Slider* slider = nullptr;
        engine::Text* value = nullptr;
        void Show(int percent) const;
    };
    bool RefusedInAShift();
    Switch BindSwitch(const std::string& row, std::function<void(bool on)> pressed);
    Volume BindVolume(const std::string& row, std::function<int()> get, std::function<void(int)> set);

    engine::Node* content_ = nullptr;
    Volume music_, effect_;
    Switch moreGames_, bgMusic_, reminders_, reducedMotion_, largeText_, assist_;
    std::array<engine::Node*, 8> langMarks_{};
    engine::Text* versionText = nullptr;
};
