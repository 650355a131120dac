// What the pipeline keeps from one draw to the next: set-up whose inputs did not change is
// reused instead of being worked out again. An entry that the caller's changes (raster.h) may
// concern is made again or checked against the inputs it was made from, byte for byte, so a
// draw gives the same pixels with or without it.
#pragma once

#include "platform/raster/lighting.h"
#include "platform/raster/pixel_setup.h"
#include "platform/raster/triangle_stage.h"
#include "platform/raster/vector_math.h"
#include "platform/raster/vertex_stage.h"

#include <optional>

namespace plat::raster {

class DrawCache {
public:
    // Changes (raster.h) since the last draw: the entries they concern are checked again.
    void Changed(uint32_t changes) {
        m_unchecked |= changes;
        m_stagesKnown = m_stagesKnown && !(changes & kPixelStateChanged);
    }

    // The pixel stage of a draw; null when nothing can be drawn.
    const PixelSetup* Pixels(const State& state, const Targets& targets);

    // The vertex stage, with the normal matrix of the last draw when its world-view matrix had
    // the same upper 3 x 3; lighting (null without) and the lit-vertex memo (null when it does
    // not apply) go with it.
    const VertexSetup& Vertices(const State& state, DWORD vertexFormat);
    // Whether the vertex stage that Vertices gave last differs from the one before only in
    // its matrices' last row, with colours that ignore it: the same vertices come out moved.
    bool MovedOnly() const { return m_movedOnly; }
    // The triangle stage; valid after Vertices.
    const TriangleSetup& Triangles() const { return m_triangles; }
    const Lighting* Light() const { return m_vertices.lighting ? &*m_lighting : nullptr; }
    LitVertexMemo* Memo() {
        return m_vertices.lighting && m_lighting->PositionIndependent() ? &m_memo : nullptr;
    }

private:
    // Whether the inputs of the first three rows of m_vertices' matrices are those of state.
    bool RowsKept(const State& state) const;
    // The slow paths of Vertices: the stages made again, all rows of the matrices made
    // again, and the normal matrix, the lighting and the memo brought up to date.
    void PrepareStages(const State& state, DWORD vertexFormat);
    void RemakeMatrices(const State& state);
    // True when the lit colours may differ from those of the lighting before.
    bool UpdateLighting(const State& state, DWORD vertexFormat);
    // Bring the normal matrix and the lights up to date; true when they changed.
    bool UpdateNormalMatrix();
    bool UpdateLights(const State& state, DWORD vertexFormat);

    uint32_t m_unchecked = kAllChanges; // changes not yet checked against the entries

    PixelInputs m_pixelInputs;
    PixelSetup m_pixels;
    bool m_drawable = false;

    // The vertex and triangle stages apart from the matrices depend on the render and
    // texture stage states, the viewport and the vertex format only.
    VertexSetup m_vertices;
    TriangleSetup m_triangles{};
    bool m_stagesKnown = false;
    DWORD m_stagesFormat = 0;
    // What the first three rows of m_vertices' matrices were made from: the world's first
    // three rows, the view and the projection.
    Float4 m_worldRows[3] = {};
    Matrix4 m_view{}, m_projection{};
    bool m_matricesKnown = false;
    // The world-view's upper 3 x 3 that the normal matrix belongs to: its first three rows
    // with the fourth lanes cleared; current when those rows were not made again since.
    Float4 m_linear[3] = {};
    bool m_normalKnown = false;
    bool m_linearCurrent = false;
    std::optional<Lighting> m_lighting;
    DWORD m_lightingFormat = 0; // the vertex format m_lighting was checked for
    LitVertexMemo m_memo;
    DWORD m_memoFormat = 0;
    bool m_memoNormalizes = false;
    // The normal matrix, the lighting and the memo were brought up to date for m_litFormat,
    // and neither the stages nor the matrices' first rows were made again since.
    bool m_litKnown = false;
    DWORD m_litFormat = 0;
    bool m_movedOnly = false;
};

} // namespace plat::raster
