// The UI vertex builder: what each operation leaves in the seven lists, the streams it writes into
// a mesh, the vertex limit, and the disposed failure once its lists went back to the pool.

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/VertexHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using kestrum::test::RaisedExceptionName;
using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using VertexList = System::Collections::Generic::List<UIVertex>;

// Vertices are told apart by a number that Numbered writes into their members, so a test can see
// which vertex landed where by reading one float back. Numbers does this for a vertex list and
// Indices copies the builder's index list for comparison.
class VertexHelperTest : public graphic_test::GraphicTest
{
protected:
    // A vertex whose every member tells its number.
    static UIVertex Numbered(float n)
    {
        UIVertex vertex{};
        vertex.position = Vector3(n, n + 0.5f, 0.0f);
        // The red byte can hold the number from 0 to 255; the tests stay at 99 or below.
        vertex.color = Color32(static_cast<uint8_t>(n), 1, 2, 3);
        vertex.uv0 = Vector2(n, 0.0f);
        vertex.uv1 = Vector2(0.0f, n);
        vertex.normal = Vector3(0.0f, 0.0f, n);
        vertex.tangent = Vector4(n, 0.0f, 0.0f, 1.0f);
        return vertex;
    }
    static void AppendNumberedQuad(VertexHelper* vertices, float first)
    {
        // Four consecutive numbers: first = 4 gives the vertices 4, 5, 6 and 7.
        const UIVertex quad[4] = {Numbered(first), Numbered(first + 1), Numbered(first + 2), Numbered(first + 3)};
        vertices->AppendQuad(quad);
    }
    static std::vector<int32_t> Indices(VertexHelper* vertices)
    {
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < vertices->IndexCount(); ++i)
            indices.push_back(vertices->m_Indices->get_Item(i));
        return indices;
    }
    // The position x of each vertex: its number.
    static std::vector<float> Numbers(VertexList* vertices)
    {
        std::vector<float> numbers;
        for (int32_t i = 0; i < vertices->get_Count(); ++i)
            numbers.push_back(vertices->get_Item(i).position.x);
        return numbers;
    }
};

TEST_F(VertexHelperTest, QuadsAfterOtherVerticesIndexFromTheCountAndTheShortFormTakesTheDefaults)
{
    VertexHelper* vertices = VertexHelper::New();
    AppendNumberedQuad(vertices, 0);
    AppendNumberedQuad(vertices, 4);
    EXPECT_EQ(vertices->VertexCount(), 8);
    // A quad is two triangles sharing the diagonal, 0 1 2 and 2 3 0. The second quad adds the four
    // vertices already there, which gives 4 5 6 and 6 7 4.
    EXPECT_EQ(Indices(vertices), (std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    UIVertex read{};
    // Index 6 is the third vertex of the second quad, which was built as Numbered(6).
    vertices->ReadVertex(read, 6);
    EXPECT_EQ(read.color.r, 6);
    EXPECT_EQ(read.uv1.y, 6.0f);
    EXPECT_EQ(read.normal.z, 6.0f);
    EXPECT_EQ(read.tangent.x, 6.0f);

    // The two quads hold the indices 0 to 7, so this vertex is number 8. The short form takes no
    // second uv, normal or tangent, and the checks below pin the values it fills in.
    vertices->AppendVertex(Vector3(1, 2, 3), Color32(9, 9, 9, 9), Vector2(0.25f, 0.75f));
    vertices->ReadVertex(read, 8);
    EXPECT_EQ(read.uv0.y, 0.75f);
    EXPECT_EQ((std::vector<float>{read.uv1.x, read.uv1.y}), (std::vector<float>{0, 0}));
    EXPECT_EQ((std::vector<float>{read.normal.x, read.normal.y, read.normal.z}), (std::vector<float>{0, 0, -1}));
    EXPECT_EQ((std::vector<float>{read.tangent.x, read.tangent.y, read.tangent.z, read.tangent.w}),
              (std::vector<float>{1, 0, 0, -1}));

    // Overwrites vertex 0 in place; position and uv1 live in different lists, so reading both
    // shows that more than the position is written.
    vertices->WriteVertex(Numbered(42), 0);
    vertices->ReadVertex(read, 0);
    EXPECT_EQ(read.position.x, 42.0f);
    EXPECT_EQ(read.uv1.y, 42.0f);
    vertices->Reset();
    EXPECT_EQ(vertices->VertexCount(), 0);
    EXPECT_EQ(vertices->IndexCount(), 0);
    vertices->ReturnLists();
}

TEST_F(VertexHelperTest, TriangleListsReadOneVertexPerIndexAndReplaceTheContentUnindexed)
{
    VertexHelper* vertices = VertexHelper::New();
    AppendNumberedQuad(vertices, 0);
    VertexList* triangles = VertexList::New();
    // A vertex the builder does not have: it must be gone afterwards, which shows that the list is
    // emptied before it is filled.
    triangles->Add(Numbered(99));
    vertices->ReadTriangleList(triangles);
    // Six indices give six vertices, so the corners 0 and 2 on the shared diagonal appear twice.
    EXPECT_EQ(Numbers(triangles), (std::vector<float>{0, 1, 2, 2, 3, 0}));

    // A non-empty builder takes exactly the list, indexed 0 .. n - 1.
    AppendNumberedQuad(vertices, 10);
    // Removed from the back, so the earlier positions do not shift. The numbers 0, 1, 2 remain,
    // one triangle.
    triangles->RemoveAt(5);
    triangles->RemoveAt(4);
    triangles->RemoveAt(3);
    vertices->ReplaceWithTriangleList(triangles);
    EXPECT_EQ(vertices->VertexCount(), 3);
    EXPECT_EQ(Indices(vertices), (std::vector<int32_t>{0, 1, 2}));
    UIVertex read{};
    vertices->ReadVertex(read, 2);
    EXPECT_EQ(read.position.x, 2.0f);

    // The indexed stream takes the vertices and appends the indices; missing lists do nothing.
    System::Collections::Generic::List<int32_t>* indices = System::Collections::Generic::List<int32_t>::New();
    indices->Add(2);
    indices->Add(1);
    indices->Add(0);
    // The count stays at 3 instead of growing to 6, so the stream's vertices replace the old ones,
    // while its indices 2, 1, 0 follow the 0, 1, 2 already there.
    vertices->AppendIndexedStream(triangles, indices);
    EXPECT_EQ(vertices->VertexCount(), 3);
    EXPECT_EQ(Indices(vertices), (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
    vertices->AppendIndexedStream(nullptr, nullptr);
    vertices->ReplaceWithTriangleList(nullptr);
    vertices->ReadTriangleList(nullptr);
    EXPECT_EQ(vertices->VertexCount(), 3);
    vertices->ReturnLists();
}

TEST_F(VertexHelperTest, WritingToAMeshGivesEveryStreamAndRefusesTheVertexLimitWithTheMeshLeftEmpty)
{
    KestrumEngine::Mesh* mesh = KestrumEngine::Mesh::New();
    VertexHelper* vertices = VertexHelper::New();
    AppendNumberedQuad(vertices, 0);
    vertices->WriteToMesh(mesh);
    ASSERT_EQ(mesh->get_vertexCount(), 4);
    // Positions, second uvs and colours are probed at different vertices, so a stream filled with
    // one repeated value would not pass.
    EXPECT_EQ((*mesh->get_vertices())[2].x, 2.0f);
    EXPECT_EQ((*mesh->get_uv2())[3].y, 3.0f);
    EXPECT_EQ((*mesh->get_colors32())[1].r, 1);
    EXPECT_EQ(mesh->GetIndices(0)->get_Length(), 6);

    // The limit lies between the rows: 64999 vertices are written, 65000 are refused. An empty
    // name stands for a write that raises nothing.
    const struct
    {
        int32_t count;
        const char* raised;
        int32_t meshVertices;
    } rows[] = {{64999, "", 64999}, {65000, "ArgumentException", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.count);
        // The mesh holds a quad before: a refused write must not leave it behind.
        VertexHelper* quad = VertexHelper::New();
        AppendNumberedQuad(quad, 0);
        quad->WriteToMesh(mesh);
        quad->ReturnLists();
        // Without this the second row would start from the 64999 vertices of the first.
        vertices->Reset();
        for (int32_t i = 0; i < row.count; ++i)
            vertices->AppendVertex(Vector3(static_cast<float>(i), 0, 0), Color32(1, 1, 1, 1), Vector2(0, 0));
        EXPECT_EQ(RaisedExceptionName([&] { vertices->WriteToMesh(mesh); }), row.raised);
        // In the refused row the count must be 0, not the 4 of the quad written just before, so a
        // refusal also clears the mesh.
        EXPECT_EQ(mesh->get_vertexCount(), row.meshVertices);
    }
    vertices->ReturnLists();
}

TEST_F(VertexHelperTest, OutOfRangeIndicesRaiseTheListsFailureAndAReturnedBuilderRaisesOnEveryUse)
{
    VertexHelper* vertices = VertexHelper::New();
    AppendNumberedQuad(vertices, 0);
    UIVertex read{};
    // Four vertices have the indices 0 to 3, so 4 is the first one past the end and -1 the first
    // before the start.
    EXPECT_EQ(RaisedExceptionName([&] { vertices->ReadVertex(read, 4); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([&] { vertices->WriteVertex(read, -1); }), "ArgumentOutOfRangeException");

    // Once returned, the lists may belong to another builder: nothing may write into them.
    System::Collections::Generic::List<Vector3>* returned = vertices->m_Positions;
    // The pointer had to be saved above, because returning the lists sets the members to null.
    vertices->ReturnLists();
    EXPECT_EQ(vertices->m_Positions, nullptr);
    VertexHelper* next = VertexHelper::New();
    // Positions and normals are both lists of Vector3, so the returned list may come back in
    // either role.
    EXPECT_TRUE(next->m_Positions == returned || next->m_Normals == returned) << "the pool hands the list on";
    KestrumEngine::Mesh* mesh = KestrumEngine::Mesh::New();
    // The lambdas run in the loop below, after the return. They capture by reference, so they work
    // on the same builder, vertex and mesh as the test body.
    const std::function<void()> uses[] = {
        [&] { vertices->Reset(); },
        [&] { vertices->VertexCount(); },
        [&] { vertices->IndexCount(); },
        [&] { vertices->AppendVertex(Numbered(1)); },
        [&] { vertices->AppendTriangle(0, 1, 2); },
        [&] { AppendNumberedQuad(vertices, 0); },
        [&] { vertices->ReadVertex(read, 0); },
        [&] { vertices->WriteVertex(read, 0); },
        [&] { vertices->ReadTriangleList(VertexList::New()); },
        [&] { vertices->ReplaceWithTriangleList(VertexList::New()); },
        [&] { vertices->AppendIndexedStream(VertexList::New(), nullptr); },
        [&] { vertices->WriteToMesh(mesh); },
    };
    for (size_t i = 0; i < std::size(uses); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(RaisedExceptionName(uses[i]), "ObjectDisposedException");
    }
    // The new builder may hold the old one's lists, so a refused use that still wrote something
    // would show here as a vertex.
    EXPECT_EQ(next->VertexCount(), 0);
    // Returning twice gives nothing back twice.
    vertices->ReturnLists();
    // The second builder still owns its lists after the repeated return above, and gives them back
    // once itself.
    next->ReturnLists();
}

TEST_F(VertexHelperTest, AnEffectThatGivesBackTheSharedBuildersListsSpoilsOnlyItsOwnRebuild)
{
    ui_test::UITestLog::Install();
    graphic_test::PlainGraphic* spoiler = NewGraphic("Spoiler", m_Canvas);
    spoiler->get_gameObject()->AddComponent<graphic_test::ShiftEffect>()->m_ReturnsLists = true;
    RunPass();
    // Taking the lines also empties the log, so the check after the second pass sees that pass
    // alone.
    const std::vector<std::string> logged = ui_test::UITestLog::Take();
    // The failure is logged once and does not leave RunPass, so one bad effect does not stop the
    // pass.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("ObjectDisposedException"), std::string::npos) << logged[0];

    // The next graphic builds on a new builder.
    NewGraphic("Next", m_Canvas);
    RunPass();
    EXPECT_TRUE(ui_test::UITestLog::Take().empty());
    // The worker mesh is static and shared between graphics. After this pass it holds what the new
    // graphic wrote, starting at its left edge.
    EXPECT_FLOAT_EQ((*Graphic::get_workerMesh()->get_vertices())[0].x, -50.0f);
}
}
