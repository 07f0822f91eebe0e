#pragma once
// The options: music and sound effects on or off, the language (a change starts the
// game again at the title, in the new language), the game's community page and the
// version. Every choice is stored the moment it is made. Its last row exports and
// imports save files.
#include <array>
#include <string>

#include "app/UIBase.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class Option_Popup : public UIBase {
public:
    ZINDORRA_POPUP(Option_Popup)
    // The language buttons' names hold these codes, in the order of the languages.
    static constexpr std::array<const char*, 8> kLangCodes = {"eng", "jpn", "kor", "cht",
                                                              "chs", "ind", "deu", "esp"};

    bool now_Music = false;   // true = music off
    bool now_Effect = false;  // true = effects off
    int now_Lang = 0;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void UpdateOption();
    void OnClick_Music(int index);
    void OnClick_Effect(int index);
    void OnClick_MoreGames(int index);
    void OnClick_Reminders(int index);
    // Whether the music goes on while the window is in the background (0 on, 1 off).
    void OnClick_BgMusic(int index);
    void OnClick_lang(int index);
    void Onclick_FaceBook();
    // Today's progress into a new file in the save folder (app/SaveTransfer.h).
    void OnClick_ExportSave();
    // The newest file in the save folder: refused with the reason, or the question
    // whether it replaces today's progress (then the game starts again at the title).
    void OnClick_ImportSave();
    // The language code a button's name stands for; -1 when it names none.
    static int LangCodeOf(const std::string& name);

private:
    std::array<engine::Node*, 2> music_Option{};
    std::array<engine::Node*, 2> moreGames_Option{};
    std::array<engine::Node*, 2> reminders_Option{};
    std::array<engine::Node*, 2> bgMusic_Option{};
    std::array<engine::Node*, 2> effect_Option{};
    std::array<engine::Node*, 8> langMarks_{};
    engine::Text* versionText = nullptr;
};
