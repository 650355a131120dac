// Vertex lighting.
#include "platform/raster/lighting.h"

#include "platform/raster/same_bytes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plat::raster {

namespace {

// Computes vertex colours from lights and materials in camera space. The constructor does the work
// shared by all vertices: it chooses colour sources, moves the lights by the view matrix and keeps
// a copy of what it read, which BuiltFrom later compares with a new state. Light then runs per
// vertex, asking Reach for each light's direction and strength, summing the contributions and
// combining them with the colours Pick selects. It changes no member, so one object serves any
// number of vertices.
Rgb FromColorValue(const D3DCOLORVALUE& c) {
    return {c.r, c.g, c.b};
}

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the alpha byte is dropped. A byte
// of 51 becomes 0.2.
Rgb FromD3DColor(D3DCOLOR c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
}

Vec3 ToVec(const D3DVECTOR& v) {
    return {v.x, v.y, v.z};
}

void AddScaled(Rgb& sum, const Rgb& c, float s) {
    sum.r += c.r * s;
    sum.g += c.g * s;
    sum.b += c.b * s;
}

// The render states the lighting reads.
constexpr D3DRENDERSTATETYPE kLightingStates[] = {
    D3DRENDERSTATE_AMBIENT,
    D3DRENDERSTATE_SPECULARENABLE,
    D3DRENDERSTATE_LOCALVIEWER,
    D3DRENDERSTATE_COLORVERTEX,
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE,
    D3DRENDERSTATE_AMBIENTMATERIALSOURCE,
    D3DRENDERSTATE_SPECULARMATERIALSOURCE,
    D3DRENDERSTATE_EMISSIVEMATERIALSOURCE,
};

// Caps the count at the size of the light arrays. The constructor and BuiltFrom both use it, so a
// larger count compares equal to the capped one that was stored.
int ActiveLights(const State& state) {
    return state.lightCount < kMaxActiveLights ? state.lightCount : kMaxActiveLights;
}

} // namespace

// Each render state read here must also be in kLightingStates. Otherwise BuiltFrom would accept an
// object after that state had changed.
Lighting::Lighting(const State& state, bool hasDiffuse, bool hasSpecular)
    : m_globalAmbient(FromD3DColor(state.renderState[D3DRENDERSTATE_AMBIENT])),
      m_materialDiffuse(FromColorValue(state.material.diffuse)),
      m_materialAmbient(FromColorValue(state.material.ambient)),
      m_materialSpecular(FromColorValue(state.material.specular)),
      m_materialEmissive(FromColorValue(state.material.emissive)), m_power(state.material.power),
      m_specular(state.renderState[D3DRENDERSTATE_SPECULARENABLE] != 0),
      m_localViewer(state.renderState[D3DRENDERSTATE_LOCALVIEWER] != 0) {
    const DWORD* rs = state.renderState;
    // Vertex colours stand in for material colours only with D3DRENDERSTATE_COLORVERTEX.
    const bool diffuse = hasDiffuse && rs[D3DRENDERSTATE_COLORVERTEX];
    const bool specular = hasSpecular && rs[D3DRENDERSTATE_COLORVERTEX];
    m_diffuseSource = SourceOf(rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE], diffuse, specular);
    m_ambientSource = SourceOf(rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE], diffuse, specular);
    m_specularSource = SourceOf(rs[D3DRENDERSTATE_SPECULARMATERIALSOURCE], diffuse, specular);
    m_emissiveSource = SourceOf(rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE], diffuse, specular);

    // Lights are given in world space; lighting happens in camera space.
    Mat3 view = Linear(state.view);
    m_lightCount = ActiveLights(state);
    for (int i = 0; i < m_lightCount; ++i) {
        const D3DLIGHT7& in = state.lights[i];
        CameraLight& out = m_lights[i];
        out.type = in.dltType;
        // Positions take the whole view matrix, translation included, while directions take only
        // its linear part. The axis is normalized after the transform because Reach uses its dot
        // product as a cosine.
        out.position = TransformPoint(ToVec(in.dvPosition), state.view);
        Vec3 axis = Normalize(TransformDirection(ToVec(in.dvDirection), view));
        out.spotAxis = axis;
        // The N.L term needs the direction towards the light, so travel along (0, -1, 0) is stored
        // as (0, 1, 0).
        out.toLight = axis * -1.0f;
        out.diffuse = FromColorValue(in.dcvDiffuse);
        out.specular = FromColorValue(in.dcvSpecular);
        out.ambient = FromColorValue(in.dcvAmbient);
        out.range = in.dvRange;
        out.attenuation[0] = in.dvAttenuation0;
        out.attenuation[1] = in.dvAttenuation1;
        out.attenuation[2] = in.dvAttenuation2;
        // Theta and phi are full cone angles, hence the halves. For other light types these three
        // fields stay unset, and Reach reads them only for spots.
        if (in.dltType == D3DLIGHT_SPOT) {
            out.cosHalfTheta = std::cos(in.dvTheta * 0.5f);
            out.cosHalfPhi = std::cos(in.dvPhi * 0.5f);
            out.falloff = in.dvFalloff;
        }
    }
    // A local viewer matters only to specular, and directional lights have neither distance nor
    // cone. With no lights the loop leaves this first answer as it is.
    m_positionIndependent = !(m_specular && m_localViewer);
    for (int i = 0; i < m_lightCount; ++i)
        m_positionIndependent = m_positionIndependent && m_lights[i].type == D3DLIGHT_DIRECTIONAL;

    static_assert(std::size(kLightingStates) == std::size(Inputs{}.renderStates));
    for (size_t i = 0; i < std::size(kLightingStates); ++i)
        m_inputs.renderStates[i] = rs[kLightingStates[i]];
    m_inputs.material = state.material;
    m_inputs.view = state.view;
    m_inputs.lightCount = m_lightCount;
    // Only the first m_lightCount entries are filled; the rest of the array holds no meaningful
    // values.
    std::copy(state.lights, state.lights + m_lightCount, m_inputs.lights);
    m_inputs.hasDiffuse = hasDiffuse;
    m_inputs.hasSpecular = hasSpecular;
}

bool Lighting::BuiltFrom(const State& state, bool hasDiffuse, bool hasSpecular) const {
    const DWORD* rs = state.renderState;
    for (size_t i = 0; i < std::size(kLightingStates); ++i)
        if (rs[kLightingStates[i]] != m_inputs.renderStates[i])
            return false;
    const int count = ActiveLights(state);
    // The counts are compared before the lights, so that std::equal reads only entries the
    // constructor copied.
    return hasDiffuse == m_inputs.hasDiffuse && hasSpecular == m_inputs.hasSpecular &&
           count == m_inputs.lightCount && SameBytes(state.material, m_inputs.material) &&
           SameBytes(state.view, m_inputs.view) &&
           std::equal(state.lights, state.lights + count, m_inputs.lights, SameBytes<D3DLIGHT7>);
}

// The flags arrive already combined with D3DRENDERSTATE_COLORVERTEX. A source naming a colour the
// vertices lack falls back to the material, as does any value other than the two tested.
Lighting::Source Lighting::SourceOf(DWORD value, bool hasDiffuse, bool hasSpecular) {
    if (value == D3DMCS_COLOR1 && hasDiffuse)
        return Source::VertexDiffuse;
    if (value == D3DMCS_COLOR2 && hasSpecular)
        return Source::VertexSpecular;
    return Source::Material;
}

// Returns a reference to one of its arguments, so the chosen colour must outlive the use of the
// result.
const Rgb& Lighting::Pick(Source source, const Rgb& material, const Rgb& vertexDiffuse,
                          const Rgb& vertexSpecular) {
    switch (source) {
    case Source::VertexDiffuse:
        return vertexDiffuse;
    case Source::VertexSpecular:
        return vertexSpecular;
    default:
        return material;
    }
}

// On false the outputs may be unset or partly worked out, and the caller must not use them.
bool Lighting::Reach(const CameraLight& light, Vec3 p, Vec3& toLight, float& attenuation) {
    if (light.type == D3DLIGHT_DIRECTIONAL) {
        toLight = light.toLight;
        attenuation = 1.0f;
        return true;
    }
    Vec3 d = light.position - p;
    float distance = std::sqrt(Dot(d, d));
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance <= light.range))
        return false;
    toLight = Normalize(d);
    // Factors 0, 0.5, 0 at distance 4 give a denominator of 2 and an attenuation of 0.5. A
    // denominator that is not positive yields 0 instead of an infinite or negative strength.
    float denominator = light.attenuation[0] + light.attenuation[1] * distance +
                        light.attenuation[2] * distance * distance;
    attenuation = denominator > 0.0f ? 1.0f / denominator : 0.0f;
    if (light.type == D3DLIGHT_SPOT) {
        // The cosine of the angle between the spot's axis and the ray from the light to p; the
        // minus turns toLight round.
        float rho = -Dot(toLight, light.spotAxis);
        if (rho <= light.cosHalfPhi)
            return false;
        // Between the cones the strength falls from 1 at the inner edge to 0 at the outer. With
        // cosines 0.9 and 0.5, rho 0.7 and falloff 1 it is halved. The two tests on rho ensure
        // that the divisor is positive here.
        if (rho < light.cosHalfTheta)
            attenuation *= std::pow(
                (rho - light.cosHalfPhi) / (light.cosHalfTheta - light.cosHalfPhi), light.falloff);
    }
    return true;
}

// The outputs must not be the same objects as the vertex colours: specular may be worked out from
// vertexDiffuse after diffuse has been written.
void Lighting::Light(Vec3 p, Vec3 n, const Rgb& vertexDiffuse, const Rgb& vertexSpecular,
                     Rgb& diffuse, Rgb& specular) const {
    Rgb ambientSum = m_globalAmbient;
    Rgb diffuseSum{0, 0, 0};
    Rgb specularSum{0, 0, 0};
    // The camera sits at the origin looking along +z; without a local viewer it is taken to
    // be infinitely far down -z.
    Vec3 toViewer{0.0f, 0.0f, -1.0f};
    if (m_specular && m_localViewer)
        toViewer = Normalize(p * -1.0f);
    for (int i = 0; i < m_lightCount; ++i) {
        const CameraLight& light = m_lights[i];
        Vec3 toLight;
        float attenuation;
        if (!Reach(light, p, toLight, attenuation))
            continue;
        // Ambient is added before the facing test, so a light behind the surface still contributes
        // it. A zero normal stops at that test and gets no diffuse or specular.
        AddScaled(ambientSum, light.ambient, attenuation);
        float nDotL = Dot(n, toLight);
        if (!(nDotL > 0.0f))
            continue;
        AddScaled(diffuseSum, light.diffuse, nDotL * attenuation);
        if (m_specular) {
            // The half vector lies between the directions to the light and to the viewer; the
            // closer the normal is to it, the stronger the highlight.
            float nDotH = Dot(n, Normalize(toLight + toViewer));
            if (nDotH > 0.0f)
                AddScaled(specularSum, light.specular, std::pow(nDotH, m_power) * attenuation);
        }
    }
    const Rgb& md = Pick(m_diffuseSource, m_materialDiffuse, vertexDiffuse, vertexSpecular);
    const Rgb& ma = Pick(m_ambientSource, m_materialAmbient, vertexDiffuse, vertexSpecular);
    const Rgb& ms = Pick(m_specularSource, m_materialSpecular, vertexDiffuse, vertexSpecular);
    const Rgb& me = Pick(m_emissiveSource, m_materialEmissive, vertexDiffuse, vertexSpecular);
    // Only the final sum is clamped. Emissive 0.1, ambient 0.5 times 0.4 and diffuse 0.8 times 0.5
    // add up to 0.7.
    diffuse.r = Clamp01(me.r + ma.r * ambientSum.r + md.r * diffuseSum.r);
    diffuse.g = Clamp01(me.g + ma.g * ambientSum.g + md.g * diffuseSum.g);
    diffuse.b = Clamp01(me.b + ma.b * ambientSum.b + md.b * diffuseSum.b);
    specular.r = Clamp01(ms.r * specularSum.r);
    specular.g = Clamp01(ms.g * specularSum.g);
    specular.b = Clamp01(ms.b * specularSum.b);
}

} // namespace plat::raster
