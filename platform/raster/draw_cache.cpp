// The set-up kept between draws.
#include "platform/raster/draw_cache.h"

#include <cstring>

namespace plat::raster {

const PixelSetup* DrawCache::Pixels(const State& state, const Targets& targets) {
    if (!m_pixelInputs.Matches(state, targets)) {
        m_pixelInputs.Capture(state, targets);
        m_pixels = PixelSetup{};
        m_drawable = PreparePixels(state, targets, m_pixels);
    }
    return m_drawable ? &m_pixels : nullptr;
}

const VertexSetup& DrawCache::Vertices(const State& state, DWORD vertexFormat) {
    m_vertices = PrepareVertices(state, vertexFormat);
    if (!m_vertices.lighting)
        return m_vertices;
    bool changed = UpdateNormalMatrix();
    changed = UpdateLighting(state) || changed;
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
    const float linear[9] = {m._11, m._12, m._13, m._21, m._22, m._23, m._31, m._32, m._33};
    if (m_normalKnown && std::memcmp(linear, m_linear, sizeof linear) == 0)
        return false;
    std::memcpy(m_linear, linear, sizeof linear);
    m_normalMatrix = NormalMatrix(m);
    m_normalKnown = true;
    return true;
}

bool DrawCache::UpdateLighting(const State& state) {
    const bool hasDiffuse = m_vertices.layout.diffuse >= 0;
    const bool hasSpecular = m_vertices.layout.specular >= 0;
    if (m_lighting && m_lighting->BuiltFrom(state, hasDiffuse, hasSpecular))
        return false;
    m_lighting.emplace(state, hasDiffuse, hasSpecular);
    return true;
}

} // namespace plat::raster
