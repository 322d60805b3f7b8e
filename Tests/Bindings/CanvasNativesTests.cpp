/*
 * Tests the canvas natives: that they are registered, that vertex streams split into channel lists
 * and join again, and that sorting orders are clamped. Script value types and a wrapper class are
 * declared here so that the natives work on real script lists and objects. Splitting takes one
 * list of vertices and fills six channel lists; creating goes the other way, picking channel
 * entries by index. Vertices are built from one number, so each expected value can be worked out
 * from it. The sorting tests use a live canvas with a hand-made wrapper.
 */
#include "NativeTestSupport.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "UIVertexTestClass.h"

#include <gtest/gtest.h>

// The value records the stream natives fill, as script code declares them.
namespace CanvasNativesTestClasses
{
CORVANE_ASSEMBLY(StreamRecordsAssembly, "CanvasStreamRecords.dll")
struct Vector2
{
    // Two floats with no padding, 8 bytes. The size and field list in the definition below must
    // follow any change made here.
    CORVANE_VALUE_TYPE(Vector2)
    float x, y;
};
struct Vector3
{
    CORVANE_VALUE_TYPE(Vector3)
    float x, y, z;
};
struct Vector4
{
    CORVANE_VALUE_TYPE(Vector4)
    float x, y, z, w;
};
struct Color32
{
    // One byte per channel in the order r, g, b, a, so a whole colour fills 4 bytes.
    CORVANE_VALUE_TYPE(Color32)
    uint8_t r, g, b, a;
};
// Script object that represents a canvas. It adds no fields, since the link to the native object
// lives in its base class.
class CanvasWrapper : public EngineApiFixture::Object
{
    CORVANE_CLASS(CanvasWrapper, EngineApiFixture::Object)
};
}

using corvane::kFieldPublic;
// Shortens the field lists below and is undefined right after them, so it does not leak into the
// tests.
#define KS_FIELDS(...) CORVANE_FIELD(__VA_ARGS__, kFieldPublic)
// The number is the record's size in bytes: two floats of 4 make 8, three make 12, four make 16,
// and four single bytes make 4.
CORVANE_DEFINE_VALUE_TYPE(CanvasNativesTestClasses::Vector2, 8, CanvasNativesTestClasses::StreamRecordsAssembly,
                          "KestrumEngine", "Vector2", corvane::kClassPublic, KS_FIELDS(x), KS_FIELDS(y))
CORVANE_DEFINE_VALUE_TYPE(CanvasNativesTestClasses::Vector3, 12, CanvasNativesTestClasses::StreamRecordsAssembly,
                          "KestrumEngine", "Vector3", corvane::kClassPublic, KS_FIELDS(x), KS_FIELDS(y), KS_FIELDS(z))
CORVANE_DEFINE_VALUE_TYPE(CanvasNativesTestClasses::Vector4, 16, CanvasNativesTestClasses::StreamRecordsAssembly,
                          "KestrumEngine", "Vector4", corvane::kClassPublic, KS_FIELDS(x), KS_FIELDS(y), KS_FIELDS(z),
                          KS_FIELDS(w))
CORVANE_DEFINE_VALUE_TYPE(CanvasNativesTestClasses::Color32, 4, CanvasNativesTestClasses::StreamRecordsAssembly,
                          "KestrumEngine", "Color32", corvane::kClassPublic, KS_FIELDS(r), KS_FIELDS(g), KS_FIELDS(b),
                          KS_FIELDS(a))
CORVANE_DEFINE_CLASS(CanvasNativesTestClasses::CanvasWrapper, CanvasNativesTestClasses::StreamRecordsAssembly,
                     "KestrumEngine", "CanvasWrapper", corvane::kClassPublic)
#undef KS_FIELDS

namespace kestrum::test
{
namespace
{
namespace streamrecords = CanvasNativesTestClasses;
template<class T>
using StreamList = System::Collections::Generic::List<T>;

// The source vertices come first, then the lists to fill: positions, colours, uv0, uv1, normals,
// tangents. All have the same type, so the compiler does not notice a swapped pair.
typedef void (*SplitFunction)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr,
                              ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr);
typedef void (*SplitIndicesFunction)(ScriptingObjectPtr, ScriptingObjectPtr);
// The result list comes first, then the six channel lists in the order used for splitting, then
// the indices.
typedef void (*CreateFunction)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr,
                               ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr);

// Reads a list's change counter, which List does not offer publicly, by laying a matching struct
// over the object's data.
int32_t VersionOf(corvane::Object* list)
{
    // Must match the start of the list's own fields: item pointer, size, version. The parameter
    // accepts any object and nothing checks its type, so callers must pass only generic lists.
    struct Fields
    {
        void* items;
        int32_t size;
        int32_t version;
    };
    return static_cast<Fields*>(corvane::ObjectData(list))->version;
}

// Builds a vertex whose channels each hold a different offset from x, so data that ends up in the
// wrong channel shows. For x = 5: position.x 5, normal.y 6, uv0.x 7, uv1.y 8, tangent.w 9.
TextNativesTestClasses::UIVertex VertexAt(float x)
{
    TextNativesTestClasses::UIVertex vertex{};
    vertex.position.x = x;
    vertex.normal.y = x + 1;
    // x must not be negative, because converting a negative float to an unsigned integer is
    // undefined. Up to 187 only the lowest byte changes (0x44 + 187 = 0xFF); beyond that the sum
    // carries into the next byte.
    TextNativesTestClasses::SetPackedColor(vertex, 0x11223344u + uint32_t(x));
    vertex.uv0.x = x + 2;
    vertex.uv1.y = x + 3;
    vertex.tangent.w = x + 4;
    return vertex;
}

// The six channel lists of the stream calls.
struct Streams
{
    // Each Streams object makes six new, empty lists, so tests share neither contents nor version
    // counts.
    StreamList<streamrecords::Vector3>* positions = StreamList<streamrecords::Vector3>::New();
    StreamList<streamrecords::Color32>* colors = StreamList<streamrecords::Color32>::New();
    StreamList<streamrecords::Vector2>* uv0s = StreamList<streamrecords::Vector2>::New();
    StreamList<streamrecords::Vector2>* uv1s = StreamList<streamrecords::Vector2>::New();
    StreamList<streamrecords::Vector3>* normals = StreamList<streamrecords::Vector3>::New();
    StreamList<streamrecords::Vector4>* tangents = StreamList<streamrecords::Vector4>::New();
};

class CanvasNativesTest : public NativesTest
{
};

TEST_F(CanvasNativesTest, EveryCanvasCallIsRegistered)
{
    // These are lookup keys, so each must match the registered name letter for letter. They stop
    // before the parameter list.
    const char* const names[] = {
        "KestrumEngine.Canvas::get_renderMode",
        "KestrumEngine.Canvas::get_isRootCanvas",
        "KestrumEngine.Canvas::get_worldCamera",
        "KestrumEngine.Canvas::set_worldCamera",
        "KestrumEngine.Canvas::get_scaleFactor",
        "KestrumEngine.Canvas::set_scaleFactor",
        "KestrumEngine.Canvas::get_referencePixelsPerUnit",
        "KestrumEngine.Canvas::set_referencePixelsPerUnit",
        "KestrumEngine.Canvas::get_pixelPerfect",
        "KestrumEngine.Canvas::get_renderOrder",
        "KestrumEngine.Canvas::get_overrideSorting",
        "KestrumEngine.Canvas::set_overrideSorting",
        "KestrumEngine.Canvas::get_sortingOrder",
        "KestrumEngine.Canvas::set_sortingOrder",
        "KestrumEngine.Canvas::get_sortingLayerID",
        "KestrumEngine.Canvas::set_sortingLayerID",
        "KestrumEngine.Canvas::get_sortingLayerName",
        "KestrumEngine.Canvas::set_sortingLayerName",
        "KestrumEngine.Canvas::get_rootCanvas",
        "KestrumEngine.Canvas::GetDefaultCanvasMaterial",
        "KestrumEngine.CanvasGroup::get_alpha",
        "KestrumEngine.CanvasGroup::set_alpha",
        "KestrumEngine.CanvasGroup::get_interactable",
        "KestrumEngine.CanvasGroup::set_interactable",
        "KestrumEngine.CanvasGroup::get_blocksRaycasts",
        "KestrumEngine.CanvasGroup::set_blocksRaycasts",
        "KestrumEngine.CanvasGroup::get_ignoreParentGroups",
        "KestrumEngine.CanvasRenderer::INTERNAL_CALL_SetColor",
        "KestrumEngine.CanvasRenderer::INTERNAL_CALL_GetColor",
        "KestrumEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping",
        "KestrumEngine.CanvasRenderer::DisableRectClipping",
        "KestrumEngine.CanvasRenderer::set_hasPopInstruction",
        "KestrumEngine.CanvasRenderer::get_materialCount",
        "KestrumEngine.CanvasRenderer::set_materialCount",
        "KestrumEngine.CanvasRenderer::SetMaterial",
        "KestrumEngine.CanvasRenderer::set_popMaterialCount",
        "KestrumEngine.CanvasRenderer::SetPopMaterial",
        "KestrumEngine.CanvasRenderer::SetTexture",
        "KestrumEngine.CanvasRenderer::SetMesh",
        "KestrumEngine.CanvasRenderer::Clear",
        "KestrumEngine.CanvasRenderer::get_cull",
        "KestrumEngine.CanvasRenderer::set_cull",
        "KestrumEngine.CanvasRenderer::get_absoluteDepth",
        "KestrumEngine.CanvasRenderer::get_hasMoved",
        "KestrumEngine.CanvasRenderer::SplitUIVertexStreamsInternal",
        "KestrumEngine.CanvasRenderer::SplitIndiciesStreamsInternal",
        "KestrumEngine.CanvasRenderer::CreateUIVertexStreamInternal",
        "KestrumEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
        "KestrumEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
        "KestrumEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect",
    };
    // EXPECT instead of ASSERT, so one run reports all the missing names.
    for (const char* name : names)
        EXPECT_NE(corvane::LookupInternalCall(name), nullptr) << name;
}

TEST_F(CanvasNativesTest, SplittingFillsEveryChannelAndBumpsVersionsEvenWhenEmpty)
{
    auto split = Native<SplitFunction>("KestrumEngine.CanvasRenderer::SplitUIVertexStreamsInternal");
    Streams streams;
    StreamList<TextNativesTestClasses::UIVertex>* vertices = StreamList<TextNativesTestClasses::UIVertex>::New();
    // The first split has no vertices. It must raise nothing, which RaisedBy reports as "none".
    EXPECT_EQ(RaisedBy([&] {
                  split(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s, streams.normals,
                        streams.tangents);
              }),
              "none");
    EXPECT_EQ(streams.positions->get_Count(), 0);
    // The counter moves even though nothing was written, so script code that is enumerating the
    // list can notice the call.
    EXPECT_EQ(VersionOf(streams.tangents), 1);

    vertices->Add(VertexAt(0));
    vertices->Add(VertexAt(5));
    split(vertices, streams.positions, streams.colors, streams.uv0s, streams.uv1s, streams.normals, streams.tangents);
    // Both vertices arrive in each channel, at the same positions as in the source list.
    ASSERT_EQ(streams.colors->get_Count(), 2);
    EXPECT_EQ(streams.positions->get_Item(1).x, 5.0f);
    EXPECT_EQ(streams.normals->get_Item(1).y, 6.0f);
    // The packed colour is 0x11223344 + 5 = 0x11223349, and its top byte, 0x11, comes out as
    // alpha.
    EXPECT_EQ(streams.colors->get_Item(1).a, 0x11);
    EXPECT_EQ(streams.uv0s->get_Item(1).x, 7.0f);
    EXPECT_EQ(streams.uv1s->get_Item(1).y, 8.0f);
    EXPECT_EQ(streams.tangents->get_Item(1).w, 9.0f);
    // Two splits give version 2: the counter rises once per call, not once per element written.
    EXPECT_EQ(VersionOf(streams.uv1s), 2);

    StreamList<int32_t>* indices = StreamList<int32_t>::New();
    // Adds four vertices to the two already there, which makes the six counted below.
    for (int i = 0; i < 4; ++i)
        vertices->Add(VertexAt(float(i)));
    Native<SplitIndicesFunction>("KestrumEngine.CanvasRenderer::SplitIndiciesStreamsInternal")(vertices, indices);
    ASSERT_EQ(indices->get_Count(), 6);
    // Splitting writes one index per vertex in rising order, so the last of six is 5.
    EXPECT_EQ(indices->get_Item(5), 5);
}

TEST_F(CanvasNativesTest, CreatingAStreamRepeatsIndexedVerticesAndRefusesBadIndicesAndLists)
{
    auto split = Native<SplitFunction>("KestrumEngine.CanvasRenderer::SplitUIVertexStreamsInternal");
    auto create = Native<CreateFunction>("KestrumEngine.CanvasRenderer::CreateUIVertexStreamInternal");
    Streams streams;
    StreamList<TextNativesTestClasses::UIVertex>* source = StreamList<TextNativesTestClasses::UIVertex>::New();
    // The x values are 0, 10, 20 and 30, far enough apart that the offsets of 1 to 4 in VertexAt
    // cannot make two vertices look alike.
    for (int i = 0; i < 4; ++i)
        source->Add(VertexAt(float(i * 10)));
    split(source, streams.positions, streams.colors, streams.uv0s, streams.uv1s, streams.normals, streams.tangents);

    StreamList<TextNativesTestClasses::UIVertex>* result = StreamList<TextNativesTestClasses::UIVertex>::New();
    StreamList<int32_t>* indices = StreamList<int32_t>::New();
    // Two triangles that share the corners 2 and 0: four stored vertices, six indices.
    for (int32_t index : {0, 1, 2, 2, 3, 0})
        indices->Add(index);
    create(result, streams.positions, streams.colors, streams.uv0s, streams.uv1s, streams.normals, streams.tangents,
           indices);
    // The result has one vertex per index, not one per stored vertex.
    ASSERT_EQ(result->get_Count(), 6);
    // Entry 3 uses index 2, the vertex built from 20.
    EXPECT_EQ(result->get_Item(3).position.x, 20.0f);
    // Entry 5 uses index 0 again, so tangent.w is 0 + 4.
    EXPECT_EQ(result->get_Item(5).tangent.w, 4.0f);
    // Entry 4 uses index 3, the vertex built from 30. The packed colour has to survive being split
    // into bytes and joined again.
    EXPECT_EQ(TextNativesTestClasses::PackedColor(result->get_Item(4)),
              TextNativesTestClasses::PackedColor(VertexAt(30)));

    struct Case
    {
        const char* name;
        int32_t index;
    };
    // The channel lists hold four entries, so 0 to 3 are valid. 4 is the first index past the end
    // and -1 the first below the start.
    for (const Case& c : {Case{"at the length", 4}, Case{"negative", -1}})
    {
        SCOPED_TRACE(c.name);
        // Overwrites the same slot each time, so the list never holds more than one bad index.
        indices->set_Item(1, c.index);
        // rfind with position 0 finds the text only at the very start, so this checks the
        // exception's type and leaves its message open.
        EXPECT_EQ(RaisedBy([&] {
                      create(result, streams.positions, streams.colors, streams.uv0s, streams.uv1s, streams.normals,
                             streams.tangents, indices);
                  }).rfind("IndexOutOfRangeException", 0),
                  0u);
        // The 6 entries come from the successful call above; a refused call must not change the
        // list's length.
        EXPECT_EQ(result->get_Count(), 6);
    }
    // A list of the wrong record type is refused before anything is written.
    const int32_t versionBefore = VersionOf(streams.positions);
    EXPECT_EQ(RaisedBy([&] {
                  // The uv0 list stands where positions belong: its records have two floats, not
                  // three.
                  split(source, streams.uv0s, streams.colors, streams.uv0s, streams.uv1s, streams.normals,
                        streams.tangents);
              }).rfind("ArgumentException", 0),
              0u);
    EXPECT_EQ(VersionOf(streams.positions), versionBefore);
}

// Gives each test a live overlay canvas and a script wrapper that points to it.
class CanvasSortingOrderNativeTest : public NativesTest
{
protected:
    void SetUp() override
    {
        NativesTest::SetUp();
        // The scene graph must be running before the game object is made.
        EnsureSceneGraphStarted();
        m_Object = NewGameObject("Canvas");
        // Switched off while it is put together, so the canvas does not become active before its
        // render mode is set.
        m_Object->SetActive(false);
        // The rect transform goes on before the canvas.
        AddComponent(*m_Object, UI::RectTransform::kClassID, nullptr, nullptr);
        m_Canvas = AddNewComponent<UI::Canvas>(*m_Object);
        m_Canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        // Activated last, when both components and the render mode are in place.
        m_Object->SetActive(true);
        auto* wrapper = static_cast<EngineApiFixture::Object*>(
            corvane::NewObject(corvane::ClassOf<CanvasNativesTestClasses::CanvasWrapper>()));
        // The wrapper is linked by hand, through both the instance ID and the direct pointer, so
        // that natives can get from it to the canvas.
        wrapper->m_InstanceID = m_Canvas->GetInstanceID();
        // Does not own the canvas. The pointer is stale once tear-down destroys the object, so the
        // wrapper must not be used after that.
        wrapper->m_CachedPtr = m_Canvas;
        m_Wrapper = wrapper;
    }
    void TearDown() override
    {
        // The canvas goes first, while the base fixture's services are still up.
        DestroyHierarchy(m_Object);
        NativesTest::TearDown();
    }

    Kestrum::GameObject* m_Object = nullptr;
    UI::Canvas* m_Canvas = nullptr;
    ScriptingObjectPtr m_Wrapper = nullptr;
};

TEST_F(CanvasSortingOrderNativeTest, OrdersOutsideSixteenBitsAreClampedWithAWarning)
{
    auto set = Native<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Canvas::set_sortingOrder");
    auto get = Native<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Canvas::get_sortingOrder");
    struct Case
    {
        int32_t value, stored, warnings;
    };
    // A signed 16-bit value runs from -32768 to 32767. 40000 is cut to 32767 with one warning,
    // while -32768 lies exactly on the limit and is stored without one.
    const Case cases[] = {{40000, 32767, 1}, {-40000, -32768, 1}, {-32768, -32768, 0}, {12, 12, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // A new recorder for each case, so warnings from earlier cases are not counted again.
        LogRecorder log;
        set(m_Wrapper, c.value);
        // Reads the order back through the getter, so the check covers what the canvas kept and
        // not just what the setter accepted.
        EXPECT_EQ(get(m_Wrapper), c.stored);
        EXPECT_EQ(log.Count("sorting order"), c.warnings);
    }
    // A null wrapper raises a script exception; only the start of the text, the exception type, is
    // compared.
    EXPECT_EQ(RaisedBy([&] { set(nullptr, 1); }).rfind("NullReferenceException", 0), 0u);
}
}
}
