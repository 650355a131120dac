// Flexible vertex formats: which ones the pipeline takes and how their vertices are laid out.
#include "platform/raster/vertex_format.h"

#include "platform/raster/raster.h"

namespace plat::raster {

namespace {

// Walks a format's flags in the order the components lie in a vertex, moving a running byte offset
// past each one present; its final value is the stride.
int TexCoordSets(DWORD vertexFormat) {
    return static_cast<int>((vertexFormat & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

} // namespace

VertexLayout DecodeVertexFormat(DWORD vertexFormat) {
    VertexLayout layout;
    int offset = kPositionBytes;
    if (vertexFormat & D3DFVF_NORMAL) {
        layout.normal = offset;
        offset += 3 * sizeof(float);
    }
    if (vertexFormat & D3DFVF_DIFFUSE) {
        layout.diffuse = offset;
        offset += sizeof(DWORD);
    }
    if (vertexFormat & D3DFVF_SPECULAR) {
        layout.specular = offset;
        offset += sizeof(DWORD);
    }
    // Taken before texture coordinates move the offset: with normal, diffuse and specular it is
    // (32 - 12) / 4 = 5.
    layout.lightingWords = (offset - kPositionBytes) / static_cast<int>(sizeof(DWORD));
    layout.texCoordSets = TexCoordSets(vertexFormat);
    if (layout.texCoordSets > 0)
        layout.texCoords = offset;
    // Each set counts as two floats: position, normal and one set make 12 + 12 + 8 = 32 bytes.
    offset += layout.texCoordSets * 2 * static_cast<int>(sizeof(float));
    layout.stride = static_cast<DWORD>(offset);
    return layout;
}

} // namespace plat::raster
