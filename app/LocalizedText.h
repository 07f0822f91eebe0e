#pragma once
// A label whose text is a string-table key: filled in the player's language when it
// appears, and again when the language changes.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"

class LocalizedText : public engine::Behaviour {
public:
    std::string key;
    bool ReadTemplate(const nlohmann::json& j);
    void OnEnable() override { Apply(); }
    void Update() override;
    void Apply();

private:
    uint64_t revision_ = 0;
};
