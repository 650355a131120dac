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

// Everything but the matrices, which SetMatrices fills in, and the normal matrix, which
// the caller fills in with NormalMatrix(worldView) when lighting is on.
VertexSetup PrepareVertices(const State& state, DWORD vertexFormat);
void SetMatrices(const State& state, VertexSetup& setup);

// The last vertex lit by a lighting that ignores positions: the next vertex with the same
// normal and colours gets the same colours without being lit again. It holds for one
// lighting, normal matrix, normalisation and vertex format; whoever changes one clears it.
struct LitVertexMemo {
    static constexpr int kKeyWords = 5;
    bool valid = false;
    uint32_t key[kKeyWords]; // the normal, then the diffuse and specular colours, as stored
    float colors[6];         // the lit diffuse, then specular colour
};

// Fills out[0 .. count) from count vertices of setup's layout; lighting is null when
// setup.lighting is off; memo is null or belongs to lighting.
void TransformVertices(const VertexSetup& setup, const Lighting* lighting, LitVertexMemo* memo,
                       const void* vertices, DWORD count, ClipVertex* out);

} // namespace plat::raster
