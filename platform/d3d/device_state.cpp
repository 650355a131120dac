// Device state: defaults and validation.
#include "platform/d3d/device_state.h"

#include "platform/d3d/state_rules.h"
#include "platform/raster/same_bytes.h"

#include <cmath>
#include <numbers>

namespace plat::d3d {

namespace {

constexpr D3DMATRIX kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Both bounds are allowed values: a rule from 1 to 3 takes 1 and 3 and refuses 0 and 4.
bool Accepts(const StateRule& rule, DWORD value) {
    return value >= rule.min && value <= rule.max;
}

bool Finite(const D3DVECTOR& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A NaN compares unequal to 0 and so counts as nonzero here; ValidLight therefore asks Finite
// first.
bool NonZero(const D3DVECTOR& v) {
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

bool ValidLight(const D3DLIGHT7& l) {
    if (l.dltType != D3DLIGHT_POINT && l.dltType != D3DLIGHT_SPOT &&
        l.dltType != D3DLIGHT_DIRECTIONAL)
        return false;
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused.
    // Testing for below 0 or above the maximum would let it through.
    if (!(l.dvRange >= 0.0f && l.dvRange <= D3DLIGHT_RANGE_MAX))
        return false;
    // A point light shines every way, so its direction may hold anything.
    if (l.dltType != D3DLIGHT_POINT && !(Finite(l.dvDirection) && NonZero(l.dvDirection)))
        return false;
    // A directional light has no position or falloff; those fields are stored unchecked.
    if (l.dltType == D3DLIGHT_DIRECTIONAL)
        return true;
    // The attenuation factors form a divisor that grows with distance. With all three at 0 it
    // would be 0 everywhere, so at least one must be positive.
    if (!Finite(l.dvPosition) || !(l.dvAttenuation0 >= 0.0f) || !(l.dvAttenuation1 >= 0.0f) ||
        !(l.dvAttenuation2 >= 0.0f) ||
        l.dvAttenuation0 + l.dvAttenuation1 + l.dvAttenuation2 == 0.0f)
        return false;
    // Only a spot light gets as far as the cone test: the inner angle may not exceed the outer,
    // nor the outer pi. Theta 0.5 with phi 1.0 passes, the reverse fails.
    return l.dltType == D3DLIGHT_POINT ||
           (l.dvTheta >= 0.0f && l.dvTheta <= l.dvPhi && l.dvPhi <= std::numbers::pi_v<float>);
}

// What LightEnable turns on for an index that was never set: white, pointing along +z.
D3DLIGHT7 DefaultLight() {
    D3DLIGHT7 light{};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {{1.0f}, {1.0f}, {1.0f}, {0.0f}};
    light.dvDirection = {{0.0f}, {0.0f}, {1.0f}};
    return light;
}

// The matrix of a transform state in a (const or not) record; null for other states.
template <class Record> auto TransformIn(Record& record, DWORD state) -> decltype(&record.world) {
    // For a const record the return type becomes a pointer to const, so SetTransform and
    // GetTransform share this one list of states.
    switch (state) {
    case D3DTRANSFORMSTATE_WORLD:
        return &record.world;
    case D3DTRANSFORMSTATE_VIEW:
        return &record.view;
    case D3DTRANSFORMSTATE_PROJECTION:
        return &record.projection;
    default:
        return nullptr;
    }
}

} // namespace

DeviceState::DeviceState(const PixelBuffer& target, bool hasZBuffer) {
    for (const StateRule& rule : RenderStateRules())
        m_record.renderState[rule.state] = rule.defaultValue;
    // Set after the table's defaults, because it depends on the target and not on a fixed value.
    m_record.renderState[D3DRENDERSTATE_ZENABLE] = hasZBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    for (int stage = 0; stage < raster::kMaxTextureStages; ++stage) {
        for (const StateRule& rule : TextureStageRules())
            m_record.textureStage[stage][rule.state] =
                stage == 0 ? rule.defaultValue : rule.laterStagesDefault;
        // Each stage starts with the coordinate set of its own number. This follows the loop over
        // the rules so that it stands whatever default the table gives.
        m_record.textureStage[stage][D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(stage);
    }
    m_record.world = m_record.view = m_record.projection = kIdentity;
    m_record.viewport = {
        0, 0, static_cast<DWORD>(target.width), static_cast<DWORD>(target.height), 0.0f, 1.0f};
}

HRESULT DeviceState::SetRenderState(DWORD state, DWORD value) {
    // A state without a rule is refused before it can be used as an array index.
    const StateRule* rule = FindRule(RenderStateRules(), state);
    if (!rule || !Accepts(*rule, value))
        return DDERR_INVALIDPARAMS;
    m_record.renderState[state] = value;
    // Both flags rise for any accepted state, even one set to the value it already had; nothing is
    // compared here.
    m_changes |= raster::kPixelStateChanged | raster::kLightingChanged;
    return D3D_OK;
}

HRESULT DeviceState::GetRenderState(DWORD state, DWORD& value) const {
    if (!FindRule(RenderStateRules(), state))
        return DDERR_INVALIDPARAMS;
    value = m_record.renderState[state];
    return D3D_OK;
}

HRESULT DeviceState::SetTextureStageState(DWORD stage, DWORD state, DWORD value) {
    const StateRule* rule = FindRule(TextureStageRules(), state);
    if (stage >= raster::kMaxTextureStages || !rule || !Accepts(*rule, value))
        return DDERR_INVALIDPARAMS;
    DWORD* states = m_record.textureStage[stage];
    // The last call wins: after D3DTSS_ADDRESS is set to clamp and then D3DTSS_ADDRESSU to wrap, U
    // wraps, V clamps, and D3DTSS_ADDRESS still reads back as clamp.
    states[state] = value;
    // The combined address mode sets both directions.
    if (state == D3DTSS_ADDRESS)
        states[D3DTSS_ADDRESSU] = states[D3DTSS_ADDRESSV] = value;
    m_changes |= raster::kPixelStateChanged;
    return D3D_OK;
}

HRESULT DeviceState::GetTextureStageState(DWORD stage, DWORD state, DWORD& value) const {
    if (stage >= raster::kMaxTextureStages || !FindRule(TextureStageRules(), state))
        return DDERR_INVALIDPARAMS;
    value = m_record.textureStage[stage][state];
    return D3D_OK;
}

HRESULT DeviceState::SetTransform(DWORD state, const D3DMATRIX& matrix) {
    D3DMATRIX* m = TransformIn(m_record, state);
    if (!m)
        return DDERR_INVALIDPARAMS;
    // The view moves the lights into camera space. A scene sets the same world again and
    // again, for each object of a frame that does not move relative to its parent: that is
    // no change, and lets the pipeline leave out a repeated draw without comparing matrices.
    if (state == D3DTRANSFORMSTATE_VIEW)
        m_changes |= raster::kLightingChanged;
    else if (!raster::SameBytes(*m, matrix))
        m_changes |= raster::kTransformChanged;
    *m = matrix;
    return D3D_OK;
}

HRESULT DeviceState::GetTransform(DWORD state, D3DMATRIX& matrix) const {
    const D3DMATRIX* m = TransformIn(m_record, state);
    if (!m)
        return DDERR_INVALIDPARAMS;
    matrix = *m;
    return D3D_OK;
}

HRESULT DeviceState::SetViewport(const D3DVIEWPORT7& v, const PixelBuffer& target) {
    // The sums are made in 64 bits because they could wrap in 32: x 4294967295 plus width 2 would
    // become 1 and seem to fit.
    bool inside = v.dwWidth > 0 && v.dwHeight > 0 &&
                  static_cast<uint64_t>(v.dwX) + v.dwWidth <= static_cast<uint64_t>(target.width) &&
                  static_cast<uint64_t>(v.dwY) + v.dwHeight <= static_cast<uint64_t>(target.height);
    // Each bound is tested alone, so a reversed range with dvMinZ above dvMaxZ is accepted. A NaN
    // fails.
    bool depthRange = v.dvMinZ >= 0.0f && v.dvMinZ <= 1.0f && v.dvMaxZ >= 0.0f && v.dvMaxZ <= 1.0f;
    if (!inside || !depthRange)
        return DDERR_INVALIDPARAMS;
    m_record.viewport = v;
    m_changes |= raster::kPixelStateChanged;
    return D3D_OK;
}

HRESULT DeviceState::SetLight(DWORD index, const D3DLIGHT7& light) {
    if (!ValidLight(light))
        return DDERR_INVALIDPARAMS;
    // A new light starts switched off. For a known index only the light is replaced, so one that
    // is on stays on with its new values.
    auto [slot, added] = m_lights.try_emplace(index, LightSlot{light, false});
    if (!added)
        slot->second.light = light;
    CollectLights();
    return D3D_OK;
}

HRESULT DeviceState::GetLight(DWORD index, D3DLIGHT7& light) const {
    auto slot = m_lights.find(index);
    if (slot == m_lights.end())
        return DDERR_INVALIDPARAMS;
    light = slot->second.light;
    return D3D_OK;
}

HRESULT DeviceState::LightEnable(DWORD index, bool enable) {
    auto slot = m_lights.find(index);
    bool wasEnabled = slot != m_lights.end() && slot->second.enabled;
    // The limit matters only when a light goes from off to on; enabling one that is already on
    // passes even when all places are taken. Testing before the slot is made means a refused call
    // leaves no new light behind.
    if (enable && !wasEnabled && m_record.lightCount >= raster::kMaxActiveLights)
        return DDERR_INVALIDPARAMS;
    // Disabling an unknown index also creates the default light, switched off, so GetLight
    // succeeds for it afterwards.
    if (slot == m_lights.end())
        slot = m_lights.emplace(index, LightSlot{DefaultLight(), false}).first;
    slot->second.enabled = enable;
    CollectLights();
    return D3D_OK;
}

HRESULT DeviceState::GetLightEnable(DWORD index, BOOL& enable) const {
    auto slot = m_lights.find(index);
    if (slot == m_lights.end())
        return DDERR_INVALIDPARAMS;
    enable = slot->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

void DeviceState::CollectLights() {
    // Enabled lights are packed from place 0 without gaps: with 2 and 5 on and 3 off, lightCount
    // is 2. Places from lightCount on keep old contents and must not be read.
    int n = 0;
    for (const auto& [index, slot] : m_lights)
        if (slot.enabled && n < raster::kMaxActiveLights)
            m_record.lights[n++] = slot.light;
    m_record.lightCount = n;
    m_changes |= raster::kLightingChanged;
}

} // namespace plat::d3d
