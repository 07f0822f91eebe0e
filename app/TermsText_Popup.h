#pragma once
// The terms of service or the privacy policy, read in the game: the text ships with
// it in every language (resources/Legal). When the build gives the page's address as
// well, a second button opens it on the web.
#include <string>

#include "app/UIBase.h"

class TermsText_Popup : public UIBase {
public:
    ZINDORRA_POPUP(TermsText_Popup)
    enum class Document { Terms, Privacy };

    void Awake() override;
    // The first parameter is the Document; without one it shows the terms.
    void Open(const UIParameter& uiParameter) override;
    void OnClickWeb();

    Document document() const { return document_; }
    // The shipped text in the language now chosen (English when it has none).
    static std::string Text(Document d);

private:
    Document document_ = Document::Terms;
};
