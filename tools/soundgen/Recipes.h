#pragma once
// Recipes (content/sounds/, see its README) turned into clips. Each renderer either
// fills `out` and returns true, or says in `error` what in the recipe is wrong.
#include <nlohmann/json.hpp>
#include <string>

#include "Dsp.h"

namespace sg {

enum class Category { Music, Effect, Voice };

struct Clip {
    std::string name;
    Category category = Category::Effect;
    bool loop = false;
    Buffer audio;
};

bool RenderMusic(const std::string& name, const nlohmann::json& recipe, Clip& out, std::string& error);
bool RenderEffect(const std::string& name, const nlohmann::json& recipe, Clip& out, std::string& error);
// One voice line `line` ("Service_Rare"…) of one species entry of voices.json.
bool RenderVoice(const nlohmann::json& species, const std::string& line, const nlohmann::json& lineRecipe,
                 Clip& out, std::string& error);

// Note names: C4 = middle C, sharps with '#', flats with 'b' ("Bb3", "F#5").
bool ParseNoteName(const std::string& token, double& hz);

}  // namespace sg
