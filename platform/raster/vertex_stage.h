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

// Everything but the normal matrix, which the caller fills in with NormalMatrix(worldView)
// when lighting is on.
VertexSetup PrepareVertices(const State& state, DWORD vertexFormat);

// The last vertex lit by a lighting that ignores positions: the next vertex with the same
// normal and colours gets the same colours without being lit again. It holds for one
// lighting, normal matrix, normalisation and vertex format; whoever changes one clears it.
struct LitVertexMemo {
    static constexpr int kKeyBytes = 3 * sizeof(float) + 2 * sizeof(D3DCOLOR);
    bool valid = false;
    uint8_t key[kKeyBytes]; // the normal, then the diffuse and specular colours, as stored
    Rgb diffuse, specular;
};

// Fills out[0 .. count) from count vertices of setup's layout; lighting is null when
// setup.lighting is off; memo is null or belongs to lighting.
void TransformVertices(const VertexSetup& setup, const Lighting* lighting, LitVertexMemo* memo,
                       const void* vertices, DWORD count, ClipVertex* out);

} // namespace plat::raster
