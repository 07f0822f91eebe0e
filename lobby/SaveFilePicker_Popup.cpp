#include "lobby/SaveFilePicker_Popup.h"

#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
std::string Row(size_t i) { return "board/row" + std::to_string(i); }
}  // namespace

void SaveFilePicker_Popup::Awake() {
    // Over the options, which stay beneath it.
    isOverlap = true;
    for (size_t i = 0; i < kRows; ++i) view::OnClick(node(), Row(i), [this, i] { Choose(i); });
    view::OnClick(node(), "board/cancel_Button", [this] { OnClickClose(); });
}

void SaveFilePicker_Popup::Open(const UIParameter& p) {
    UIBase::Open(p);
    files_ = nullptr;
    chosen_ = nullptr;
    if (p.size() > 0)
        if (auto* f = std::any_cast<std::shared_ptr<const std::vector<app::FoundSaveFile>>>(&p[0]))
            files_ = *f;
    if (p.size() > 1)
        if (auto* c = std::any_cast<std::function<void(const app::FoundSaveFile&)>>(&p[1])) chosen_ = *c;
    const size_t count = files_ ? files_->size() : 0;
    for (size_t i = 0; i < kRows; ++i) {
        engine::Node* row = view::Child(node(), Row(i));
        view::SetActive(row, i < count);
        if (i >= count) continue;
        const app::FoundSaveFile& f = (*files_)[i];
        view::SetText(view::TextOf(row, "name"), f.name);
        engine::Text* written = view::TextOf(row, "written");
        engine::Text* info = view::TextOf(row, "info");
        if (f.loaded.ok()) {
            const auto& file = *f.loaded.read.file;
            view::SetText(written,
                          Localization::getStringFormat("ui_Save_PickWritten", app::ShownTime(file.written)));
            view::SetText(info,
                          Localization::getStringFormat("ui_Save_PickRow", file.record.quest_Current_Level,
                                                        file.record.save_Money, file.record.save_Ruby));
        } else {
            view::SetText(written, Localization::getString("ui_Save_PickRefused"));
            view::SetText(info, "");
        }
    }
}

void SaveFilePicker_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    chosen_ = nullptr;
    UIBase::OnClickClose();
}

void SaveFilePicker_Popup::Choose(size_t row) {
    if (!files_ || row >= files_->size()) return;
    const app::FoundSaveFile file = (*files_)[row];
    auto chosen = std::move(chosen_);
    chosen_ = nullptr;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIBase::OnClickClose();
    if (chosen) chosen(file);
}
