// Recognises a draw that repeats the one before it exactly on buffers nobody else wrote in
// between: drawing it again would change nothing, since every pixel's second pass through the
// same triangles passes or fails the depth test as the first did and writes the same values.
#pragma once

#include "platform/raster/draw_input.h"
#include "platform/raster/same_bytes.h"

#include <cstdint>

namespace plat::raster {

class RepeatDraw {
public:
    // Whether the draw repeats the remembered one on surfaces nobody wrote since; changes as
    // Pipeline::Draw takes them.
    // Inline: every draw asks.
    bool Repeats(const Surfaces& surfaces, const Primitive& primitive, uint32_t changes) {
        // The matrices, the lights, the material and every state come under the changes.
        m_sameGeometry = SameGeometry(primitive);
        return m_sameGeometry && changes == kNoChanges &&
               m_written.Holds(*surfaces.color, surfaces.depth, surfaces.texture);
    }
    // Notes the write counts of a draw that Repeats did not leave out, as it will leave them.
    void Take(const Targets& targets) {
        m_written.Take(*targets.color, targets.depth, targets.texture);
    }
    // Remembers the geometry of a draw that was carried out, when it is small enough to
    // compare: the one Repeats saw last.
    void Remember(const Primitive& primitive);
    // Whether the draw Repeats saw last has the format, vertices and indices of the
    // remembered one, the last carried out.
    bool KeptGeometry() const { return m_sameGeometry; }

private:
    // Larger draws are rarely repeated and are not worth the copy.
    static constexpr uint32_t kMaxBytes = 512;
    static constexpr uint32_t kMaxIndices = 96;

    // The bytes of the primitive's vertices, or 0 when it is too large to remember.
    uint32_t VertexBytes(const Primitive& primitive) const;
    // Whether the primitive's format, vertices and indices are the remembered ones.
    bool SameGeometry(const Primitive& p) const {
        if (!m_valid || p.vertexFormat != m_format || p.vertexCount != m_vertexCount ||
            (p.indices != nullptr) != m_indexed || (m_indexed && p.indexCount != m_indexCount))
            return false;
        return SameBytes(p.vertices, m_vertices, static_cast<size_t>(m_stride) * m_vertexCount) &&
               (!m_indexed || SameBytes(p.indices, m_indices, m_indexCount * sizeof(WORD)));
    }

    bool m_valid = false;
    SurfaceSnapshot m_written; // the targets as the last draw carried out left them
    // What Repeats found remembered already, which Remember need not copy.
    bool m_sameGeometry = false;
    DWORD m_format = 0, m_stride = 0;
    DWORD m_vertexCount = 0, m_indexCount = 0;
    bool m_indexed = false;
    alignas(16) uint8_t m_vertices[kMaxBytes] = {};
    WORD m_indices[kMaxIndices] = {};
};

} // namespace plat::raster
