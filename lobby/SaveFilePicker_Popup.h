#pragma once
// The import's choice, over the options: the save files of the folder in a scrolling
// list, newest first, each with its name and what it holds (when it was written, quest,
// coins, rubies) or that it cannot be imported. The mouse (dragging the list or its bar),
// the keys and the pad reach every row (the focus scrolls the list to the row it moves to). Choosing one goes
// on to what the import does with it (its question, or why it is refused); Cancel or the back key leaves.
// Parameters: [0] std::shared_ptr<const std::vector<app::FoundSaveFile>>, the files;
// [1] std::function<void(const app::FoundSaveFile&)>, run with the one chosen;
// [2] size_t, older files of the folder that were not listed (optional).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SaveTransfer.h"
#include "app/UIBase.h"

namespace engine {
class Node;
}

class SaveFilePicker_Popup : public UIBase {
public:
    ZINDORRA_POPUP(SaveFilePicker_Popup)
    // The most files listed. Every file listed is read whole to tell whether it can be
    // imported, and each row is a handful of nodes: a hundred keeps the opening and the
    // scrolling quick, and is far more exports than a player keeps at hand. Older ones
    // are counted in a line at the end of the list.
    static constexpr size_t kMostListed = 100;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void Choose(size_t row);
    // A file's name as its row shows it: a name too long for the row keeps its start
    // and its end with "…" between.
    static std::string ShownName(const std::string& name);

private:
    engine::Node* RowNode(size_t i);
    std::shared_ptr<const std::vector<app::FoundSaveFile>> files_;
    std::function<void(const app::FoundSaveFile&)> chosen_;
    engine::Node* content_ = nullptr;
    engine::Node* older_ = nullptr;
    std::vector<engine::Node*> rows_;
};
