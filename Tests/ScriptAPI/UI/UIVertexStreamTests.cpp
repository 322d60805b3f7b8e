/*
 * Exercises the conversions between a list of whole UI vertices and separate lists for each
 * attribute. SplitUIVertexStreams fills the attribute lists and an index list,
 * CreateUIVertexStream joins them back into the vertices that the indices name, and
 * WriteVertexStream refills the attributes only. The tests start from four numbered vertices and
 * from lists holding a chosen number of placeholders, so that leftover elements, wrong counts and
 * replaced arrays show up.
 */
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using namespace kestrum::test;
using KestrumEngine::CanvasRenderer;
using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
template<class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// Every field of vertex i is told apart from every other vertex's.
UIVertex VertexNumber(int32_t i)
{
    // Vertex 3, for example, has position (3, 3.25, 3.5), color (13, 23, 33, 43), uv0 (0.375,
    // 0.625) and uv1 (6, 9). For the small numbers used here these fractions are exact in a float,
    // so the tests can compare without a tolerance.
    const float f = static_cast<float>(i);
    UIVertex vertex{};
    vertex.position = Vector3(f, f + 0.25f, f + 0.5f);
    vertex.normal = Vector3(0.0f, f, -1.0f);
    vertex.color = Color32(uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), uint8_t(40 + i));
    vertex.uv0 = Vector2(f / 8.0f, 1.0f - f / 8.0f);
    vertex.uv1 = Vector2(f * 2.0f, f * 3.0f);
    vertex.tangent = Vector4(1.0f, 0.0f, f, -1.0f);
    return vertex;
}

// Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 would differ. It relies on
// the vertex having no padding between its fields.
bool SameVertex(const UIVertex& a, const UIVertex& b)
{
    return memcmp(&a, &b, sizeof(UIVertex)) == 0;
}

template<class T>
List<T>* ListOf(int32_t count, T value)
{
    // The elements are added one by one, so the backing array grows by the list's own steps and
    // can end up longer than count. The expected array lengths in the split test depend on that.
    List<T>* list = List<T>::New();
    for (int32_t i = 0; i < count; ++i)
        list->Add(value);
    return list;
}

// The six attribute lists and the index list the stream calls take, each starting with count
// placeholder elements.
struct Streams
{
    // The placeholders are values that vertices 0 to 3 do not have: their colors start at 10 and
    // their indices at 0. An element that a call failed to overwrite therefore cannot pass for a
    // real one. Colors use 9 because their channels are unsigned.
    explicit Streams(int32_t count)
        : positions(ListOf(count, Vector3(-9.0f, -9.0f, -9.0f))),
          colors(ListOf(count, Color32(9, 9, 9, 9))),
          uv0s(ListOf(count, Vector2(-9.0f, -9.0f))),
          uv1s(ListOf(count, Vector2(-9.0f, -9.0f))),
          normals(ListOf(count, Vector3(-9.0f, -9.0f, -9.0f))),
          tangents(ListOf(count, Vector4(-9.0f, -9.0f, -9.0f, -9.0f))),
          indices(ListOf(count, int32_t(-9)))
    {
    }
    List<Vector3>* positions;
    List<Color32>* colors;
    List<Vector2>* uv0s;
    List<Vector2>* uv1s;
    List<Vector3>* normals;
    List<Vector4>* tangents;
    List<int32_t>* indices;
};

class UIVertexStreamTest : public ScriptMathTest
{
protected:
    static List<UIVertex>* FourVertices()
    {
        List<UIVertex>* vertices = List<UIVertex>::New();
        for (int32_t i = 0; i < 4; ++i)
            vertices->Add(VertexNumber(i));
        return vertices;
    }
    static void ExpectAttributesOf(const Streams& streams, List<UIVertex>* vertices)
    {
        // The counts must match exactly, so a list that began with more placeholders than there
        // are vertices has to have shrunk.
        const int32_t count = vertices->get_Count();
        EXPECT_EQ(streams.positions->get_Count(), count);
        EXPECT_EQ(streams.colors->get_Count(), count);
        EXPECT_EQ(streams.uv0s->get_Count(), count);
        EXPECT_EQ(streams.uv1s->get_Count(), count);
        EXPECT_EQ(streams.normals->get_Count(), count);
        EXPECT_EQ(streams.tangents->get_Count(), count);
        for (int32_t i = 0; i < count; ++i)
        {
            SCOPED_TRACE(i);
            const UIVertex vertex = vertices->get_Item(i);
            EXPECT_TRUE(streams.positions->get_Item(i) == vertex.position);
            // Colors are compared as bytes in the list's backing array. That array may be longer
            // than the list, so the index has to stay below count.
            EXPECT_EQ(memcmp(&streams.colors->GetItems()->Data()[i], &vertex.color, sizeof(Color32)), 0);
            EXPECT_TRUE(streams.uv0s->get_Item(i) == vertex.uv0);
            EXPECT_TRUE(streams.uv1s->get_Item(i) == vertex.uv1);
            EXPECT_TRUE(streams.normals->get_Item(i) == vertex.normal);
            EXPECT_TRUE(streams.tangents->get_Item(i) == vertex.tangent);
        }
    }
};

TEST_F(UIVertexStreamTest, SplittingIntoLongerListsReusesTheirArraysAndIntoEmptyListsMakesArraysOfTheCount)
{
    List<UIVertex>* vertices = FourVertices();
    // Ten additions grow an array through 4 and 8 to 16, and it stays at 16 when only four
    // elements are written. An empty list needs a new array, which gets the length 4.
    const struct
    {
        int32_t placeholders;
        size_t expectedArrayLength;
    } cases[] = {{10, 16}, {0, 4}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.placeholders);
        Streams streams(row.placeholders);
        // The arrays are remembered before the split, since only the same pointer afterwards shows
        // that no new array was made.
        corvane::Array<Vector3>* positionsBefore = streams.positions->GetItems();
        corvane::Array<int32_t>* indicesBefore = streams.indices->GetItems();
        CanvasRenderer::SplitUIVertexStreams(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s,
                                             streams.normals, streams.tangents, streams.indices);
        ExpectAttributesOf(streams, vertices);
        ASSERT_EQ(streams.indices->get_Count(), 4);
        // Splitting produces one index for each vertex in list order: 0, 1, 2, 3.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(streams.indices->get_Item(i), i);
        EXPECT_EQ(streams.positions->GetItems()->GetLength(), row.expectedArrayLength);
        if (row.placeholders >= 4)
        {
            EXPECT_EQ(streams.positions->GetItems(), positionsBefore) << "a long enough array is kept";
            EXPECT_EQ(streams.indices->GetItems(), indicesBefore);
        }
    }
}

TEST_F(UIVertexStreamTest, SplitStreamsRebuildTheVerticesTheIndicesName)
{
    List<UIVertex>* vertices = FourVertices();
    Streams streams(0);
    CanvasRenderer::SplitUIVertexStreams(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s,
                                         streams.normals, streams.tangents, streams.indices);
    // Two triangles over the quad, as UI meshes index it.
    streams.indices->Clear();
    // Six indices name four vertices, with 0 and 2 used twice, so the result must be longer than
    // the attribute lists.
    for (int32_t index : {0, 1, 2, 2, 3, 0})
        streams.indices->Add(index);
    // Eight elements are more than the six to be written. The list must shrink to 6 while keeping
    // its array.
    List<UIVertex>* rebuilt = ListOf(8, UIVertex{});
    corvane::Array<UIVertex>* arrayBefore = rebuilt->GetItems();
    CanvasRenderer::CreateUIVertexStream(rebuilt, streams.positions, streams.colors, streams.uv0s, streams.uv1s,
                                         streams.normals, streams.tangents, streams.indices);
    ASSERT_EQ(rebuilt->get_Count(), 6);
    EXPECT_EQ(rebuilt->GetItems(), arrayBefore);
    // Element j of the result is the vertex that index j names, so element 4 is vertex 3 and
    // element 5 is vertex 0 again.
    const int32_t expected[] = {0, 1, 2, 2, 3, 0};
    for (int32_t j = 0; j < 6; ++j)
    {
        SCOPED_TRACE(j);
        EXPECT_TRUE(SameVertex(rebuilt->get_Item(j), VertexNumber(expected[j])));
    }
    EXPECT_TRUE(SameVertex(rebuilt->get_Item(2), rebuilt->get_Item(3)));
}

TEST_F(UIVertexStreamTest, WritingAStreamReplacesTheAttributesAndLeavesTheIndicesAlone)
{
    // Six placeholders against four vertices make the attribute lists shrink, while the index list
    // must keep its six elements of -9.
    Streams streams(6);
    List<UIVertex>* vertices = FourVertices();
    CanvasRenderer::WriteVertexStream(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s,
                                      streams.normals, streams.tangents);
    ExpectAttributesOf(streams, vertices);
    ASSERT_EQ(streams.indices->get_Count(), 6);
    EXPECT_EQ(streams.indices->get_Item(0), -9);

    // A second write of fewer vertices does not append to the first.
    vertices->RemoveAt(3);
    // Three vertices are left. Appending would give seven elements, and keeping the old count
    // would give four.
    CanvasRenderer::WriteVertexStream(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s,
                                      streams.normals, streams.tangents);
    ExpectAttributesOf(streams, vertices);
}
}
