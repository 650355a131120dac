// Drawing meshes: plain and indexed lists, frames without geometry, material groups with
// their textures, and the failures that stop or do not stop a draw.
#include "tests/scene/scene_fixture.h"

#include <ddraw.h>

#include <cstring>

namespace {

// Renders meshes and frames against a recording device and checks which calls arrive, in what
// order and with what arguments. A render sets the world first and then draws: plain without
// indices, indexed with them, and one indexed draw a run when there are material groups. FailNth
// makes the nth call of one kind fail, counted from 1, and the failed call is still recorded, so
// the counts below include it. Vertices have to be set before indices, because SetVertices throws
// the indices away.
const WORD kIndices[3] = {0, 1, 2};

TEST_F(SceneTest, VerticesWithoutIndicesDrawAsAPlainList) {
    qelMesh mesh;
    const std::vector<MeshVertex> triangle = Triangle(0);
    ASSERT_EQ(mesh.SetVertices(triangle.data(), 3), 1);

    EXPECT_EQ(mesh.Render(Translation(1, 2, 3)), 1);

    // Exactly two calls: a mesh without groups touches no texture.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].kind, DeviceCall::SetWorld);
    EXPECT_EQ(recorder.calls[0].matrix._42, 2.0f);
    EXPECT_EQ(recorder.calls[1].kind, DeviceCall::Draw);
    EXPECT_EQ(recorder.calls[1].vertexFormat, 0x112u);
    // The device gets the mesh's own array, so the pointers match.
    EXPECT_EQ(recorder.calls[1].vertices, mesh.m_vertices);
    EXPECT_EQ(recorder.calls[1].vertexCount, 3u);
}

TEST_F(SceneTest, IndicesSetAfterVerticesDrawIndexed) {
    qelMesh mesh;
    const std::vector<MeshVertex> triangle = Triangle(0);
    mesh.SetVertices(triangle.data(), 3);
    ASSERT_EQ(mesh.SetIndices(kIndices, 3), 1);

    EXPECT_EQ(mesh.Render(IdentityMatrix()), 1);

    const std::vector<DeviceCall> draws = CallsOf(DeviceCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 3u);
    EXPECT_EQ(draws[0].indices, mesh.m_indices);
    EXPECT_EQ(draws[0].indexCount, 3u);
    EXPECT_TRUE(CallsOf(DeviceCall::Draw).empty());
}

TEST_F(SceneTest, NewVerticesDropTheIndices) {
    qelMesh mesh;
    const std::vector<MeshVertex> triangle = Triangle(0);
    // Deliberately the reverse of the usual order, so that SetVertices finds indices to drop.
    mesh.SetIndices(kIndices, 3);
    mesh.SetVertices(triangle.data(), 3);

    EXPECT_EQ(mesh.m_indices, nullptr);
    EXPECT_EQ(mesh.m_indexCount, 0u);
    mesh.Render(IdentityMatrix());
    EXPECT_EQ(CallsOf(DeviceCall::Draw).size(), 1u);
    EXPECT_TRUE(CallsOf(DeviceCall::DrawIndexed).empty());
}

TEST_F(SceneTest, FrameWithoutVerticesStillSetsItsWorldAndDrawsNothing) {
    qelMeshData particle;
    const std::vector<MeshVertex> triangle = Triangle(0);
    particle.SetVertices(triangle.data(), 3);
    qelFrame rocket;
    rocket.SetMatrix(Translation(0, 5, 0));
    rocket.AddChildCopy(particle);
    // The empty draw fails; the child is drawn all the same.
    recorder.FailNth(DeviceCall::Draw, 1);

    // A frame reports success although its own draw failed, whereas a mesh returns 0 for the same
    // failure.
    EXPECT_EQ(rocket.Render(IdentityMatrix()), 1);

    // World and draw of the rocket, then world and draw of the child. The rocket's empty draw is
    // sent even though it has no vertices.
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0].kind, DeviceCall::SetWorld);
    EXPECT_EQ(recorder.calls[0].matrix._42, 5.0f);
    EXPECT_EQ(recorder.calls[1].kind, DeviceCall::Draw);
    EXPECT_EQ(recorder.calls[1].vertexCount, 0u);
    EXPECT_EQ(recorder.calls[3].kind, DeviceCall::Draw);
    EXPECT_EQ(recorder.calls[3].vertexCount, 3u);
}

TEST_F(SceneTest, FailedWorldTransformDrawsNothing) {
    qelMesh mesh;
    const std::vector<MeshVertex> triangle = Triangle(0);
    mesh.SetVertices(triangle.data(), 3);
    recorder.FailNth(DeviceCall::SetWorld, 1);

    // The draw is skipped after this failure, as it would otherwise appear under whatever world
    // was set before.
    EXPECT_EQ(mesh.Render(IdentityMatrix()), 0);
    EXPECT_TRUE(CallsOf(DeviceCall::Draw).empty());
}

TEST_F(SceneTest, FailedDrawIsReported) {
    qelMesh mesh;
    const std::vector<MeshVertex> triangle = Triangle(0);
    mesh.SetVertices(triangle.data(), 3);
    recorder.FailNth(DeviceCall::Draw, 1);
    EXPECT_EQ(mesh.Render(IdentityMatrix()), 0);
}

TEST_F(SceneTest, FailingChildDoesNotStopItsSiblings) {
    qelMeshData particle;
    const std::vector<MeshVertex> triangle = Triangle(0);
    particle.SetVertices(triangle.data(), 3);
    qelFrame root;
    for (int i = 0; i < 3; ++i)
        root.AddChildCopy(particle);
    recorder.FailNth(DeviceCall::SetWorld, 2); // the first child's transform

    // The failure of a child does not reach the result. All four worlds are tried, and only the
    // child whose world failed goes without its draw.
    EXPECT_EQ(root.Render(IdentityMatrix()), 1);
    EXPECT_EQ(CallsOf(DeviceCall::SetWorld).size(), 4u);
    EXPECT_EQ(CallsOf(DeviceCall::Draw).size(), 3u); // the root and two children
}

// A mesh with one index run per group over six vertices (two triangles a group).
class GroupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::vector<MeshVertex> vertices = Triangle(0);
        const std::vector<MeshVertex> second = Triangle(2);
        vertices.insert(vertices.end(), second.begin(), second.end());
        // Must come before SetIndices, which would otherwise be undone.
        mesh.SetVertices(vertices.data(), 6);
        const WORD indices[12] = {0, 1, 2, 3, 4, 5, 0, 2, 1, 3, 5, 4};
        mesh.SetIndices(indices, 12);
    }

    // A run stores only its length, and its start is the sum of the lengths before it. A texture
    // of -1 means none. The pointer to an earlier array is overwritten, so call this once a test.
    void SetGroups(std::initializer_list<std::pair<int, int>> runs) { // index count, texture
        mesh.m_groups = new MaterialGroup[runs.size()]();
        mesh.m_groupCount = static_cast<int>(runs.size());
        int i = 0;
        for (const auto& [count, texture] : runs) {
            mesh.m_groups[i].indexCount = count;
            mesh.m_groups[i].textureIndex = texture;
            ++i;
        }
    }

    // Two small textures at positions 0 and 1 of the global list.
    void AddTextures() {
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&directDraw),
                                     IID_IDirectDraw7, nullptr),
                  DD_OK);
        // DirectDraw creates no surface until a cooperative level is set; the normal level needs
        // no window.
        ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        // Points at the link to fill next, so entries are appended and list position i matches
        // textures[i].
        TextureEntry** tail = &g_textureList;
        for (int i = 0; i < 2; ++i) {
            DDSURFACEDESC2 desc;
            std::memset(&desc, 0, sizeof desc);
            // DirectDraw checks this size and rejects the description without it.
            desc.dwSize = sizeof desc;
            desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
            desc.dwWidth = desc.dwHeight = 8;
            desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
            IDirectDrawSurface7* surface = nullptr;
            ASSERT_EQ(directDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
            textures.push_back(surface);
            *tail = new TextureEntry{surface, nullptr};
            tail = &(*tail)->next;
        }
    }

    void TearDown() override {
        // The list is global and would otherwise carry over into the next test. The surfaces go
        // before the DirectDraw object that made them, which is null in tests that add no
        // textures.
        FreeTextureList();
        if (directDraw)
            directDraw->Release();
        SceneTest::TearDown();
    }

    qelMesh mesh;
    IDirectDraw7* directDraw = nullptr;
    // Kept only to compare pointers. The reference from CreateSurface belongs to the list entry,
    // and FreeTextureList releases it.
    std::vector<IDirectDrawSurface7*> textures;
};

TEST_F(GroupTest, RunsFollowEachOtherWithTheirTextures) {
    AddTextures();
    // The textures are used in the order 1, 0, so taking them simply in list order would fail the
    // test.
    SetGroups({{6, 1}, {3, -1}, {3, 0}});

    EXPECT_EQ(mesh.Render(IdentityMatrix()), 1);

    const std::vector<DeviceCall> draws = CallsOf(DeviceCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 3u);
    // Running sums of the lengths: 0, then 6, then 6 + 3 = 9.
    const int starts[3] = {0, 6, 9};
    const DWORD counts[3] = {6, 3, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].indices, mesh.m_indices + starts[i]) << "group " << i;
        EXPECT_EQ(draws[i].indexCount, counts[i]) << "group " << i;
        EXPECT_EQ(draws[i].vertexCount, 6u) << "group " << i;
    }
    // The second group has none and keeps the first group's texture.
    const std::vector<DeviceCall> set = CallsOf(DeviceCall::SetTexture);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].texture, textures[1]);
    EXPECT_EQ(set[1].texture, textures[0]);
    // Call 0 sets the world, so the first group's texture comes directly after it.
    ASSERT_EQ(recorder.calls[1].kind, DeviceCall::SetTexture) << "texture before its draw";
}

TEST_F(GroupTest, TextureBeyondTheListLeavesTheTextureUnchanged) {
    AddTextures();
    // The list has positions 0 and 1, so 2 is the first one past its end. The group is still
    // drawn.
    SetGroups({{12, 2}});

    EXPECT_EQ(mesh.Render(IdentityMatrix()), 1);
    EXPECT_TRUE(CallsOf(DeviceCall::SetTexture).empty());
    EXPECT_EQ(CallsOf(DeviceCall::DrawIndexed).size(), 1u);
}

TEST_F(GroupTest, FailedRunStopsTheRest) {
    SetGroups({{6, -1}, {3, -1}, {3, -1}});
    recorder.FailNth(DeviceCall::DrawIndexed, 2);

    EXPECT_EQ(mesh.Render(IdentityMatrix()), 0);
    // The second, failed draw is recorded, and the third is never sent.
    EXPECT_EQ(CallsOf(DeviceCall::DrawIndexed).size(), 2u);
}

TEST_F(GroupTest, RunsNeverReachPastTheIndexArray) {
    // The runs ask for 22 indices of the 12 there are. The first takes 9, the second is cut to 12
    // - 9 = 3, and the third has 0 left but still sends its draw, with no failure reported.
    SetGroups({{9, -1}, {9, -1}, {4, -1}});

    EXPECT_EQ(mesh.Render(IdentityMatrix()), 1);
    const std::vector<DeviceCall> draws = CallsOf(DeviceCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].indexCount, 9u);
    EXPECT_EQ(draws[1].indices, mesh.m_indices + 9);
    EXPECT_EQ(draws[1].indexCount, 3u);
    EXPECT_EQ(draws[2].indexCount, 0u);
}

TEST_F(GroupTest, FreeingTheTextureListReleasesEverySurface) {
    AddTextures();
    // Counted with the DirectDraw object alive, which stays so until TearDown; the drop of 2 is
    // therefore the two surfaces alone. TearDown then frees a list that is already empty.
    const int withTextures = plat::test::LiveComObjects();

    FreeTextureList();

    EXPECT_EQ(g_textureList, nullptr);
    EXPECT_EQ(plat::test::LiveComObjects(), withTextures - 2);
}

} // namespace
