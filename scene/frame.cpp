// qelFrame: the child list, deep copies and drawing down the tree.
#include "scene/frame.h"

#include "display/identity_matrix.h"

#include <new>

D3DMATRIX MultiplyMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
    const float(*left)[4] = reinterpret_cast<const float(*)[4]>(&a);
    const float(*right)[4] = reinterpret_cast<const float(*)[4]>(&b);
    D3DMATRIX product;
    float(*out)[4] = reinterpret_cast<float(*)[4]>(&product);
    // Unrolled, each row of the product becomes one vector: the right rows scaled by the left
    // row's elements and summed in the same order.
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i][j] = left[i][0] * right[0][j] + left[i][1] * right[1][j] +
                        left[i][2] * right[2][j] + left[i][3] * right[3][j];
    return product;
}

qelFrame::qelFrame() : m_matrix(IdentityMatrix()), m_children(nullptr) {}

qelFrame::~qelFrame() {
    while (m_children) {
        ChildLink* link = m_children;
        m_children = link->next;
        delete link->frame;
        delete link;
    }
}

int qelFrame::Render(const D3DMATRIX& parentMatrix) {
    D3DMATRIX world = MultiplyMatrix(parentMatrix, m_matrix);
    // A failed draw, here or in a child, does not keep the rest of the tree from drawing.
    qelMesh::Render(world);
    for (ChildLink* link = m_children; link; link = link->next)
        link->frame->Render(world);
    return 1;
}

qelFrame* qelFrame::AddChildCopy(const qelMeshData& source) {
    qelFrame* child = new (std::nothrow) qelFrame;
    ChildLink* link = new (std::nothrow) ChildLink{child, nullptr};
    if (!child || !link || !child->CopyGeometry(source)) {
        delete child;
        delete link;
        return nullptr;
    }
    ChildLink** tail = &m_children;
    while (*tail)
        tail = &(*tail)->next;
    *tail = link;
    return child;
}
