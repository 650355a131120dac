// The render and texture stage states a device knows: their Direct3D 7 defaults and the
// values it accepts.
#pragma once

#include <d3d.h>

#include <span>

namespace plat::d3d {

struct StateRule {
    DWORD state;
    DWORD defaultValue; // for texture stages: stage 0's
    DWORD min, max;     // accepted values, inclusive
    DWORD laterStagesDefault;
};

std::span<const StateRule> RenderStateRules();
std::span<const StateRule> TextureStageRules();

// Null for a state the device does not know.
const StateRule* FindRule(std::span<const StateRule> rules, DWORD state);

} // namespace plat::d3d
