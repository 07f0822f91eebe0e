#pragma once
// Fills the Text on its node from a string-table key: once when it wakes, and again
// whenever the table changes language (so a label never keeps the old language).
//
// In a template:  {"type": "Localize", "key": "ui_TouchToStart"}
// optionally with "value": <one value for {0}> or "param": [<values for {0}, {1}…>].
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "presentation/Format.h"

namespace engine {
class Text;
}

class Localization;

class Localize : public engine::Behaviour {
public:
    engine::Text* text = nullptr;  // the Text on the same node unless set
    std::string keyName;
    std::optional<Format::Arg> value;               // one optional value for {0}
    std::optional<std::vector<Format::Arg>> param;  // the values for {0}, {1}…; wins over `value`

    // Rewrites the text from the key and the values.
    void Change();
    // New values, then Change().
    void SetParam(std::vector<Format::Arg> args);
    void SetParam(Format::Arg arg) { SetParam(std::vector<Format::Arg>{std::move(arg)}); }
    // An empty key hides the node; otherwise shows it with the key and values.
    void Set(const std::string& key, std::vector<Format::Arg> args = {});

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool ReadTemplate(const nlohmann::json& fields);

private:
    uint64_t shownRevision_ = 0;
    const Localization* strings_ = nullptr;
    bool warnedNoText_ = false;
};
