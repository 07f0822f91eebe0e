/*
 * Shows one of two legal texts, chosen by the parameter given to Open. Open stores the choice in
 * `document_` first, because the title, the body, the web button and a later click on that button
 * all depend on it. The body comes from the game's resources through Text, while the web address
 * comes from ExternalLinks and may be empty, which hides the button.
 */
#include "app/TermsText_Popup.h"

#include "app/ExternalLinks.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "presentation/ViewLinks.h"

namespace {
const std::string& AddressOf(TermsText_Popup::Document d) {
    auto& links = ExternalLinks::Singleton();
    return d == TermsText_Popup::Document::Terms ? links.terms : links.privacy;
}
}  // namespace

std::string TermsText_Popup::Text(Document d) {
    const std::string stem = d == Document::Terms ? "Legal/Terms_" : "Legal/Privacy_";
    auto& resources = engine::World::Current().resources;
    std::string language = Localization::Singleton().fileName;
    if (language.empty()) language = "English";
    // The language name completes the resource name: with "Korean" the terms are looked up as
    // "Legal/Terms_Korean", then as "Legal/Terms_English". If both fail the result is an empty
    // string and an error in the log.
    if (auto t = resources.LoadText(stem + language)) return *t;
    engine::Log::Warning("terms: no " + stem + language + "; showing the English text");
    if (auto t = resources.LoadText(stem + "English")) return *t;
    engine::Log::Error("terms: no " + stem + "English among the resources");
    return "";
}

void TermsText_Popup::Awake() {
    view::OnClick(node(), "board/close_Button", [this] {
        SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
        OnClickClose();
    });
    view::OnClick(node(), "board/web_Button", [this] { OnClickWeb(); });
}

void TermsText_Popup::Open(const UIParameter& uiParameter) {
    // Reset on each opening, so a call without a parameter, or with one of another type, shows the
    // terms and not the document shown last.
    document_ = Document::Terms;
    if (!uiParameter.empty())
        if (const auto* d = std::any_cast<Document>(&uiParameter.front())) document_ = *d;
    UIBase::Open(uiParameter);
    const bool terms = document_ == Document::Terms;
    view::SetText(view::TextOf(node(), "board/title"),
                  Localization::getString(terms ? "ui_Terms_Doc_Service" : "ui_Terms_Doc_Privacy"));
    view::SetText(view::TextOf(node(), "board/body"), Text(document_));
    view::SetActive(view::Child(node(), "board/web_Button"), !AddressOf(document_).empty());
}

void TermsText_Popup::OnClickWeb() {
    const std::string& url = AddressOf(document_);
    if (url.empty()) return;  // not shown then
    SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
    world()->platform().OpenURL(url);
}
