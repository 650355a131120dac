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
    Matrix4 worldViewProjection;
    Matrix4 worldView;
    Mat3 normalMatrix;
    bool lighting = false;
    bool normalizeNormals = false;
    // (guardX, guardX, guardY, guardY) of the guard band: |x| <= guardX w, |y| <= guardY w.
    Float4 guard = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Fills in everything but the matrices, which SetMatrices fills in, and the normal matrix,
// which the caller fills in from worldView when lighting is on.
void PrepareVertices(const State& state, DWORD vertexFormat, VertexSetup& setup);
// Rows firstRow to 3 of worldView and worldViewProjection. Row i of a product is row i of its
// left factor times the right factor, so the rows before firstRow stay right as long as the
// view, the projection and those rows of the world are what they were made from.
inline void SetMatrices(const State& state, int firstRow, VertexSetup& setup) {
#pragma GCC unroll 4
    for (int i = firstRow; i < 4; ++i) {
        setup.worldView.row[i] = Transform(Row(state.world, i), state.view);
        setup.worldViewProjection.row[i] = Transform(setup.worldView.row[i], state.projection);
    }
}

// The last vertex lit by a lighting that ignores positions: the next vertex with the same
// normal and colours gets the same colours without being lit again. It holds for one
// lighting, normal matrix, normalisation and vertex format; whoever changes one clears it.
struct LitVertexMemo {
    static constexpr int kKeyWords = 5;
    bool valid = false;
    uint32_t key[kKeyWords]; // the format's lightingWords words of the vertex, as stored
    float colors[6];         // the lit diffuse, then specular colour
};

// Fills out[0 .. count) from count vertices of setup's layout; lighting is null when
// setup.lighting is off; memo is null or belongs to lighting. linear[i] gets the part of
// vertex i's clip position before the matrix's last row is added.
void TransformVertices(const VertexSetup& setup, const Lighting* lighting, LitVertexMemo* memo,
                       const void* vertices, DWORD count, ClipVertex* out, Float4* linear);
// The positions and outcodes of out[0 .. count) from the linear parts TransformVertices gave
// for the same vertices, under a matrix whose first three rows are the same: an object moved
// with nothing else changed, whose colours and texture coordinates stay as they are.
void MoveVertices(const VertexSetup& setup, const Float4* linear, DWORD count, ClipVertex* out);

} // namespace plat::raster
