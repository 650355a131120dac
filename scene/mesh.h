// Geometry for Direct3D: vertices, optional 16-bit indices and material groups (qelMeshData),
// and drawing it with a world matrix on the current device (qelMesh).
#pragma once

#include <windows.h>
#include <d3d.h>

class qelD3DDevice;

// The vertex format D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct MeshVertex {
    float x, y, z;    // position in the frame's space
    float nx, ny, nz; // normal
    float tu, tv;     // texture coordinates
};
static_assert(sizeof(MeshVertex) == 32, "MeshVertex must match the 32-byte vertex format");

const DWORD kMeshVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// One run of the index array, drawn with its own texture.
struct MaterialGroup {
    int indexCount;        // indices in the run, following those of the groups before
    D3DMATERIAL7 material; // kept with the mesh, not applied when drawing
    int textureIndex;      // position in g_textureList from 0; negative for none
};

class qelMeshData {
public:
    qelMeshData();
    virtual ~qelMeshData(); // slot 0

    // Replaces the vertices and drops the indices, which belonged to the old ones.
    int SetVertices(const MeshVertex* source, DWORD count);
    int SetIndices(const WORD* source, DWORD count);
    // Deep copies of another mesh's vertices, indices and groups into this empty mesh.
    int CopyGeometry(const qelMeshData& source);

    int m_groupCount;        // 0 for none
    MaterialGroup* m_groups; // owned, or null
    DWORD m_vertexCount;
    MeshVertex* m_vertices; // owned, or null
    DWORD m_indexCount;
    WORD* m_indices; // owned, or null: three per triangle
};

class qelMesh : public qelMeshData {
public:
    qelMesh();
    ~qelMesh() override;
    virtual int Render(const D3DMATRIX& matrix); // slot 1
};

// The device whose IDirect3DDevice7 every mesh draws with.
extern qelD3DDevice* g_currentDevice;
