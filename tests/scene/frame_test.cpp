// The transform tree: the order of the matrix product, and children that are deep copies.
#include "tests/scene/scene_fixture.h"

#include <cstring>
#include <string>

namespace {

struct MatrixCase {
    const char* name;
    D3DMATRIX parent;
    D3DMATRIX child;
    D3DMATRIX world; // the child's world matrix
};

// Gives six decimals an element and a semicolon after each row. Matrices that differ by less than
// that can look alike here although memcmp tells them apart.
std::string Show(const D3DMATRIX& m) {
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::to_string(Elements(m)[i]) + (i % 4 == 3 ? "; " : " ");
    return text;
}

// Fills the matrix row by row from _11 on, with the move in the last row. The list must hold
// exactly 16 values: fewer leave elements unset, more write beyond the matrix.
D3DMATRIX Rows(std::initializer_list<float> values) {
    D3DMATRIX m;
    std::copy(values.begin(), values.end(), &m._11);
    return m;
}

class FrameMatrixTest : public SceneTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(FrameMatrixTest, ChildWorldIsParentTimesOwn) {
    const MatrixCase& c = GetParam();
    qelMeshData particle;
    const std::vector<MeshVertex> triangle = Triangle(0);
    particle.SetVertices(triangle.data(), 3);
    qelFrame parent;
    parent.SetMatrix(c.parent);
    qelFrame* child = parent.AddChildCopy(particle);
    ASSERT_NE(child, nullptr);
    child->SetMatrix(c.child);

    // With the identity passed in, the parent's world has to equal its own matrix, so the child's
    // world is just the product of the two.
    EXPECT_EQ(parent.Render(IdentityMatrix()), 1);

    const std::vector<DeviceCall> worlds = CallsOf(DeviceCall::SetWorld);
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(std::memcmp(&worlds[0].matrix, &c.parent, sizeof(D3DMATRIX)), 0)
        << "expected " << Show(c.parent) << "\nactual   " << Show(worlds[0].matrix);
    EXPECT_EQ(std::memcmp(&worlds[1].matrix, &c.world, sizeof(D3DMATRIX)), 0)
        << "expected " << Show(c.world) << "\nactual   " << Show(worlds[1].matrix);
}

// The last case by hand: the move (1, 2, 3) goes through the rows of the turn as 1 * (0, 1, 0) + 2
// * (-1, 0, 0) + 3 * (0, 0, 1) = (-2, 1, 3). The names end up in the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Products, FrameMatrixTest,
    ::testing::Values(
        MatrixCase{"TranslationsAdd", Translation(1, 2, 3), Translation(10, 20, 30),
                   Translation(11, 22, 33)},
        // Turned first by the parent, then moved by the child: the move is not turned.
        MatrixCase{"ParentTurnsChildMoves", QuarterTurnZ(), Translation(1, 2, 3),
                   Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1})},
        // Moved first by the parent, then turned by the child: the move is turned too.
        MatrixCase{"ParentMovesChildTurns", Translation(1, 2, 3), QuarterTurnZ(),
                   Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, -2, 1, 3, 1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, GrandchildrenComposeDownTheTree) {
    qelMeshData particle;
    const std::vector<MeshVertex> triangle = Triangle(0);
    particle.SetVertices(triangle.data(), 3);
    qelFrame root;
    qelFrame* child = root.AddChildCopy(particle);
    qelFrame* grandchild = child->AddChildCopy(particle);
    child->SetMatrix(Translation(0, 1, 0));
    grandchild->SetMatrix(Translation(0, 0, 1));

    // The argument, the child and the grandchild each move along a different axis, so a level left
    // out of the product shows as a 0 in its own coordinate of (1, 1, 1).
    root.Render(Translation(1, 0, 0));

    const std::vector<DeviceCall> worlds = CallsOf(DeviceCall::SetWorld);
    ASSERT_EQ(worlds.size(), 3u);
    const D3DMATRIX expected = Translation(1, 1, 1);
    EXPECT_EQ(std::memcmp(&worlds[2].matrix, &expected, sizeof expected), 0)
        << "expected " << Show(expected) << "\nactual   " << Show(worlds[2].matrix);
}

TEST_F(SceneTest, ChildrenAreAppendedAndDrawnInOrder) {
    qelFrame root;
    std::vector<qelMeshData> meshes(3);
    std::vector<qelFrame*> children;
    for (int i = 0; i < 3; ++i) {
        const std::vector<MeshVertex> triangle = Triangle(static_cast<float>(i));
        meshes[i].SetVertices(triangle.data(), 3);
        children.push_back(root.AddChildCopy(meshes[i]));
    }

    int position = 0;
    for (ChildLink* link = root.FirstChild(); link; link = link->next, ++position) {
        // Also ends the walk if the list is too long or runs in a circle, before children is read
        // out of range.
        ASSERT_LT(position, 3);
        EXPECT_EQ(link->frame, children[position]) << "child " << position;
    }
    EXPECT_EQ(position, 3);

    root.Render(IdentityMatrix());
    const std::vector<DeviceCall> draws = CallsOf(DeviceCall::Draw);
    ASSERT_EQ(draws.size(), 4u); // the root's own empty draw, then the three children
    for (int i = 0; i < 3; ++i) {
        // The recorder keeps the pointer and not the vertices, so this reads the child's own
        // array, which lives as long as root. The first x tells the three triangles apart.
        const MeshVertex* drawn = static_cast<const MeshVertex*>(draws[i + 1].vertices);
        EXPECT_EQ(drawn[0].x, static_cast<float>(i)) << "child " << i;
    }
}

TEST_F(SceneTest, ChildCopyIsIndependentOfItsSource) {
    auto source = std::make_unique<qelMeshData>();
    const std::vector<MeshVertex> triangle = Triangle(5);
    const WORD indices[3] = {2, 1, 0};
    source->SetVertices(triangle.data(), 3);
    source->SetIndices(indices, 3);
    MaterialGroup group = {};
    group.indexCount = 3;
    group.textureIndex = 4;
    source->m_groups = new MaterialGroup[1]{group};
    source->m_groupCount = 1;

    qelFrame root;
    qelFrame* copy = root.AddChildCopy(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->m_vertices, source->m_vertices);
    EXPECT_NE(copy->m_indices, source->m_indices);
    EXPECT_NE(copy->m_groups, source->m_groups);

    // Overwriting and then destroying the source exposes any array the copy still shares: it would
    // show 9 in place of 5, or freed memory. New vertices also drop the source's indices, which
    // must not touch the copy's.
    const std::vector<MeshVertex> other = Triangle(9);
    source->SetVertices(other.data(), 3);
    source.reset();

    ASSERT_EQ(copy->m_vertexCount, 3u);
    EXPECT_EQ(copy->m_vertices[0].x, 5.0f);
    EXPECT_EQ(copy->m_vertices[1].tu, 1.0f);
    ASSERT_EQ(copy->m_indexCount, 3u);
    EXPECT_EQ(copy->m_indices[0], 2);
    ASSERT_EQ(copy->m_groupCount, 1);
    EXPECT_EQ(copy->m_groups[0].textureIndex, 4);
    EXPECT_EQ(std::memcmp(&copy->m_matrix, &root.m_matrix, sizeof(D3DMATRIX)), 0)
        << "a new child starts with the identity";
}

// An empty source still yields a frame, with null pointers and not arrays of length zero.
TEST_F(SceneTest, CopyOfAnEmptyMeshHasNoArrays) {
    qelMeshData empty;
    qelFrame root;
    qelFrame* copy = root.AddChildCopy(empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_vertices, nullptr);
    EXPECT_EQ(copy->m_indices, nullptr);
    EXPECT_EQ(copy->m_groups, nullptr);
    EXPECT_EQ(copy->m_vertexCount, 0u);
}

} // namespace
