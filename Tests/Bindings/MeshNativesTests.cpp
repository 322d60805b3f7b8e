#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::LogRecorder;
using kestrum::test::RegisteredNative;
typedef ScriptingArrayPtr (*ArrayGetter)(ScriptingObjectPtr);
typedef void (*ArraySetter)(ScriptingObjectPtr, ScriptingArrayPtr);
typedef void (*ReceiverOnly)(ScriptingObjectPtr);
typedef int32_t (*IntGetter)(ScriptingObjectPtr);
typedef void (*IntSetter)(ScriptingObjectPtr, int32_t);
typedef ScriptingArrayPtr (*IndicesGetter)(ScriptingObjectPtr, int32_t);
typedef void (*SubMeshTrianglesSetter)(ScriptingObjectPtr, ScriptingArrayPtr, int32_t);
typedef void (*UVsSetter)(ScriptingObjectPtr, ScriptingArrayPtr, int32_t, int32_t, int32_t);
typedef ScriptingArrayPtr (*ListDataGetter)(ScriptingObjectPtr);

ArrayGetter Getter(const char* name)
{
    return RegisteredNative<ArrayGetter>((std::string("KestrumEngine.Mesh::") + name).c_str());
}

ArraySetter Setter(const char* name)
{
    return RegisteredNative<ArraySetter>((std::string("KestrumEngine.Mesh::") + name).c_str());
}

template<class T>
ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, const std::vector<T>& values)
{
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, int64_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        *static_cast<T*>(ScriptingArrayElementAddressChecked(array, i, sizeof(T), "test array")) = values[i];
    return array;
}

template<class T>
std::vector<T> ArrayValues(ScriptingArrayPtr array)
{
    std::vector<T> values(ScriptingArrayLength(array));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = *static_cast<T*>(ScriptingArrayElementAddressChecked(array, i, sizeof(T), "test array"));
    return values;
}

// Meshes made by script code: a triangle of three vertices, readable unless a test clears it.
class MeshNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Mesh = static_cast<Mesh*>(
            ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Mesh->SetName("Hull");
        Setter("set_vertices")(Self(), Vector3s({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    }
    void TearDown() override
    {
        if (m_Mesh != nullptr)
            DeleteObjectImmediately(m_Mesh);
        ObjectNativesTest::TearDown();
    }
    ScriptingObjectPtr Self() { return Wrap(*m_Mesh); }
    static ScriptingArrayPtr Vector3s(const std::vector<Vector3f>& values)
    {
        return NewArray(GetCoreScriptingClasses()->vector3, values);
    }
    static ScriptingArrayPtr Vector2s(const std::vector<Vector2f>& values)
    {
        return NewArray(GetCoreScriptingClasses()->vector2, values);
    }
    uint32_t VertexCount() const { return m_Mesh->GetSharedMeshData().m_VertexData.GetVertexCount(); }
    bool HasChannel(int32_t channel) const { return m_Mesh->GetSharedMeshData().m_VertexData.HasChannel(channel); }

    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshNativesTest, ANonReadableMeshLogsItsNameAndAnswersEmpty)
{
    m_Mesh->SetIsReadable(false);
    ScriptingArrayPtr four = Vector3s({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    struct Case
    {
        const char* message;
        std::function<ScriptingArrayPtr()> call;
    };
    const Case cases[] = {
        {"Not allowed to access vertices on mesh 'Hull'", [&] { return Getter("get_vertices")(Self()); }},
        {"Not allowed to access normals on mesh 'Hull'", [&] { return Getter("get_normals")(Self()); }},
        {"Not allowed to access tangents on mesh 'Hull'", [&] { return Getter("get_tangents")(Self()); }},
        {"Not allowed to access uv on mesh 'Hull'", [&] { return Getter("get_uv2")(Self()); }},
        {"Not allowed to access colors on mesh 'Hull'", [&] { return Getter("get_colors32")(Self()); }},
        {"Not allowed to call GetIndices() on mesh 'Hull'",
         [&] { return RegisteredNative<IndicesGetter>("KestrumEngine.Mesh::GetIndices")(Self(), 0); }},
        {"Not allowed to access vertices on mesh 'Hull'",
         [&] { return Setter("set_vertices")(Self(), four), ScriptingArrayPtr(nullptr); }},
        {"Not allowed to access triangles on mesh 'Hull'",
         [&] { return Setter("set_triangles")(Self(), nullptr), ScriptingArrayPtr(nullptr); }},
        {"Not allowed to call SetTriangles() on mesh 'Hull'",
         [&] {
             RegisteredNative<SubMeshTrianglesSetter>("KestrumEngine.Mesh::SetTriangles")(Self(), nullptr, 0);
             return ScriptingArrayPtr(nullptr);
         }},
        {"Not allowed to call RecalculateBounds() on mesh 'Hull'",
         [&] {
             RegisteredNative<ReceiverOnly>("KestrumEngine.Mesh::RecalculateBounds")(Self());
             return ScriptingArrayPtr(nullptr);
         }},
        {"Not allowed to call RecalculateNormals() on mesh 'Hull'",
         [&] {
             RegisteredNative<ReceiverOnly>("KestrumEngine.Mesh::RecalculateNormals")(Self());
             return ScriptingArrayPtr(nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        LogRecorder log;
        ScriptingArrayPtr result = c.call();
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(ScriptingArrayLength(result), 0u);
        EXPECT_EQ(VertexCount(), 3u);
    }
    const uint8_t flags = m_Mesh->GetMeshFlags();
    LogRecorder log;
    RegisteredNative<ReceiverOnly>("KestrumEngine.Mesh::MarkDynamic")(Self());
    EXPECT_EQ(m_Mesh->GetMeshFlags(), flags);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MeshNativesTest, AReadableMeshRoundTripsItsChannelsAndIndices)
{
    EXPECT_EQ(RegisteredNative<IntGetter>("KestrumEngine.Mesh::get_vertexCount")(Self()), 3);
    const std::vector<Vector3f> positions = ArrayValues<Vector3f>(Getter("get_vertices")(Self()));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[1].x, 1.0f);
    EXPECT_EQ(positions[2].y, 1.0f);
    EXPECT_EQ(ScriptingArrayLength(Getter("get_normals")(Self())), 0u);
    EXPECT_EQ(ScriptingArrayLength(Getter("get_uv")(Self())), 0u);

    Setter("set_normals")(Self(), Vector3s({{0, 0, 1}, {0, 0, 1}, {0, 0, -1}}));
    EXPECT_EQ(ArrayValues<Vector3f>(Getter("get_normals")(Self()))[2].z, -1.0f);
    Setter("set_uv")(Self(), Vector2s({{0.5f, 0.25f}, {1, 0}, {0, 1}}));
    EXPECT_EQ(ArrayValues<Vector2f>(Getter("get_uv")(Self()))[0].y, 0.25f);
    Setter("set_colors32")(Self(), NewArray(GetCoreScriptingClasses()->color32,
                                            std::vector<ColorRGBA32>{ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8),
                                                                     ColorRGBA32(9, 10, 11, 12)}));
    EXPECT_EQ(ArrayValues<ColorRGBA32>(Getter("get_colors32")(Self()))[2].b, 11);

    const auto getIndices = RegisteredNative<IndicesGetter>("KestrumEngine.Mesh::GetIndices");
    Setter("set_triangles")(Self(),
                            NewArray(GetScriptingManager().GetCommonClasses().int32, std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(ArrayValues<int32_t>(getIndices(Self(), 0)), (std::vector<int32_t>{0, 2, 1}));
    LogRecorder log;
    EXPECT_EQ(ScriptingArrayLength(getIndices(Self(), 4)), 0u);
    EXPECT_EQ(log.Count("Failed getting indices. Submesh index is out of bounds."), 1);

    // Optimize leaves the geometry as it was.
    RegisteredNative<ReceiverOnly>("KestrumEngine.Mesh::Optimize")(Self());
    EXPECT_EQ(ArrayValues<int32_t>(getIndices(Self(), 0)), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(ArrayValues<Vector3f>(Getter("get_vertices")(Self()))[1].x, 1.0f);
}

TEST_F(MeshNativesTest, TextureCoordinateChannelsFollowTheDimensionAndCountRules)
{
    const auto setUVs = RegisteredNative<UVsSetter>("KestrumEngine.Mesh::SetUVsInternal");
    constexpr int32_t kUV2 = kShaderChannelTexCoord1;
    ScriptingArrayPtr three = Vector3s({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct Case
    {
        const char* name;
        int32_t dimension;
        int32_t count;
        bool channelAfter;
        const char* logged;
    };
    const Case cases[] = {
        {"dimension 1 does nothing", 1, 3, false, nullptr},
        {"a count above the array length is refused", 3, 4, false, "Mesh.uv2 is out of bounds."},
        {"a negative count is refused", 3, -1, false, "Mesh.uv2 is out of bounds."},
        {"a count below the vertices is refused by the mesh", 3, 2, false, "Mesh.uv2 is out of bounds."},
        {"dimension 3 with every element sets the channel", 3, 3, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        setUVs(Self(), three, 1, c.dimension, c.count);
        EXPECT_EQ(HasChannel(kUV2), c.channelAfter);
        if (c.logged != nullptr)
        {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        else
            EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_EQ(m_Mesh->GetSharedMeshData().m_VertexData.GetChannel(kUV2).dimension, 3);
    EXPECT_EQ(ArrayValues<Vector2f>(Getter("get_uv2")(Self()))[2].x, 7.0f);

    // Elements narrower than the dimension would be read past their end.
    const kestrum::test::RaisedException raised = CatchScriptException([&] {
        setUVs(Self(), Vector2s({{0, 0}, {0, 0}, {0, 0}}), 0, 4, 3);
    });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_FALSE(HasChannel(kShaderChannelTexCoord0));

    setUVs(Self(), nullptr, 1, 3, 0);
    EXPECT_FALSE(HasChannel(kUV2));
}

TEST_F(MeshNativesTest, ANegativeSubMeshCountIsLoggedAndKept)
{
    const auto setCount = RegisteredNative<IntSetter>("KestrumEngine.Mesh::set_subMeshCount");
    setCount(Self(), 2);
    LogRecorder log;
    setCount(Self(), -1);
    EXPECT_EQ(log.Count("subMeshCount can't be set to negative value"), 1);
    EXPECT_EQ(m_Mesh->GetSubMeshCount(), 2u);
}

TEST_F(MeshNativesTest, ExtractListDataHandsOutTheListsOwnArray)
{
    const auto extract = RegisteredNative<ListDataGetter>("KestrumEngine.Mesh::ExtractListData");
    auto* list = System::Collections::Generic::List<int32_t>::New();
    list->Add(7);
    ScriptingArrayPtr items = extract(list);
    ASSERT_NE(items, nullptr);
    *static_cast<int32_t*>(ScriptingArrayElementAddressChecked(items, 0, sizeof(int32_t), "items")) = 9;
    EXPECT_EQ(extract(list), items);
    EXPECT_EQ(list->get_Item(0), 9);
    EXPECT_EQ(extract(nullptr), nullptr);
}

TEST_F(MeshNativesTest, ScriptCodeConstructsAnEmptyReadableMeshBoundToItsObject)
{
    ScriptingObjectPtr made = ScriptingObjectNew(GetCoreScriptingClasses()->object);
    RegisteredNative<ReceiverOnly>("KestrumEngine.Mesh::Internal_Create")(made);
    auto* mesh = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(made));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(GetScriptingWrapper(mesh), made);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_EQ(RegisteredNative<IntGetter>("KestrumEngine.Mesh::get_vertexCount")(made), 0);
    EXPECT_EQ(ScriptingArrayLength(Getter("get_vertices")(made)), 0u);
    DeleteObjectImmediately(mesh);
}

TEST_F(MeshNativesTest, ADestroyedMeshRaisesAnEmptyNullReference)
{
    ScriptingObjectPtr wrapper = Self();
    DeleteObjectImmediately(m_Mesh);
    m_Mesh = nullptr;
    const kestrum::test::RaisedException raised = CatchScriptException([&] { Getter("get_vertices")(wrapper); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}
}
