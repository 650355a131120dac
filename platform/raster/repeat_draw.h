// Recognises a draw that repeats the one before it exactly on buffers nobody else wrote in
// between: drawing it again would change nothing, since every pixel's second pass through the
// same triangles passes or fails the depth test as the first did and writes the same values.
#pragma once

#include "platform/raster/raster.h"

#include <cstdint>

namespace plat::raster {

class RepeatDraw {
public:
    // Whether the draw repeats the remembered one on surfaces nobody wrote since; changes as
    // Pipeline::Draw takes them.
    bool Repeats(const Surfaces& surfaces, const Primitive& primitive, uint32_t changes);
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
    bool SameGeometry(const Primitive& primitive) const;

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
