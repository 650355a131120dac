// The vertex stage: untransformed vertices to clip space, lit or with their own colours.
#pragma once

#include "platform/raster/clip_vertex.h"
#include "platform/raster/lighting.h"
#include "platform/raster/raster.h"
#include "platform/raster/vector_math.h"
#include "platform/raster/vertex_format.h"

namespace plat::raster {

struct VertexSetup {
    VertexLayout layout;
    int texCoordOffset = -1; // the stage 0 coordinate set; -1 reads (0, 0)
    D3DMATRIX worldViewProjection;
    D3DMATRIX worldView;
    Mat3 normalMatrix;
    bool lighting = false;
    bool normalizeNormals = false;
    float guardX = 1.0f, guardY = 1.0f; // the guard band: |x| <= guardX * w, |y| <= guardY * w
};

VertexSetup PrepareVertices(const State& state, DWORD vertexFormat);

// Fills out[0 .. count) from count vertices of setup's layout; lighting is null when
// setup.lighting is off.
void TransformVertices(const VertexSetup& setup, const Lighting* lighting, const void* vertices,
                       DWORD count, ClipVertex* out);

} // namespace plat::raster
