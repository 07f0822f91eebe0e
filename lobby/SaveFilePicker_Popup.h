#pragma once
// The import's choice, over the options: the newest save files of the folder, newest
// first, each with its name and what it holds (when it was written, quest, coins,
// rubies) or that it cannot be imported. Choosing one goes on to what the import does
// with it (its question, or why it is refused); Cancel or the back key leaves.
// Parameters: [0] std::shared_ptr<const std::vector<app::FoundSaveFile>>, the files;
// [1] std::function<void(const app::FoundSaveFile&)>, run with the one chosen.
#include <functional>
#include <memory>
#include <vector>

#include "app/SaveTransfer.h"
#include "app/UIBase.h"

class SaveFilePicker_Popup : public UIBase {
public:
    ZINDORRA_POPUP(SaveFilePicker_Popup)
    // Rows the board has room for: the newest files are shown.
    static constexpr size_t kRows = 5;

    void Awake() override;
    void Open(const UIParameter& uiParameter) override;
    void OnClickClose() override;
    void Choose(size_t row);

private:
    std::shared_ptr<const std::vector<app::FoundSaveFile>> files_;
    std::function<void(const app::FoundSaveFile&)> chosen_;
};
