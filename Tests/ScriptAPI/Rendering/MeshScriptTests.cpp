/*
 * Tests script meshes and mesh filters against engine meshes. Arrays and lists built from
 * Element<T>(i) go in through the script setters; results come back through script getters or the
 * engine mesh, and refusals are read from the logged messages. The fixture starts each test with a
 * three-vertex triangle, and several tests rely on its indices 0 to 2 or on its name "Hull".
 * Meshes created here are registered with Own by instance ID, and some tests also delete one
 * themselves to see how its twin behaves.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "Tests/ScriptAPI/Rendering/RenderingScriptTest.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::BoneWeight;
using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using ScriptMesh = KestrumEngine::Mesh;

namespace
{
template<class T>
using ScriptList = System::Collections::Generic::List<T>;

// Element i of a channel, distinct per element and per channel kind.
template<class T>
T Element(int32_t i);
template<>
Vector3 Element<Vector3>(int32_t i)
{
    // x identifies the element while y cycles through 0 to 6: element 9 is (9, 2, 0).
    return Vector3(float(i), float(i % 7), 0.0f);
}
template<>
Vector2 Element<Vector2>(int32_t i)
{
    // x moves in halves, so element 2 has x = 1, the value checked for uv2 below.
    return Vector2(float(i) * 0.5f, 1.0f);
}
template<>
Vector4 Element<Vector4>(int32_t i)
{
    // w alternates with the index: 1 for even elements, -1 for odd ones.
    return Vector4(1.0f, 0.0f, 0.0f, float(i % 2 == 0 ? 1 : -1));
}
template<>
Color Element<Color>(int32_t i)
{
    return Color(0.0f, 1.0f, float(i % 2), 1.0f);
}
template<>
Color32 Element<Color32>(int32_t i)
{
    // The cast keeps the low eight bits, so red repeats after 256 elements; the spare element 1003
    // gets 235.
    return Color32(uint8_t(i), 2, 3, 255);
}
template<>
int32_t Element<int32_t>(int32_t i)
{
    // Index equals position, so three elements describe the triangle 0, 1, 2.
    return i;
}

template<class T>
corvane::Array<T>* ArrayOf(int32_t count)
{
    auto* array = corvane::Array<T>::New(count);
    // With count 0 the loop does not run and the array has length 0, which is different from
    // passing null.
    for (int32_t i = 0; i < count; ++i)
        (*array)[size_t(i)] = Element<T>(i);
    return array;
}

// Takes values written out in braces. Empty braces also select this form and give an array of
// length 0.
template<class T>
corvane::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = corvane::Array<T>::New(int64_t(values.size()));
    size_t i = 0;
    for (T value : values)
        (*array)[i++] = value;
    return array;
}

// A list of count elements whose backing array has at least `capacity` slots; the spare slots hold
// elements too, so that reading past the count would show.
template<class T>
ScriptList<T>* ListOf(int32_t count, int32_t capacity = 0)
{
    // ListOf(3, 16) adds 16 elements, removes the last 13 and then writes elements 1003 to 1015
    // into slots 3 to 15 of the backing array, leaving a count of 3.
    ScriptList<T>* list = ScriptList<T>::New();
    for (int32_t i = 0; i < (capacity > count ? capacity : count); ++i)
        list->Add(Element<T>(i));
    // Removing from the end lowers the count while the backing array keeps its size, and no
    // remaining element has to move.
    while (list->get_Count() > count)
        list->RemoveAt(list->get_Count() - 1);
    // Goes through the backing array because these slots lie beyond the count. Adding 1000 keeps
    // them apart from the real elements; with the default capacity of 0 nothing is written.
    for (int32_t i = count; i < capacity; ++i)
        (*list->GetItems())[size_t(i)] = Element<T>(1000 + i);
    return list;
}

std::vector<float> Floats(corvane::Array<Vector3>* values)
{
    // Three floats per vector, in order, so that whole channels can be compared with the equality
    // of std::vector.
    std::vector<float> floats;
    for (const Vector3& v : *values)
        floats.insert(floats.end(), {v.x, v.y, v.z});
    return floats;
}

std::vector<int32_t> Ints(corvane::Array<int32_t>* values)
{
    return std::vector<int32_t>(values->begin(), values->end());
}

// Expected log text for a channel of the wrong length; the channel name is the one in the message,
// such as "uv2", and the text is matched whole.
std::string OutOfBounds(const char* channel)
{
    return std::string("Mesh.") + channel +
           " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
}

constexpr char kTooLarge[] = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";

// A script-made mesh named "Hull" with a triangle: three vertices, normals, texture coordinates.
class MeshScriptTest : public RenderingScriptTest
{
protected:
    void SetUp() override
    {
        RenderingScriptTest::SetUp();
        m_Mesh = NewMesh();
        // Vertices go first: the other channels are accepted only at the vertex count, and indices
        // only if they refer to existing vertices.
        m_Mesh->set_vertices(ArrayOf<Vector3>(3));
        m_Mesh->set_normals(ArrayOf<Vector3>(3));
        m_Mesh->set_uv(ArrayOf<Vector2>(3));
        m_Mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2}));
    }
    ScriptMesh* NewMesh()
    {
        ScriptMesh* mesh = ScriptMesh::New();
        ::Mesh& native = Native(mesh);
        native.SetName("Hull");
        // Registered by ID and not by pointer; some tests delete the engine mesh before the
        // fixture ends.
        Own(native.GetInstanceID());
        return mesh;
    }
    // Follows the native pointer without a check, so the engine mesh has to be alive.
    static ::Mesh& Native(ScriptMesh* mesh) { return *static_cast<::Mesh*>(mesh->GetNativePointer()); }

    ScriptMesh* m_Mesh = nullptr;
};

TEST_F(MeshScriptTest, TheConstructorMakesAnEmptyEngineMeshWhoseTwinItIs)
{
    ScriptMesh* mesh = ScriptMesh::New();
    ASSERT_NE(mesh->GetNativePointer(), nullptr);
    Own(mesh->GetInstanceID());
    // Going from the engine mesh back to its twin has to give the very object the constructor
    // returned, not a second wrapper.
    EXPECT_EQ(TwinOf<ScriptMesh>(Native(mesh)), mesh);
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    EXPECT_EQ(mesh->get_vertices()->GetLength(), 0u);
    // A mesh without vertices still has one submesh, so submesh 0 exists from the start.
    EXPECT_EQ(Native(mesh).GetSubMeshCount(), 1u);
}

TEST_F(MeshScriptTest, ListSettersUseOnlyTheFirstCountElementsOfTheBackingArray)
{
    // Three elements in an array of 16: a setter that went by the array's length would take 16
    // vertices, and the channel setters below would report a wrong length.
    ScriptList<Vector3>* vertices = ListOf<Vector3>(3, 16);
    ASSERT_EQ(vertices->GetItems()->GetLength(), 16u);
    m_Mesh->SetVertices(vertices);
    EXPECT_EQ(m_Mesh->get_vertexCount(), 3);
    EXPECT_EQ(Floats(m_Mesh->get_vertices()), Floats(ArrayOf<Vector3>(3)));

    m_Mesh->SetNormals(ListOf<Vector3>(3, 8));
    m_Mesh->SetTangents(ListOf<Vector4>(3, 8));
    m_Mesh->SetColors(ListOf<Color32>(3, 8));
    m_Mesh->SetTriangles(ListOf<int32_t>(3, 8), 0);
    // The index counts from 0 and the script names from 1, so set 1 is read with get_uv2.
    m_Mesh->SetUVs(1, ListOf<Vector2>(3, 8));
    // The streamed part is evaluated only if the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(LoggedMessages().empty()) << LoggedMessages().front();
    EXPECT_EQ(m_Mesh->get_normals()->GetLength(), 3u);
    EXPECT_EQ(m_Mesh->get_tangents()->GetLength(), 3u);
    EXPECT_EQ(m_Mesh->get_tangents()->Data()[1].w, -1.0f);
    ASSERT_EQ(m_Mesh->get_colors32()->GetLength(), 3u);
    // Element 2 has red 2, while a spare element would show a far larger value, such as 235 for
    // 1003.
    EXPECT_EQ(m_Mesh->get_colors32()->Data()[2].r, 2);
    EXPECT_EQ(Ints(m_Mesh->GetIndices(0)), (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(m_Mesh->get_uv2()->GetLength(), 3u);
    EXPECT_EQ(m_Mesh->get_uv2()->Data()[2].x, 1.0f);
}

TEST_F(MeshScriptTest, AChannelOfAnotherLengthThanTheVerticesIsLoggedAndLeavesTheChannel)
{
    struct Channel
    {
        // Name expected in the message; setters that fill the same channel share it.
        const char* name;
        std::function<void(int32_t)> set;
        // The channel's length as script code reads it, -1 where the API has no getter.
        std::function<int64_t()> length;
    };
    ScriptMesh* mesh = m_Mesh;
    // Both colour types are read through get_colors32, because the float and the byte setters fill
    // one channel.
    const Channel channels[] = {
        {"normals", [mesh](int32_t n) { mesh->set_normals(ArrayOf<Vector3>(n)); },
         [mesh] { return int64_t(mesh->get_normals()->GetLength()); }},
        {"normals", [mesh](int32_t n) { mesh->SetNormals(ListOf<Vector3>(n, 16)); },
         [mesh] { return int64_t(mesh->get_normals()->GetLength()); }},
        {"tangents", [mesh](int32_t n) { mesh->set_tangents(ArrayOf<Vector4>(n)); },
         [mesh] { return int64_t(mesh->get_tangents()->GetLength()); }},
        {"uv", [mesh](int32_t n) { mesh->set_uv(ArrayOf<Vector2>(n)); },
         [mesh] { return int64_t(mesh->get_uv()->GetLength()); }},
        {"uv", [mesh](int32_t n) { mesh->SetUVs(0, ListOf<Vector2>(n)); },
         [mesh] { return int64_t(mesh->get_uv()->GetLength()); }},
        {"uv2", [mesh](int32_t n) { mesh->SetUVs(1, ListOf<Vector2>(n, 16)); },
         [mesh] { return int64_t(mesh->get_uv2()->GetLength()); }},
        {"uv4", [mesh](int32_t n) { mesh->SetUVs(3, ListOf<Vector2>(n)); }, [] { return int64_t(-1); }},
        {"colors", [mesh](int32_t n) { mesh->set_colors(ArrayOf<Color>(n)); },
         [mesh] { return int64_t(mesh->get_colors32()->GetLength()); }},
        {"colors", [mesh](int32_t n) { mesh->set_colors32(ArrayOf<Color32>(n)); },
         [mesh] { return int64_t(mesh->get_colors32()->GetLength()); }},
        {"colors", [mesh](int32_t n) { mesh->SetColors(ListOf<Color32>(n)); },
         [mesh] { return int64_t(mesh->get_colors32()->GetLength()); }},
    };
    for (const Channel& channel : channels)
    {
        SCOPED_TRACE(channel.name);
        // A matching length goes first, so that there is a channel to lose; 3 is the fixture's
        // vertex count.
        channel.set(3);
        const int64_t before = channel.length();
        EXPECT_TRUE(before == 3 || before == -1);
        // One element too few and one too many for three vertices: neither may be cut down or
        // padded to fit.
        for (int32_t length : {2, 4})
        {
            SCOPED_TRACE(length);
            // The log is not reset between rounds, so each call is measured by the one message it
            // adds.
            const size_t logged = LoggedMessages().size();
            channel.set(length);
            ASSERT_EQ(LoggedMessages().size(), logged + 1);
            EXPECT_EQ(LoggedMessages().back(), OutOfBounds(channel.name));
            EXPECT_EQ(channel.length(), before);
        }
    }
    EXPECT_EQ(m_Mesh->get_vertexCount(), 3);
}

TEST_F(MeshScriptTest, SetUVsWithAnEmptyListRemovesTheChannelAndANullListRaises)
{
    m_Mesh->SetUVs(1, ListOf<Vector2>(3));
    ASSERT_EQ(m_Mesh->get_uv2()->GetLength(), 3u);
    // Count 0 with eight spare slots: the count decides, so the channel is removed and no wrong
    // length is logged.
    m_Mesh->SetUVs(1, ListOf<Vector2>(0, 8));
    EXPECT_EQ(m_Mesh->get_uv2()->GetLength(), 0u);
    EXPECT_EQ(m_Mesh->get_uv()->GetLength(), 3u) << "the other channel stays";

    // Null is not treated as empty: it raises, and the channel keeps its three elements.
    EXPECT_EQ(RaisedExceptionName([&] { m_Mesh->SetUVs(0, nullptr); }), "NullReferenceException");
    EXPECT_EQ(m_Mesh->get_uv()->GetLength(), 3u);
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(MeshScriptTest, ACountAboveTheArrayLengthIsRefusedWithoutReadingPastIt)
{
    // What a list whose count was forged past its array would hand over.
    m_Mesh->SetUVsInternal(ArrayOf<Vector2>(2), 1, 2, 3);
    // The call gave an array of two, channel 1, two components and a count of 3. The claimed count
    // is more than the array holds, so it is refused under the name of channel 1, uv2.
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{OutOfBounds("uv2")});
    EXPECT_EQ(m_Mesh->get_uv2()->GetLength(), 0u);
    // Channels past the fourth and component counts other than 2 to 4 are ignored.
    m_Mesh->SetUVsInternal(ArrayOf<Vector2>(3), 4, 2, 3);
    m_Mesh->SetUVsInternal(ArrayOf<Vector2>(3), 1, 5, 3);
    // Still the one message from the first call: the two ignored calls add none.
    EXPECT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(m_Mesh->get_uv2()->GetLength(), 0u);
}

TEST_F(MeshScriptTest, AMeshTakesAtMost65535Vertices)
{
    // With no indices left, the vertex count alone decides whether a setter succeeds.
    m_Mesh->set_triangles(ArrayOf<int32_t>({}));
    const struct
    {
        const char* what;
        std::function<void(int32_t)> set;
    } setters[] = {
        {"vertices", [this](int32_t n) { m_Mesh->set_vertices(ArrayOf<Vector3>(n)); }},
        {"SetVertices", [this](int32_t n) { m_Mesh->SetVertices(ListOf<Vector3>(n)); }},
    };
    for (const auto& setter : setters)
    {
        SCOPED_TRACE(setter.what);
        // 65535 is the largest count accepted and 65536 the first refused, after which the earlier
        // 65535 vertices are still there.
        setter.set(65535);
        EXPECT_EQ(m_Mesh->get_vertexCount(), 65535);
        EXPECT_TRUE(LoggedMessages().empty());
        setter.set(65536);
        EXPECT_EQ(LoggedMessages(), std::vector<std::string>{kTooLarge});
        EXPECT_EQ(m_Mesh->get_vertexCount(), 65535);
        EXPECT_EQ(m_Mesh->get_normals()->GetLength(), 65535u) << "other channels follow the vertex count";
        // Returns to three vertices, and the log is emptied below, so the second setter starts
        // from the same state.
        setter.set(3);
        EXPECT_EQ(m_Mesh->get_vertexCount(), 3);
        ResetLog();
    }
}

TEST_F(MeshScriptTest, IndexListsAreCheckedAgainstTheVerticesAndSubmeshes)
{
    // Four vertices make 3 the highest valid index. Of the two submeshes the cases write to 1, so
    // 0 can show whether anything landed in the wrong place.
    m_Mesh->set_vertices(ArrayOf<Vector3>(4));
    m_Mesh->set_subMeshCount(2);
    const struct
    {
        const char* what;
        std::function<void()> set;
        // A null pointer marks a call that has to succeed without a message.
        const char* logged;
    } cases[] = {
        {"3 indices",
         [this] {
             m_Mesh->SetTriangles(ArrayOf<int32_t>({1, 2, 3}), 1);
         },
         nullptr},
        {"3 indices from a list", [this] { m_Mesh->SetTriangles(ListOf<int32_t>(3, 8), 1); }, nullptr},
        {"4 indices",
         [this] {
             m_Mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2, 3}), 1);
         },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"4 indices from a list", [this] { m_Mesh->SetTriangles(ListOf<int32_t>(4), 1); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"an index past the vertices",
         [this] {
             m_Mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 4}), 1);
         },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: "
         "4"},
        {"a negative index",
         [this] {
             m_Mesh->SetTriangles(ArrayOf<int32_t>({0, -1, 2}), 1);
         },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: "
         "4"},
        {"a submesh past the count",
         [this] {
             m_Mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 2);
         },
         "Failed setting triangles. Submesh index is out of bounds."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Known indices are put back before each case, so a refused call is recognised by {3, 2,
        // 1} being unchanged. The log is cleared after this, leaving only the message of the case
        // itself.
        m_Mesh->SetTriangles(ArrayOf<int32_t>({3, 2, 1}), 1);
        ResetLog();
        c.set();
        if (c.logged == nullptr)
        {
            EXPECT_TRUE(LoggedMessages().empty());
            // The accepted cases supply {1, 2, 3} or {0, 1, 2}, both different from the indices
            // put in before.
            EXPECT_NE(Ints(m_Mesh->GetIndices(1)), (std::vector<int32_t>{3, 2, 1}));
        }
        else
        {
            EXPECT_EQ(LoggedMessages(), std::vector<std::string>{c.logged});
            EXPECT_EQ(Ints(m_Mesh->GetIndices(1)), (std::vector<int32_t>{3, 2, 1}));
        }
    }
    // Submesh 0 still has the fixture's triangle after all the writes aimed at 1 and 2.
    EXPECT_EQ(Ints(m_Mesh->GetIndices(0)), (std::vector<int32_t>{0, 1, 2}));

    ResetLog();
    // Reading past the last submesh gives an array of length 0, not null, together with a message.
    EXPECT_EQ(m_Mesh->GetIndices(2)->GetLength(), 0u);
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"Failed getting indices. Submesh index is out of bounds."});
    ResetLog();
    // A negative count is refused and the two submeshes stay.
    m_Mesh->set_subMeshCount(-1);
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"subMeshCount can't be set to negative value"});
    EXPECT_EQ(Native(m_Mesh).GetSubMeshCount(), 2u);
}

TEST_F(MeshScriptTest, FewerVerticesThanTheIndicesReferenceAreRefused)
{
    // The triangle uses index 2 and so needs three vertices; an array of two is refused whole and
    // the old three remain.
    m_Mesh->set_vertices(ArrayOf<Vector3>(2));
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"Mesh.vertices is too small. The supplied vertex array has "
                                                         "less vertices than are referenced by the triangles array."});
    EXPECT_EQ(m_Mesh->get_vertexCount(), 3);
}

TEST_F(MeshScriptTest, TrianglesLeaveOneSubmesh)
{
    m_Mesh->set_subMeshCount(3);
    m_Mesh->SetTriangles(ArrayOf<int32_t>({2, 1, 0}), 2);
    // Unlike SetTriangles, which writes to the submesh it is given, this setter replaces the three
    // submeshes with a single one.
    m_Mesh->set_triangles(ArrayOf<int32_t>({0, 2, 1}));
    EXPECT_EQ(Native(m_Mesh).GetSubMeshCount(), 1u);
    EXPECT_EQ(Ints(m_Mesh->GetIndices(0)), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(MeshScriptTest, ClearLeavesOneEmptySubmeshAndKeepsTheLayoutUnlessTold)
{
    m_Mesh->set_subMeshCount(3);
    // Without an argument, Clear drops vertices and indices but remembers which channels the mesh
    // had: five new vertices bring back normals and uv with five elements each.
    m_Mesh->Clear();
    EXPECT_EQ(m_Mesh->get_vertexCount(), 0);
    EXPECT_EQ(Native(m_Mesh).GetSubMeshCount(), 1u);
    EXPECT_EQ(m_Mesh->GetIndices(0)->GetLength(), 0u);
    m_Mesh->set_vertices(ArrayOf<Vector3>(5));
    EXPECT_EQ(m_Mesh->get_normals()->GetLength(), 5u);
    EXPECT_EQ(m_Mesh->get_uv()->GetLength(), 5u);

    // With false the channel layout goes too, so the same five vertices come back without normals
    // and uv.
    m_Mesh->Clear(false);
    m_Mesh->set_vertices(ArrayOf<Vector3>(5));
    EXPECT_EQ(m_Mesh->get_normals()->GetLength(), 0u);
    EXPECT_EQ(m_Mesh->get_uv()->GetLength(), 0u);
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(MeshScriptTest, OptimizeChangesNothing)
{
    m_Mesh->set_tangents(ArrayOf<Vector4>(3));
    // Values are copied out before the call, so the checks compare the state before Optimize with
    // the state after it.
    const std::vector<float> vertices = Floats(m_Mesh->get_vertices());
    const std::vector<float> normals = Floats(m_Mesh->get_normals());
    m_Mesh->Optimize();
    EXPECT_EQ(Floats(m_Mesh->get_vertices()), vertices);
    EXPECT_EQ(Floats(m_Mesh->get_normals()), normals);
    EXPECT_EQ(m_Mesh->get_tangents()->GetLength(), 3u);
    EXPECT_EQ(Ints(m_Mesh->GetIndices(0)), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(MeshScriptTest, AMeshThatIsNotReadableRefusesScriptAccessByName)
{
    // The mesh was filled in SetUp while still readable, so the empty results below come from the
    // refusal and not from missing data.
    Native(m_Mesh).SetIsReadable(false);
    const struct
    {
        // Getters return the length they received. Calls without a result use the comma operator
        // to run first and then yield 0, so one check for 0 fits every case.
        std::function<size_t()> call;
        const char* logged;
    } cases[] = {
        {[this] { return m_Mesh->get_vertices()->GetLength(); }, "Not allowed to access vertices on mesh 'Hull'"},
        {[this] { return (m_Mesh->SetVertices(ListOf<Vector3>(3)), size_t(0)); },
         "Not allowed to access vertices on mesh 'Hull'"},
        {[this] { return m_Mesh->get_normals()->GetLength(); }, "Not allowed to access normals on mesh 'Hull'"},
        {[this] { return (m_Mesh->set_tangents(ArrayOf<Vector4>(3)), size_t(0)); },
         "Not allowed to access tangents on mesh 'Hull'"},
        {[this] { return m_Mesh->get_uv2()->GetLength(); }, "Not allowed to access uv on mesh 'Hull'"},
        {[this] { return (m_Mesh->SetUVs(1, ListOf<Vector2>(3)), size_t(0)); },
         "Not allowed to access uv on mesh 'Hull'"},
        {[this] { return m_Mesh->get_colors32()->GetLength(); }, "Not allowed to access colors on mesh 'Hull'"},
        {[this] { return (m_Mesh->RecalculateBounds(), size_t(0)); },
         "Not allowed to call RecalculateBounds() on mesh 'Hull'"},
        {[this] { return (m_Mesh->RecalculateNormals(), size_t(0)); },
         "Not allowed to call RecalculateNormals() on mesh 'Hull'"},
        {[this] {
             return (m_Mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2})), size_t(0));
         },
         "Not allowed to access triangles on mesh 'Hull'"},
        {[this] { return (m_Mesh->SetTriangles(ListOf<int32_t>(3), 0), size_t(0)); },
         "Not allowed to call SetTriangles() on mesh 'Hull'"},
        {[this] { return m_Mesh->GetIndices(0)->GetLength(); }, "Not allowed to call GetIndices() on mesh 'Hull'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.logged);
        ResetLog();
        EXPECT_EQ(c.call(), 0u);
        EXPECT_EQ(LoggedMessages(), std::vector<std::string>{c.logged});
    }
    ResetLog();
    // MarkDynamic is allowed on an unreadable mesh and logs nothing.
    m_Mesh->MarkDynamic();
    EXPECT_TRUE(LoggedMessages().empty());
    // The refusals removed nothing: with the flag set again, the three vertices can be read.
    Native(m_Mesh).SetIsReadable(true);
    EXPECT_EQ(m_Mesh->get_vertices()->GetLength(), 3u);
}

TEST_F(MeshScriptTest, BoneWeightsReachTheEngineAsTheyAreAndOnePerVertex)
{
    auto* weights = corvane::Array<BoneWeight>::New(3);
    // The weights are the same for each vertex while the bones move with i: vertex 2 gets bones 2,
    // 3, 4 and 5.
    for (int32_t i = 0; i < 3; ++i)
        (*weights)[size_t(i)] = BoneWeight{0.5f, 0.25f, 0.125f, 0.125f, i, i + 1, i + 2, i + 3};
    m_Mesh->set_boneWeights(weights);
    // Read from the engine's data, as the test needs single weights and bones. The reference is
    // used only until the next setter; later checks fetch the skin again.
    const dynamic_array<BoneInfluence>& skin = Native(m_Mesh).GetSharedMeshData().m_Skin;
    ASSERT_EQ(skin.size(), 3u);
    EXPECT_EQ(skin[2].weight[1], 0.25f);
    EXPECT_EQ(skin[2].boneIndex[0], 2);
    EXPECT_EQ(skin[2].boneIndex[3], 5);
    EXPECT_TRUE(LoggedMessages().empty());

    // Two weights for three vertices are refused and the old skin stays, whereas null below is
    // accepted and removes it.
    m_Mesh->set_boneWeights(corvane::Array<BoneWeight>::New(2));
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{"Mesh.boneWeights is out of bounds. The supplied array needs "
                                                         "to be the same size as the Mesh.vertices array."});
    EXPECT_EQ(Native(m_Mesh).GetSharedMeshData().m_Skin.size(), 3u);
    m_Mesh->set_boneWeights(nullptr);
    EXPECT_EQ(Native(m_Mesh).GetSharedMeshData().m_Skin.size(), 0u);
}

TEST_F(MeshScriptTest, ADestroyedMeshRaisesTheNullReferenceExceptionWithNoMessage)
{
    ScriptMesh* mesh = NewMesh();
    // Deleting the engine mesh clears the pointer in its twin, while the twin itself remains
    // usable as an object and can report the loss.
    DeleteObjectImmediately(&Native(mesh));
    ASSERT_EQ(mesh->GetNativePointer(), nullptr);
    EXPECT_EQ(RaisedExceptionText([&] { mesh->get_vertexCount(); }), "NullReferenceException: ");
    // The list is empty but not null, so the exception comes from the missing mesh and not from
    // the argument.
    EXPECT_EQ(RaisedExceptionText([&] { mesh->SetUVs(0, ListOf<Vector2>(0)); }), "NullReferenceException: ");
}

TEST_F(MeshScriptTest, AMeshFilterSharesItsMeshUntilItsOwnCopyIsAskedFor)
{
    auto* filter = TwinOf<KestrumEngine::MeshFilter>(*AddNewComponent<::MeshFilter>(NewGameObject("Filter")));
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
    filter->set_sharedMesh(m_Mesh);
    EXPECT_EQ(filter->get_sharedMesh(), m_Mesh);

    // The first get_mesh copies the shared mesh and stores the copy in the filter, so
    // get_sharedMesh returns the copy from then on and m_Mesh is left as it was.
    ScriptMesh* own = filter->get_mesh();
    ASSERT_NE(own, nullptr);
    // The copy is a new engine mesh that did not go through NewMesh, so it has to be registered
    // here.
    Own(own->GetInstanceID());
    EXPECT_NE(own, m_Mesh);
    EXPECT_EQ(own->get_vertexCount(), 3);
    EXPECT_EQ(filter->get_mesh(), own) << "the copy is made once";
    EXPECT_EQ(filter->get_sharedMesh(), own);
    EXPECT_EQ(m_Mesh->get_vertexCount(), 3);

    // A destroyed mesh stores no mesh.
    ScriptMesh* gone = NewMesh();
    DeleteObjectImmediately(&Native(gone));
    // The filter still has its own copy at this point, so the null read back shows that the call
    // replaced it.
    filter->set_mesh(gone);
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
}
}
