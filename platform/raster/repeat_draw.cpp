// The last draw's inputs and the comparison of the next one with them.
#include "platform/raster/repeat_draw.h"

#include "platform/raster/same_bytes.h"
#include "platform/raster/vertex_format.h"

#include <cstring>

namespace plat::raster {

uint32_t RepeatDraw::VertexBytes(const Primitive& p) const {
    const DWORD stride = p.vertexFormat == m_format && m_stride
                             ? m_stride
                             : DecodeVertexFormat(p.vertexFormat).stride;
    const uint64_t bytes = static_cast<uint64_t>(stride) * p.vertexCount;
    const bool fits = bytes <= kMaxBytes && (!p.indices || p.indexCount <= kMaxIndices);
    return fits ? static_cast<uint32_t>(bytes) : 0;
}

bool RepeatDraw::SameGeometry(const Primitive& p) const {
    if (!m_valid || p.vertexFormat != m_format || p.vertexCount != m_vertexCount ||
        (p.indices != nullptr) != m_indexed || (m_indexed && p.indexCount != m_indexCount))
        return false;
    return SameBytes(p.vertices, m_vertices, static_cast<size_t>(m_stride) * m_vertexCount) &&
           (!m_indexed || SameBytes(p.indices, m_indices, m_indexCount * sizeof(WORD)));
}

bool RepeatDraw::Repeats(const Surfaces& surfaces, const Primitive& p, uint32_t changes) {
    // The matrices, the lights, the material and every state come under the changes.
    m_sameGeometry = SameGeometry(p);
    return m_sameGeometry && changes == kNoChanges &&
           m_written.Holds(*surfaces.color, surfaces.depth, surfaces.texture);
}

void RepeatDraw::Remember(const Primitive& p) {
    // An object drawn again elsewhere, as the particles of a burst, keeps its geometry.
    if (m_sameGeometry)
        return;
    const uint32_t bytes = VertexBytes(p);
    m_valid = bytes != 0;
    if (!m_valid)
        return;
    m_stride = bytes / p.vertexCount;
    m_format = p.vertexFormat;
    m_vertexCount = p.vertexCount;
    m_indexed = p.indices != nullptr;
    m_indexCount = m_indexed ? p.indexCount : 0;
    std::memcpy(m_vertices, p.vertices, bytes);
    if (m_indexed)
        std::memcpy(m_indices, p.indices, m_indexCount * sizeof(WORD));
}

} // namespace plat::raster
