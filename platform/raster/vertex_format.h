// Where each component sits in a vertex of a flexible vertex format.
#pragma once

#include <windows.h>

namespace plat::raster {

// Every vertex starts with its position, three floats.
inline constexpr int kPositionBytes = 3 * sizeof(float);

struct VertexLayout {
    DWORD stride = 0;
    int normal = -1; // byte offsets; -1 when the format lacks the component
    int diffuse = -1;
    int specular = -1;
    int texCoords = -1; // the first pair of texture coordinates
    int texCoordSets = 0;
    // The words right after the position: the normal, diffuse and specular colour that the
    // format has, in this order; what lighting reads from a vertex.
    int lightingWords = 0;
};

// The layout of a format that VertexFormatValid accepts.
VertexLayout DecodeVertexFormat(DWORD vertexFormat);

} // namespace plat::raster
