// The set-up kept between draws.
#include "platform/raster/draw_cache.h"
#include "platform/core/lanes.h"

#include <bit>

namespace plat::raster {

// Reuses the set-up of earlier draws wherever the inputs are unchanged. Pixels and Vertices look
// at the pending change bits, compare inputs where needed and remake what differs; a bit is
// cleared once its entry has been checked. Remaking the stages or the matrices' first rows also
// marks the lighting as not known, so Vertices settles those two before it turns to lighting.
const PixelSetup* DrawCache::Pixels(const State& state, const Targets& targets) {
    if ((m_unchecked & (kPixelStateChanged | kTargetsChanged)) &&
        !m_pixelInputs.Matches(state, targets)) {
        m_pixelInputs.Capture(state, targets);
        // Starts from an empty set-up so that nothing of the previous state survives in it.
        m_pixels = PixelSetup{};
        m_drawable = PreparePixels(state, targets, m_pixels);
    }
    m_unchecked &= ~(kPixelStateChanged | kTargetsChanged);
    // Set on each call, even when the set-up is reused, as the drawn tiles belong to the current
    // targets.
    SetDrawn(m_pixels, targets.color->Drawn(), targets.depth ? targets.depth->Drawn() : nullptr);
    return m_drawable ? &m_pixels : nullptr;
}

namespace {

using Bits4 = uint32_t __attribute__((vector_size(16)));

// Compares bits, not numbers: 0.0 and -0.0 differ, while a NaN matches an identical NaN.
Bits4 Difference(Float4 a, Float4 b) {
    return std::bit_cast<Bits4>(a) ^ std::bit_cast<Bits4>(b);
}

// Each of the 16 bytes that is zero sets one bit of the mask, so 0xFFFF means no bit differs
// anywhere.
bool None(Bits4 difference) {
    const lanes::Bits bits = std::bit_cast<lanes::Bits>(difference);
    return lanes::movemask_epi8(lanes::cmpeq_epi8(bits, lanes::setzero_si128())) == 0xFFFF;
}

} // namespace

// Inline: Vertices, its one caller, runs it on every draw.
inline bool DrawCache::RowsKept(const State& state) const {
    // Draws that move an object without turning it, such as the particles of a burst, change
    // the world's last row only. The view comes under the lighting's changes (raster.h), so
    // it is compared only while those are unchecked.
    Bits4 difference = {0, 0, 0, 0};
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
        difference |= Difference(Row(state.world, i), m_worldRows[i]);
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        difference |= Difference(Row(state.projection, i), m_projection.row[i]);
    // Only UpdateLights clears this bit, and it runs only with lighting on, so unlit draws go on
    // comparing the view.
    if (m_unchecked & kLightingChanged)
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            difference |= Difference(Row(state.view, i), m_view.row[i]);
    return None(difference);
}

const VertexSetup& DrawCache::Vertices(const State& state, DWORD vertexFormat) {
    bool kept = m_stagesKnown && vertexFormat == m_stagesFormat;
    if (!kept)
        PrepareStages(state, vertexFormat);
    if (m_matricesKnown && RowsKept(state)) {
        // Only the last row is made anew, so the normal matrix, which ignores that row, stays
        // current.
        SetMatrices(state, 3, m_vertices);
    } else {
        RemakeMatrices(state);
        kept = false;
    }
    // UpdateLighting stands first in the && so that it runs even when kept is already false.
    if (m_vertices.lighting &&
        !(m_litKnown && !(m_unchecked & kLightingChanged) && vertexFormat == m_litFormat))
        kept = !UpdateLighting(state, vertexFormat) && kept;
    // Lighting that heeds positions lights a moved vertex anew.
    m_movedOnly = kept && (!m_vertices.lighting || m_lighting->PositionIndependent());
    return m_vertices;
}

void DrawCache::PrepareStages(const State& state, DWORD vertexFormat) {
    PrepareVertices(state, vertexFormat, m_vertices);
    m_litKnown = false;
    // Needs the guard band that PrepareVertices has just stored: guard[0] for x, guard[2] for y.
    m_triangles = PrepareTriangles(state, m_vertices.guard[0], m_vertices.guard[2]);
    m_stagesKnown = true;
    m_stagesFormat = vertexFormat;
}

// Records the inputs that RowsKept will compare next time. The world's last row is left out
// because Vertices remakes the row it affects on each draw.
void DrawCache::RemakeMatrices(const State& state) {
    SetMatrices(state, 0, m_vertices);
    for (int i = 0; i < 3; ++i)
        m_worldRows[i] = Row(state.world, i);
    for (int i = 0; i < 4; ++i) {
        m_view.row[i] = Row(state.view, i);
        m_projection.row[i] = Row(state.projection, i);
    }
    m_matricesKnown = true;
    m_linearCurrent = false;
    m_litKnown = false;
}

bool DrawCache::UpdateLighting(const State& state, DWORD vertexFormat) {
    bool changed = !m_linearCurrent && UpdateNormalMatrix();
    // The call comes before || changed, or a new normal matrix would skip the check of the lights.
    changed = UpdateLights(state, vertexFormat) || changed;
    changed =
        changed || vertexFormat != m_memoFormat || m_vertices.normalizeNormals != m_memoNormalizes;
    if (changed) {
        // Memoised colours hold only for the same normal matrix, lights, vertex format and
        // normalizing.
        m_memo.valid = false;
        m_memoFormat = vertexFormat;
        m_memoNormalizes = m_vertices.normalizeNormals;
    }
    m_litKnown = true;
    m_litFormat = vertexFormat;
    return changed;
}

// Compares the new world-view with the one the normal matrix was made from, ignoring the fourth
// lane, so matrices remade with the same upper 3 x 3 keep it.
bool DrawCache::UpdateNormalMatrix() {
    constexpr Bits4 kUpper3 = {~0u, ~0u, ~0u, 0u};
    const Float4* rows = m_vertices.worldView.row;
    Bits4 linear[3];
    Bits4 difference = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        linear[i] = std::bit_cast<Bits4>(rows[i]) & kUpper3;
        difference |= linear[i] ^ std::bit_cast<Bits4>(m_linear[i]);
    }
    m_linearCurrent = true;
    // m_linear starts as zeros, so without m_normalKnown a first world-view of zeros would match a
    // normal matrix never made.
    if (m_normalKnown && None(difference))
        return false;
    Mat3 m;
    for (int i = 0; i < 3; ++i) {
        m_linear[i] = std::bit_cast<Float4>(linear[i]);
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = rows[i][j];
    }
    m_vertices.normalMatrix = NormalMatrix(m);
    m_normalKnown = true;
    return true;
}

bool DrawCache::UpdateLights(const State& state, DWORD vertexFormat) {
    const bool unchecked = (m_unchecked & kLightingChanged) || vertexFormat != m_lightingFormat;
    m_unchecked &= ~kLightingChanged;
    m_lightingFormat = vertexFormat;
    const bool hasDiffuse = m_vertices.layout.diffuse >= 0;
    const bool hasSpecular = m_vertices.layout.specular >= 0;
    // A pending change or new format only calls for a comparison; formats that agree on having
    // diffuse and specular can share one Lighting.
    if (m_lighting && (!unchecked || m_lighting->BuiltFrom(state, hasDiffuse, hasSpecular)))
        return false;
    // Destroys the previous Lighting, so a pointer from Light must not be kept across this call.
    m_lighting.emplace(state, hasDiffuse, hasSpecular);
    return true;
}

} // namespace plat::raster
