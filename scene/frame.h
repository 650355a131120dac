// qelFrame: a mesh with a local matrix and owned child frames, drawn as a transform tree.
#pragma once

#include "scene/mesh.h"

class qelFrame;

struct ChildLink {
    qelFrame* frame; // owned by the parent
    ChildLink* next; // null at the tail
};

class qelFrame : public qelMesh {
public:
    qelFrame();
    ~qelFrame() override; // deletes the whole subtree

    // Draws the own geometry with parentMatrix x m_matrix, then every child with that world.
    int Render(const D3DMATRIX& parentMatrix) override;

    void SetMatrix(const D3DMATRIX& matrix) { m_matrix = matrix; }
    ChildLink* FirstChild() { return m_children; }
    // Appends a child holding deep copies of source's geometry; null when out of memory.
    qelFrame* AddChildCopy(const qelMeshData& source);

    D3DMATRIX m_matrix;    // local matrix, row-vector convention
    ChildLink* m_children; // drawn and destroyed in list order
};

// The row-major product a x b: a point is transformed by a first, then by b.
D3DMATRIX MultiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b);
