// The last draw's inputs and the comparison of the next one with them.
#include "platform/raster/repeat_draw.h"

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
