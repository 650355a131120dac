// qelMeshData's arrays and qelMesh's drawing: plain, indexed, or one run per material group.
#include "scene/mesh.h"

#include "display/d3d_device.h"
#include "scene/texture_list.h"

#include <algorithm>
#include <new>

qelD3DDevice* g_currentDevice = nullptr;

namespace {

// A new array with count elements copied from source, or null when it cannot be allocated.
template <class T> T* CopyArray(const T* source, DWORD count) {
    T* copy = new (std::nothrow) T[count];
    if (copy)
        std::copy_n(source, count, copy);
    return copy;
}

// The texture at position index of the list, or null when the list is shorter.
IDirectDrawSurface7* TextureAt(int index) {
    TextureEntry* entry = g_textureList;
    for (int i = 0; entry && i < index; ++i)
        entry = entry->next;
    return entry ? entry->surface : nullptr;
}

} // namespace

qelMeshData::qelMeshData()
    : m_groupCount(0), m_groups(nullptr), m_vertexCount(0), m_vertices(nullptr), m_indexCount(0),
      m_indices(nullptr) {}

qelMeshData::~qelMeshData() {
    delete[] m_vertices;
    delete[] m_indices;
    delete[] m_groups;
}

int qelMeshData::SetVertices(const MeshVertex* source, DWORD count) {
    // The indices go in every case, so that none ever points past the vertices.
    delete[] m_indices;
    m_indices = nullptr;
    m_indexCount = 0;
    delete[] m_vertices;
    m_vertices = CopyArray(source, count);
    m_vertexCount = m_vertices ? count : 0;
    return m_vertices ? 1 : 0;
}

int qelMeshData::SetIndices(const WORD* source, DWORD count) {
    delete[] m_indices;
    m_indices = CopyArray(source, count);
    m_indexCount = m_indices ? count : 0;
    return m_indices ? 1 : 0;
}

int qelMeshData::CopyGeometry(const qelMeshData& source) {
    if (source.m_vertices) {
        m_vertices = CopyArray(source.m_vertices, source.m_vertexCount);
        if (!m_vertices)
            return 0;
        m_vertexCount = source.m_vertexCount;
    }
    if (source.m_indices) {
        m_indices = CopyArray(source.m_indices, source.m_indexCount);
        if (!m_indices)
            return 0;
        m_indexCount = source.m_indexCount;
    }
    if (source.m_groupCount > 0) {
        m_groups = CopyArray(source.m_groups, static_cast<DWORD>(source.m_groupCount));
        if (!m_groups)
            return 0;
        m_groupCount = source.m_groupCount;
    }
    return 1;
}

qelMesh::qelMesh() = default;

qelMesh::~qelMesh() = default;

int qelMesh::Render(const D3DMATRIX& matrix) {
    if (!g_currentDevice || !g_currentDevice->m_device)
        return 0;
    IDirect3DDevice7* device = g_currentDevice->m_device;
    D3DMATRIX world = matrix;
    if (device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world) != D3D_OK)
        return 0;

    if (!m_indices)
        return device->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshVertexFormat, m_vertices,
                                     m_vertexCount, 0) == D3D_OK;
    if (m_groupCount == 0)
        return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshVertexFormat, m_vertices,
                                            m_vertexCount, m_indices, m_indexCount, 0) == D3D_OK;

    // The runs follow each other; a group without a texture keeps whatever was set last.
    // Runs that would reach past the index array are drawn only up to its end.
    DWORD read = 0;
    for (int group = 0; group < m_groupCount; ++group) {
        const MaterialGroup& run = m_groups[group];
        if (run.textureIndex >= 0) {
            if (IDirectDrawSurface7* texture = TextureAt(run.textureIndex))
                device->SetTexture(0, texture);
        }
        DWORD count =
            std::min<DWORD>(static_cast<DWORD>(std::max(run.indexCount, 0)), m_indexCount - read);
        if (device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kMeshVertexFormat, m_vertices,
                                         m_vertexCount, m_indices + read, count, 0) != D3D_OK)
            return 0;
        read += count;
    }
    return 1;
}
