// The fixed-function vertex lighting of Direct3D 7, evaluated in camera space: emissive, plus
// material ambient times the ambient render state and the lights' ambient parts, plus each
// light's diffuse N.L and (when enabled) Blinn specular, each colour clamped to 0..1.
#pragma once

#include "platform/raster/raster.h"
#include "platform/raster/vector_math.h"

namespace plat::raster {

struct Rgb {
    float r, g, b;
};

class Lighting {
public:
    // The lights of state moved into camera space; hasDiffuse and hasSpecular tell whether
    // the vertices carry colours that may stand in for material colours.
    Lighting(const State& state, bool hasDiffuse, bool hasSpecular);

    // p and n in camera space (n zero when the vertices have no normal); vertexDiffuse and
    // vertexSpecular are the vertex's own colours.
    void Light(Vec3 p, Vec3 n, const Rgb& vertexDiffuse, const Rgb& vertexSpecular, Rgb& diffuse,
               Rgb& specular) const;

    // Whether this object is what the constructor would make of these arguments.
    bool BuiltFrom(const State& state, bool hasDiffuse, bool hasSpecular) const;
    // Whether Light ignores p: every light directional and no local viewer for specular.
    bool PositionIndependent() const { return m_positionIndependent; }

private:
    enum class Source { Material, VertexDiffuse, VertexSpecular };

    struct CameraLight {
        D3DLIGHTTYPE type;
        Vec3 position; // point and spot
        Vec3 toLight;  // directional: the unit vector against the light's travel
        Vec3 spotAxis; // spot: unit direction of travel
        Rgb diffuse, specular, ambient;
        float range;
        float attenuation[3];
        float cosHalfTheta, cosHalfPhi, falloff;
    };

    static Source SourceOf(DWORD renderStateValue, bool hasDiffuse, bool hasSpecular);
    static const Rgb& Pick(Source source, const Rgb& material, const Rgb& vertexDiffuse,
                           const Rgb& vertexSpecular);
    // How much of the light reaches p, and the unit vector from p to it; false when none.
    static bool Reach(const CameraLight& light, Vec3 p, Vec3& toLight, float& attenuation);

    CameraLight m_lights[kMaxActiveLights];
    int m_lightCount = 0;
    Rgb m_globalAmbient;
    Rgb m_materialDiffuse, m_materialAmbient, m_materialSpecular, m_materialEmissive;
    Source m_diffuseSource, m_ambientSource, m_specularSource, m_emissiveSource;
    float m_power;
    bool m_specular;
    bool m_localViewer;
    bool m_positionIndependent;

    // What the constructor read, for BuiltFrom.
    struct Inputs {
        DWORD renderStates[8];
        D3DMATERIAL7 material;
        D3DMATRIX view;
        D3DLIGHT7 lights[kMaxActiveLights]; // the first lightCount
        int lightCount;
        bool hasDiffuse, hasSpecular;
    } m_inputs;
};

} // namespace plat::raster
