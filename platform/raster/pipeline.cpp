// The draw entry: set-up of the stages from the state record, then each triangle in turn.
#include "platform/raster/lighting.h"
#include "platform/raster/pixel_setup.h"
#include "platform/raster/raster.h"
#include "platform/raster/triangle_stage.h"
#include "platform/raster/vertex_stage.h"

#include <optional>

namespace plat::raster {

// FIXME: D3DFILL_POINT and D3DFILL_WIREFRAME draw solid triangles.
void Pipeline::Draw(const State& state, const Targets& targets, const Primitive& primitive) {
    if (primitive.vertexCount == 0)
        return;
    PixelSetup pixels;
    if (!PreparePixels(state, targets, pixels))
        return;
    VertexSetup vertices = PrepareVertices(state, primitive.vertexFormat);
    TriangleSetup triangles = PrepareTriangles(state, vertices.guardX, vertices.guardY);
    std::optional<Lighting> lighting;
    if (vertices.lighting)
        lighting.emplace(state, vertices.layout.diffuse >= 0, vertices.layout.specular >= 0);

    m_vertices.resize(primitive.vertexCount);
    TransformVertices(vertices, lighting ? &*lighting : nullptr, primitive.vertices,
                      primitive.vertexCount, m_vertices.data());

    const ClipVertex* v = m_vertices.data();
    if (primitive.indices) {
        const WORD* index = primitive.indices;
        for (DWORD i = 0; i + 3 <= primitive.indexCount; i += 3)
            DrawTriangle(triangles, pixels, v[index[i]], v[index[i + 1]], v[index[i + 2]]);
    } else {
        for (DWORD i = 0; i + 3 <= primitive.vertexCount; i += 3)
            DrawTriangle(triangles, pixels, v[i], v[i + 1], v[i + 2]);
    }
}

} // namespace plat::raster
