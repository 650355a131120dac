// The set-up kept between draws.
#include "platform/raster/draw_cache.h"

#include "platform/raster/same_bytes.h"

namespace plat::raster {

const PixelSetup* DrawCache::Pixels(const State& state, const Targets& targets) {
    if ((m_unchecked & (kPixelStateChanged | kTargetsChanged)) &&
        !m_pixelInputs.Matches(state, targets)) {
        m_pixelInputs.Capture(state, targets);
        m_pixels = PixelSetup{};
        m_drawable = PreparePixels(state, targets, m_pixels);
    }
    m_unchecked &= ~(kPixelStateChanged | kTargetsChanged);
    return m_drawable ? &m_pixels : nullptr;
}

const VertexSetup& DrawCache::Vertices(const State& state, DWORD vertexFormat) {
    if (!m_stagesKnown || vertexFormat != m_stagesFormat) {
        m_vertices = PrepareVertices(state, vertexFormat);
        m_triangles = PrepareTriangles(state, m_vertices.guardX, m_vertices.guardY);
        m_stagesKnown = true;
        m_stagesFormat = vertexFormat;
    }
    SetMatrices(state, m_vertices);
    if (!m_vertices.lighting)
        return m_vertices;
    bool changed = UpdateNormalMatrix();
    changed = UpdateLighting(state, vertexFormat) || changed;
    m_vertices.normalMatrix = m_normalMatrix;
    if (changed || vertexFormat != m_memoFormat ||
        m_vertices.normalizeNormals != m_memoNormalizes) {
        m_memo.valid = false;
        m_memoFormat = vertexFormat;
        m_memoNormalizes = m_vertices.normalizeNormals;
    }
    return m_vertices;
}

bool DrawCache::UpdateNormalMatrix() {
    const D3DMATRIX& m = m_vertices.worldView;
    const Linear3 linear = {{m._11, m._12, m._13, m._21, m._22, m._23, m._31, m._32, m._33}};
    if (m_normalKnown && SameBytes(linear, m_linear))
        return false;
    m_linear = linear;
    m_normalMatrix = NormalMatrix(m);
    m_normalKnown = true;
    return true;
}

bool DrawCache::UpdateLighting(const State& state, DWORD vertexFormat) {
    const bool unchecked = (m_unchecked & kLightingChanged) || vertexFormat != m_lightingFormat;
    m_unchecked &= ~kLightingChanged;
    m_lightingFormat = vertexFormat;
    const bool hasDiffuse = m_vertices.layout.diffuse >= 0;
    const bool hasSpecular = m_vertices.layout.specular >= 0;
    if (m_lighting && (!unchecked || m_lighting->BuiltFrom(state, hasDiffuse, hasSpecular)))
        return false;
    m_lighting.emplace(state, hasDiffuse, hasSpecular);
    return true;
}

} // namespace plat::raster
