/*
 * Turns the list of files handed to Open into rows of buttons and passes the picked one back
 * through a callback. Rows are pooled: RowNode makes what is lacking, Open refills them from the
 * top and hides the rest. A row's button knows just its index, which Choose looks up in files_, so
 * the rows and files_ must come from the same opening. The callback in chosen_ serves one answer;
 * both Choose and OnClickClose empty it.
 */
#include "lobby/SaveFilePicker_Popup.h"

#include "platform/engine/Drawing.h"
#include "platform/engine/Focus.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Selectables.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
// Characters of a name a row holds at its widest letters; longer ones are shortened.
constexpr size_t kNameChars = 40, kNameEnd = 12;

// Where each character of a UTF-8 text starts.
std::vector<size_t> CharStarts(const std::string& s) {
    // In UTF-8 a byte whose top two bits are 10 continues a character, so the other bytes are
    // starts: "é" is C3 A9 and gives one entry.
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}
}  // namespace

std::string SaveFilePicker_Popup::ShownName(const std::string& name) {
    const auto starts = CharStarts(name);
    if (starts.size() <= kNameChars) return name;
    // Of 50 characters the head keeps the first 27 (it ends where starts[27] begins) and the tail
    // the last 12, from starts[38]; with the ellipsis that makes 40. Cutting at starts keeps
    // multi-byte characters whole.
    const size_t headEnd = starts[kNameChars - kNameEnd - 1];
    const size_t tailStart = starts[starts.size() - kNameEnd];
    return name.substr(0, headEnd) + "\u2026" + name.substr(tailStart);
}

void SaveFilePicker_Popup::Awake() {
    // Over the options, which stay beneath it.
    isOverlap = true;
    content_ = view::Child(node(), "board/list/content");
    older_ = view::Child(node(), "board/list/content/older");
    view::OnClick(node(), "board/cancel_Button", [this] { OnClickClose(); });
}

// Row i of the list, made the first time a folder holds that many files and kept for
// the next opening.
engine::Node* SaveFilePicker_Popup::RowNode(size_t i) {
    while (content_ && rows_.size() <= i) {
        const size_t n = rows_.size();
        engine::Node* row = engine::Templates::Instantiate("Prefabs/UI/SaveFilePicker_Row", content_);
        if (!row) return nullptr;
        row->SetName("row" + std::to_string(n));
        // Rows stay before the line about older files.
        row->SetSiblingIndex(static_cast<int>(n));
        if (auto* b = row->GetComponent<engine::Button>()) {
            b->defaultFocus = n == 0;
            // The index is captured, not a file, because the row can show a different file at the
            // next opening.
            b->onClick.AddListener([this, n] { Choose(n); });
        }
        rows_.push_back(row);
    }
    return i < rows_.size() ? rows_[i] : nullptr;
}

void SaveFilePicker_Popup::Open(const UIParameter& p) {
    UIBase::Open(p);
    // The last opening's files and callback go first. A parameter that is absent or of another
    // type then leaves the default, since any_cast on a pointer returns null instead of throwing.
    files_ = nullptr;
    chosen_ = nullptr;
    size_t notListed = 0;
    if (p.size() > 0)
        if (auto* f = std::any_cast<std::shared_ptr<const std::vector<app::FoundSaveFile>>>(&p[0]))
            files_ = *f;
    if (p.size() > 1)
        if (auto* c = std::any_cast<std::function<void(const app::FoundSaveFile&)>>(&p[1])) chosen_ = *c;
    if (p.size() > 2)
        if (auto* n = std::any_cast<size_t>(&p[2])) notListed = *n;
    const size_t count = files_ ? files_->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        engine::Node* row = RowNode(i);
        if (!row) break;
        row->SetActive(true);
        const app::FoundSaveFile& f = (*files_)[i];
        view::SetText(view::TextOf(row, "name"), ShownName(f.name));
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
            // A reused row may still hold the details of a file that could be imported.
            view::SetText(info, "");
        }
    }
    // After an opening with 8 files, one with 3 hides rows 3 to 7.
    for (size_t i = count; i < rows_.size(); ++i) rows_[i]->SetActive(false);
    view::SetActive(older_, notListed > 0);
    if (notListed > 0 && older_)
        view::SetText(older_->GetComponent<engine::Text>(),
                      Localization::getStringFormat("ui_Save_PickOlder", notListed, count));
    // Each opening starts at the newest file, the focus on it too (the popup is kept
    // between openings, and with it the row the focus last left).
    if (auto* list = view::Child(node(), "board/list"))
        if (auto* scroll = list->GetComponent<engine::ScrollRect>()) {
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1);
        }
    if (count > 0 && !rows_.empty() && world()) world()->focus.Set(rows_.front());
}

void SaveFilePicker_Popup::OnClickClose() {
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    chosen_ = nullptr;
    UIBase::OnClickClose();
}

void SaveFilePicker_Popup::Choose(size_t row) {
    if (!files_ || row >= files_->size()) return;
    const app::FoundSaveFile file = (*files_)[row];
    // The callback is taken out before the close and run after it, with a copy of the file that
    // stays valid even if files_ is replaced meanwhile. The base close is called directly, as this
    // class's own would play the sound a second time.
    auto chosen = std::move(chosen_);
    chosen_ = nullptr;
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    UIBase::OnClickClose();
    if (chosen) chosen(file);
}
