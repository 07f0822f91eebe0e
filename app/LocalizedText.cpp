/*
 * Keeps the Text on the same node in the current language: Update compares the revision last
 * applied with Localization's and looks the string up again when they differ.
 */
#include "app/LocalizedText.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Widgets.h"
#include "presentation/Localization.h"

bool LocalizedText::ReadTemplate(const nlohmann::json& j) {
    // A template without a key is accepted and leaves the member unchanged.
    if (!j.contains("key")) return true;
    if (!j["key"].is_string()) {
        engine::Log::Warning("LocalizedText: \"key\" must be a text");
        return false;
    }
    key = j["key"].get<std::string>();
    return true;
}

void LocalizedText::Update() {
    if (Localization::Singleton().revision() != revision_) Apply();
}

void LocalizedText::Apply() {
    revision_ = Localization::Singleton().revision();
    if (auto* t = node()->GetComponent<engine::Text>()) t->SetText(Localization::getString(key));
}
