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
    // The triangle stage; valid after Vertices.
    const TriangleSetup& Triangles() const { return m_triangles; }
    const Lighting* Light() const { return m_vertices.lighting ? &*m_lighting : nullptr; }
    LitVertexMemo* Memo() {
        return m_vertices.lighting && m_lighting->PositionIndependent() ? &m_memo : nullptr;
    }

private:
    // Brings the normal matrix and the lighting up to date; true when either changed.
    bool UpdateNormalMatrix();
    bool UpdateLighting(const State& state, DWORD vertexFormat);

    uint32_t m_unchecked = kAllChanges; // changes not yet checked against the entries

    PixelInputs m_pixelInputs;
    PixelSetup m_pixels;
    bool m_drawable = false;

    struct Linear3 {
        float m[9];
    };

    // The vertex and triangle stages apart from the matrices depend on the render and
    // texture stage states, the viewport and the vertex format only.
    VertexSetup m_vertices;
    TriangleSetup m_triangles{};
    bool m_stagesKnown = false;
    DWORD m_stagesFormat = 0;
    Linear3 m_linear{}; // the world-view's upper 3 x 3 that m_normalMatrix belongs to
    Mat3 m_normalMatrix{};
    bool m_normalKnown = false;
    std::optional<Lighting> m_lighting;
    DWORD m_lightingFormat = 0; // the vertex format m_lighting was checked for
    LitVertexMemo m_memo;
    DWORD m_memoFormat = 0;
    bool m_memoNormalizes = false;
};

} // namespace plat::raster
