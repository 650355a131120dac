// The draw entry: set-up of the stages from the state record (or as kept from the draw
// before), then each triangle in turn.
#include "platform/raster/draw_cache.h"
#include "platform/raster/raster.h"
#include "platform/raster/triangle_stage.h"

#include <optional>

namespace plat::raster {

Pipeline::Pipeline() : m_cache(std::make_unique<DrawCache>()) {}
Pipeline::~Pipeline() = default;

// FIXME: D3DFILL_POINT and D3DFILL_WIREFRAME draw solid triangles.
void Pipeline::CarryOut(const State& state, const Surfaces& surfaces, const Primitive& primitive,
                        uint32_t changes) {
    // The Z-buffer may be another device's too, and the texture may be the target itself: the
    // write counts tell the next draw whether anyone else wrote them since this one.
    SurfaceWrite color(*surfaces.color);
    std::optional<SurfaceWrite> depth;
    if (surfaces.depth)
        depth.emplace(*surfaces.depth);
    const Targets targets{&color, depth ? &*depth : nullptr, surfaces.texture};
    m_last.Take(targets);
    m_cache->Changed(changes);
    if (primitive.vertexCount == 0)
        return;
    const PixelSetup* pixels = m_cache->Pixels(state, targets);
    if (!pixels)
        return;
    const VertexSetup& vertices = m_cache->Vertices(state, primitive.vertexFormat);
    const TriangleSetup& triangles = m_cache->Triangles();

    // The particles of a burst: one object drawn again and again, moved.
    if (m_cache->MovedOnly() && m_last.KeptGeometry()) {
        MoveVertices(vertices, m_linear.data(), primitive.vertexCount, m_vertices.data());
    } else {
        m_vertices.resize(primitive.vertexCount);
        m_linear.resize(primitive.vertexCount);
        TransformVertices(vertices, m_cache->Light(), m_cache->Memo(), primitive.vertices,
                          primitive.vertexCount, m_vertices.data(), m_linear.data());
    }

    const ClipVertex* v = m_vertices.data();
    if (primitive.indices) {
        const WORD* index = primitive.indices;
        for (DWORD i = 0; i + 3 <= primitive.indexCount; i += 3)
            DrawTriangle(triangles, *pixels, v[index[i]], v[index[i + 1]], v[index[i + 2]]);
    } else {
        for (DWORD i = 0; i + 3 <= primitive.vertexCount; i += 3)
            DrawTriangle(triangles, *pixels, v[i], v[i + 1], v[i + 2]);
    }
    m_last.Remember(primitive);
}

} // namespace plat::raster
