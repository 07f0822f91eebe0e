#include "presentation/Localize.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"
#include "presentation/Localization.h"

ZINDORRA_COMPONENT(Localize);

// Localization's constructor calls this, so any program that looks up a text also
// links this file, and with it the registration above (a static library leaves out
// object files nobody refers to).
bool LocalizeComponentLinked() { return true; }

namespace {

// A template value: numbers stay numbers so that "{0:#,###}" formats them.
bool ToArg(const nlohmann::json& j, Format::Arg& out) {
    // Integers are tested first because is_number() is true for them as well, and they would
    // otherwise become doubles. Booleans, null, arrays and objects are refused.
    if (j.is_number_integer())
        out = Format::Arg(j.get<long long>());
    else if (j.is_number())
        out = Format::Arg(j.get<double>());
    else if (j.is_string())
        out = Format::Arg(j.get<std::string>());
    else
        return false;
    return true;
}

}  // namespace

void Localize::Change() {
    if (!text && node()) text = node()->GetComponent<engine::Text>();
    if (!text) {
        // Leaving here keeps shownRevision_ as it was, so Update tries again while it differs from
        // the table's; the flag limits the warning to one.
        if (!warnedNoText_ && node())
            engine::Log::Warning("Localize on " + node()->Path() + " has no Text to fill (key \"" + keyName +
                                 "\")");
        warnedNoText_ = true;
        return;
    }
    auto& table = Localization::Singleton();
    if (param)
        text->SetText(Localization::getStringFormat(keyName, *param));
    else if (value)
        text->SetText(Localization::getStringFormat(keyName, std::vector<Format::Arg>{*value}));
    else
        text->SetText(Localization::getString(keyName));
    shownRevision_ = table.revision();
}

void Localize::SetParam(std::vector<Format::Arg> args) {
    param = std::move(args);
    Change();
}

// An empty key leaves keyName and param untouched. Otherwise param is set even when args is empty,
// and from then on it hides `value`.
void Localize::Set(const std::string& key, std::vector<Format::Arg> args) {
    if (key.empty()) {
        if (node()) node()->SetActive(false);
        return;
    }
    if (node()) node()->SetActive(true);
    keyName = key;
    param = std::move(args);
    Change();
}

void Localize::Awake() {
    // The world's string table lives as long as the world: found once, not every frame.
    strings_ = &Localization::Singleton();
    Change();
}

void Localize::OnEnable() {
    // Before Awake the first fill is left to Awake; later this refreshes a label that was inactive
    // during a language change.
    if (awoken && shownRevision_ != Localization::Singleton().revision()) Change();
}

void Localize::Update() {
    // One integer compare a frame; the text is rebuilt only after a language change.
    if (shownRevision_ != (strings_ ? strings_->revision() : Localization::Singleton().revision())) Change();
}

bool Localize::ReadTemplate(const nlohmann::json& j) {
    bool ok = true;
    // When both spellings are present, "keyName" is read last and wins.
    for (const char* field : {"key", "keyName"}) {
        if (!j.contains(field)) continue;
        if (j[field].is_string())
            keyName = j[field].get<std::string>();
        else
            ok = false;
    }
    if (j.contains("value")) {
        Format::Arg a(0);
        if (ToArg(j["value"], a))
            value = a;
        else
            ok = false;
    }
    if (j.contains("param")) {
        if (!j["param"].is_array()) {
            ok = false;
        } else {
            // Refused entries are dropped and later ones move up: ["a", true, "b"] gives {0} = a
            // and {1} = b, and the result is false.
            std::vector<Format::Arg> args;
            for (auto& v : j["param"]) {
                Format::Arg a(0);
                if (ToArg(v, a))
                    args.push_back(a);
                else
                    ok = false;
            }
            param = std::move(args);
        }
    }
    if (!ok)
        engine::Log::Warning("Localize: \"key\" must be a text, \"value\" and \"param\" texts or numbers");
    return ok;
}
