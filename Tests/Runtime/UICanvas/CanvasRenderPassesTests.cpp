/*
 * Runs the passes that hand world and camera canvases to cameras as intermediate renderers, and
 * the pass that draws overlay canvases straight to the graphics device. Most tests write a
 * canvas's batches by hand, run a pass and read the result from the camera's renderer list or from
 * the device's draw log. The base fixture installs a fixed screen, and the derived one adds a
 * recording device and a material with a two-pass shader. Renderers stay on a camera until its
 * list is cleared, so a test that fills the same camera again clears it in between.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraRenderCallbacks.h"
#include "Runtime/Rendering/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasCameraServices.h"
#include "Runtime/UICanvas/CanvasRenderPasses.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// The fixed size is what the expected numbers below rest on: the camera's pixel rectangle, the
// screen centre (400, 300), the overlay viewport, and the divisors 400 and 300 in the projection
// test.
class PassScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

// Canvases whose batches are written by hand (the passes only read them) and cameras to hand
// them to.
class CanvasRenderPassesTest : public SceneGraphTest
{
protected:
    // The screen manager is global, so the current one is remembered here and put back by
    // TearDown.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // The scene goes down while m_Screen is still installed. The previous manager must be back
        // before the fixture dies, because m_Screen is a member and the global pointer would
        // otherwise dangle.
        SceneGraphTest::TearDown();
        SetScreenManager(m_PreviousScreen);
    }

    UI::Canvas* NewCanvas(const char* name, GameObject* parent, int32_t mode)
    {
        return NewCanvasObject(name, parent, mode, m_Roots);
    }

    // The object is added to m_Roots, so a test that destroys the camera itself has to erase it
    // from that list first.
    Camera* NewCamera(const char* name)
    {
        GameObject* object = NewGameObject(name);
        m_Roots.push_back(object);
        return AddNewComponent<Camera>(*object);
    }

    // Once per canvas, one batch per entry: a material instance ID with that many sub-batches, or
    // 0 for a nested canvas's placeholder. The bounds are a unit box at the origin.
    static void SetBatches(UI::Canvas& canvas, const std::vector<std::pair<uint32_t, uint32_t>>& batches)
    {
        CanvasBatchData& data = canvas.GetBatchData();
        // A failed ASSERT returns from this helper alone: on a second call for the same canvas the
        // first batches stay as they are and the calling test runs on.
        ASSERT_TRUE(data.subBatches.empty());
        for (const auto& [material, subBatches] : batches)
        {
            // Index of the batch's first sub-batch in the shared list. {{11, 1}, {0, 0}, {12, 2}}
            // gives 0, 1 and 1: the placeholder covers no sub-batches, so it does not move the
            // next batch along.
            const uint32_t first = static_cast<uint32_t>(data.subBatches.size());
            for (uint32_t i = 0; i < subBatches; ++i)
            {
                CanvasSubBatch subBatch{};
                // A sheet of its own for each sub-batch lets a test tell by address which
                // sub-batch a draw belonged to.
                subBatch.sheet = KS_NEW(ShaderPropertySheet, MemoryLabel::Renderer)(MemoryLabel::Renderer);
                // The ranges differ within a batch: with first = 1 and two sub-batches, the index
                // counts are 6 and 12 and the base vertices 4 and 5.
                subBatch.range.indexCount = 6 * (i + 1);
                subBatch.range.baseVertex = 4 * first + i;
                data.subBatches.push_back(subBatch);
            }
            // A material of 0 sets the leading field to 1, which marks the entry as a placeholder
            // rather than something to draw.
            data.batches.push_back(CanvasBatch{static_cast<uint8_t>(material == 0), material, first, subBatches});
        }
        // Batches alone are not enough, since a world canvas with empty bounds hands nothing to a
        // camera.
        data.bounds = CanvasBounds{Vector3f(-1, -1, 0), Vector3f(1, 1, 0)};
        canvas.MarkBoundsDirtyUpwards();
    }

    // The materials of the renderers handed to the camera, in order.
    static std::vector<int32_t> HandedMaterials(Camera& camera)
    {
        // This is the order in which the passes added the renderers, before any sorting by the
        // camera. Placeholders leave no entry here, and a batch counts once however many
        // sub-batches it has.
        std::vector<int32_t> materials;
        const IntermediateRendererList& list = camera.GetIntermediateRenderers();
        for (size_t i = 0; i < list.GetCount(); ++i)
            materials.push_back(list.GetNodes()[i].renderer->GetMaterial(0));
        return materials;
    }

    // The running numbers of the renderers handed to the camera, in order.
    static std::vector<uint16_t> HandedRunningNumbers(Camera& camera)
    {
        std::vector<uint16_t> numbers;
        const IntermediateRendererList& list = camera.GetIntermediateRenderers();
        for (size_t i = 0; i < list.GetCount(); ++i)
            numbers.push_back(list.GetNodes()[i].renderer->GetSecondarySortOrder());
        return numbers;
    }

    PassScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
};

// Both halves are shifted up by 32768, so that signed layers and orders compare correctly as one
// unsigned number. Layer -1 with order 5 becomes 32767 in the high half and 32773 in the low half;
// the lowest pair gives 0 and the highest gives all ones.
TEST(CanvasSortingValue, LayerInTheHighHalfOrderInTheLow)
{
    struct Case
    {
        int32_t layer;
        int32_t order;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 32768u << 16 | 32768u},
        {-1, 5, 32767u << 16 | 32773u},
        {-32768, -32768, 0u},
        {32767, 32767, 0xFFFFFFFFu},
    };
    for (const Case& test : cases)
        EXPECT_EQ(UI::ComputeCanvasSortingValue(test.layer, test.order), test.expected)
            << test.layer << " / " << test.order;
}

TEST_F(CanvasRenderPassesTest, TheCanvasModuleJoinsTheFrameAndReadsCamerasThroughTheCameraModule)
{
    // The test body registers nothing: the frame's hooks must already point at the three passes
    // when it starts.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_EQ(hooks.canvasRenderCameras, &UI::AddWorldCanvases);
    EXPECT_EQ(hooks.canvasRenderOverlay, &UI::AddCameraCanvases);
    EXPECT_EQ(hooks.canvasRenderDisplay, &UI::DrawOverlayCanvases);

    Camera* camera = NewCamera("Camera");
    camera->SetOrthographic(true);
    CanvasCameraInfo info;
    // Fatal on failure, because the checks that follow read what this call wrote to info.
    ASSERT_TRUE(ResolveCanvasCamera(camera->GetInstanceID(), info));
    EXPECT_TRUE(info.orthographic);
    EXPECT_TRUE(info.enabledAndActive);
    EXPECT_EQ(info.pixelRect, Rectf(0, 0, 800, 600));
    EXPECT_EQ(info.transform, &TransformOf(*camera->GetGameObjectPtr()));
    Vector3f origin, direction;
    // (400, 300) is the middle of the 800 x 600 screen, so for a camera that has not been turned
    // the ray runs straight along +z.
    EXPECT_TRUE(CanvasCameraScreenPointToRay(camera->GetInstanceID(), Vector2f(400, 300), origin, direction));
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f);

    UI::Canvas* canvas = NewCanvas("Canvas", nullptr, UI::kScreenSpaceCamera);
    canvas->SetWorldCamera(camera->GetInstanceID());
    // The mode reads back as set because the camera exists. GetRenderMode reports the mode in
    // effect: once the camera is gone, the same canvas answers kScreenSpaceOverlay.
    EXPECT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceCamera);
    // Not a camera: does not resolve.
    EXPECT_FALSE(ResolveCanvasCamera(canvas->GetInstanceID(), info));
}

// The root's batches are 11, a placeholder and 12. The first nested canvas is put in at the
// placeholder, between the two, and the second comes after 12, which gives 11, 21, 12, 31.
TEST_F(CanvasRenderPassesTest, NestedCanvasesAreHandedOverAtTheirPlaceholders)
{
    Camera* camera = NewCamera("Camera");
    UI::Canvas* root = NewCanvas("Root", nullptr, UI::kScreenSpaceCamera);
    root->SetWorldCamera(camera->GetInstanceID());
    UI::Canvas* first = NewCanvas("First", root->GetGameObjectPtr(), UI::kScreenSpaceCamera);
    UI::Canvas* second = NewCanvas("Second", root->GetGameObjectPtr(), UI::kScreenSpaceCamera);
    ASSERT_EQ(root->GetNestedCanvases().size(), 2u);
    // The placeholder is expected to stand for the first canvas in this list, so the list's order
    // is settled before the handed order is judged by it.
    ASSERT_EQ(root->GetNestedCanvases()[0], first);
    // The second nested canvas has no placeholder: it follows the last batch.
    SetBatches(*root, {{11, 1}, {0, 0}, {12, 2}});
    SetBatches(*first, {{21, 1}});
    SetBatches(*second, {{31, 3}});

    UI::AddCameraCanvases();
    // Four renderers for seven sub-batches: a batch becomes one renderer, and its sub-batches stay
    // inside it, as with the three of material 31.
    EXPECT_EQ(HandedMaterials(*camera), (std::vector<int32_t>{11, 21, 12, 31}));
    // Their running numbers keep that order among equal sorting keys, where the cameras' sort
    // would otherwise order them by material.
    EXPECT_EQ(HandedRunningNumbers(*camera), (std::vector<uint16_t>{1, 2, 3, 4}));

    // Every renderer is the root canvas's: its matrix, its sorting value, the sub-batch ranges.
    Matrix4x4f rootMatrix = TransformOf(*root->GetGameObjectPtr()).GetLocalToWorldMatrix();
    std::vector<size_t> subBatchCounts;
    // A canvas lists the renderers of its own batches, not those of canvases nested in it. The
    // root therefore has two, for materials 11 and 12, with one and two sub-batches.
    for (auto& node : root->GetBatchRenderers())
    {
        CanvasBatchIntermediateRenderer* renderer = node.GetData();
        subBatchCounts.push_back(renderer->GetSubBatchCount());
        // The cast is needed because the renderer returns the value signed: layer 0 with order 0
        // is 0x80008000, which is negative as an int32_t.
        EXPECT_EQ(renderer->GetSortingValue(), static_cast<int32_t>(UI::ComputeCanvasSortingValue(0, 0)));
        EXPECT_EQ(renderer->GetWorldMatrix().m_Data[12], rootMatrix.m_Data[12]);
    }
    EXPECT_EQ(subBatchCounts, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(first->GetBatchRenderers().size(), 1u);
    EXPECT_EQ(second->GetBatchRenderers().size(), 1u);
    // The camera and the canvas refer to the same renderers, so clearing the camera's list must
    // empty the canvas's list too.
    camera->ClearIntermediateRenderers(0);
    EXPECT_TRUE(root->GetBatchRenderers().empty());
    // Each pass counts afresh.
    UI::AddCameraCanvases();
    EXPECT_EQ(HandedRunningNumbers(*camera), (std::vector<uint16_t>{1, 2, 3, 4}));
    camera->ClearIntermediateRenderers(0);
}

// The frame's passes pass over a disabled camera. It receives the world canvas when the camera
// render callbacks are invoked for it, and that call must not add a second copy to the enabled
// camera.
TEST_F(CanvasRenderPassesTest, WorldCanvasesReachDisabledCamerasOnlyWhenTheyRenderOnRequest)
{
    Camera* enabled = NewCamera("Enabled");
    Camera* disabled = NewCamera("Disabled");
    disabled->SetEnabled(false);
    UI::Canvas* world = NewCanvas("World", nullptr, UI::kWorldSpace);
    SetBatches(*world, {{41, 1}});
    // Material 51 must turn up in neither camera's list, since overlays are drawn without a
    // camera.
    UI::Canvas* overlay = NewCanvas("Overlay", nullptr, UI::kScreenSpaceOverlay);
    SetBatches(*overlay, {{51, 1}});

    UI::AddWorldCanvases();
    UI::AddCameraCanvases();
    EXPECT_EQ(HandedMaterials(*enabled), (std::vector<int32_t>{41}));
    EXPECT_TRUE(HandedMaterials(*disabled).empty());

    // What a render on request raises.
    GetCameraRenderCallbacks().Invoke(*disabled);
    EXPECT_EQ(HandedMaterials(*disabled), (std::vector<int32_t>{41}));
    EXPECT_EQ(HandedMaterials(*enabled), (std::vector<int32_t>{41})) << "other cameras are not touched";
}

TEST_F(CanvasRenderPassesTest, CameraCanvasesReachOnlyTheirOwnLiveCamera)
{
    Camera* own = NewCamera("Own");
    Camera* other = NewCamera("Other");
    UI::Canvas* canvas = NewCanvas("Canvas", nullptr, UI::kScreenSpaceCamera);
    canvas->SetWorldCamera(own->GetInstanceID());
    SetBatches(*canvas, {{61, 1}});
    // Order 5 on layer 0 gives the sorting value 0x80008005, so a renderer left at the default
    // order would fail the check below.
    canvas->SetSortingOrder(5);

    // Asking for the other camera by name must not bring in a canvas bound to this one's sibling,
    // even though the canvas has batches ready.
    UI::AddCanvasesForCamera(*other);
    EXPECT_TRUE(HandedMaterials(*other).empty());
    UI::AddCameraCanvases();
    ASSERT_EQ(HandedMaterials(*own), (std::vector<int32_t>{61}));
    EXPECT_EQ(static_cast<uint32_t>(canvas->GetBatchRenderers().front().GetData()->GetSortingValue()),
              UI::ComputeCanvasSortingValue(0, 5));
    // The renderer is released before its camera is destroyed, so the second half starts with
    // empty lists.
    own->ClearIntermediateRenderers(0);

    // Its camera gone, the canvas draws as an overlay and no camera is handed its batches.
    GameObject* ownObject = own->GetGameObjectPtr();
    // The object leaves m_Roots before it is destroyed, so that the list does not keep a dangling
    // pointer.
    std::erase(m_Roots, ownObject);
    DestroyHierarchy(ownObject);
    EXPECT_EQ(canvas->GetRenderMode(), UI::kScreenSpaceOverlay);
    // Both passes are run, to show that the canvas without a camera turns into neither a camera
    // canvas of the remaining camera nor a world canvas.
    UI::AddCameraCanvases();
    UI::AddWorldCanvases();
    EXPECT_TRUE(HandedMaterials(*other).empty());
}

// A camera sorts by the renderers' keys before their distance: a world canvas draws over a sprite
// of its layer exactly when its sorting order is higher, wherever the two stand.
TEST_F(CanvasRenderPassesTest, AWorldCanvasSortsAmongTheSceneByItsSortingOrder)
{
    Camera* camera = NewCamera("Camera");
    GameObject* sprite = NewGameObject("Sprite");
    m_Roots.push_back(sprite);
    MeshRenderer* scene = AddNewComponent<MeshRenderer>(*sprite);
    // The sprite is on layer 0 like the canvases, so the order alone decides between the keys.
    scene->SetSortingOrder(5);
    // Order 5 is the edge case: it equals the sprite's order, and a tie must not count as drawn
    // after the sprite. 10 is the one order here above it.
    const struct
    {
        int16_t order;
        bool drawnAfterTheSprite;
    } cases[] = {{-5, false}, {0, false}, {5, false}, {10, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order);
        // A new canvas per case, because SetBatches accepts only a canvas that has no sub-batches
        // yet.
        UI::Canvas* canvas = NewCanvas("World", nullptr, UI::kWorldSpace);
        SetBatches(*canvas, {{41, 1}});
        canvas->SetSortingOrder(c.order);
        UI::AddWorldCanvases();
        // Fatal on failure, because front() on an empty list is undefined.
        ASSERT_FALSE(canvas->GetBatchRenderers().empty());
        const uint32_t key = canvas->GetBatchRenderers().front().GetData()->GetSortingKey();
        EXPECT_EQ(key, UI::ComputeCanvasSortingValue(0, c.order));
        EXPECT_EQ(key > scene->GetSortingKey(), c.drawnAfterTheSprite);
        // The renderer and then the canvas are removed, so the next case hands over its own canvas
        // and not this one as well.
        camera->ClearIntermediateRenderers(0);
        GameObject* object = canvas->GetGameObjectPtr();
        std::erase(m_Roots, object);
        DestroyHierarchy(object);
    }
}

TEST_F(CanvasRenderPassesTest, EmptyBoundsHandNothingAndADestroyedCanvasLeavesItsRenderersDrawable)
{
    Camera* camera = NewCamera("Camera");
    UI::Canvas* empty = NewCanvas("Empty", nullptr, UI::kWorldSpace);
    SetBatches(*empty, {{71, 1}});
    // SetBatches has just given the canvas real bounds, and the batch stays in place after they
    // are emptied. That leaves the bounds as the one reason for nothing being handed over.
    empty->GetBatchData().bounds = CanvasBounds::Empty();
    empty->MarkBoundsDirtyUpwards();
    UI::AddWorldCanvases();
    EXPECT_TRUE(HandedMaterials(*camera).empty());

    UI::Canvas* world = NewCanvas("World", nullptr, UI::kWorldSpace);
    SetBatches(*world, {{81, 2}});
    UI::AddWorldCanvases();
    // The empty canvas is still in the scene during this pass and must still add nothing. The two
    // sub-batches of material 81 share one renderer, hence one entry.
    ASSERT_EQ(HandedMaterials(*camera), (std::vector<int32_t>{81}));
    GameObject* worldObject = world->GetGameObjectPtr();
    std::erase(m_Roots, worldObject);
    DestroyHierarchy(worldObject);
    // The camera still owns the renderer; clearing it after the canvas is gone must not touch it.
    camera->ClearIntermediateRenderers(0);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetCount(), 0u);
}

// Records what the overlay pass asks of the device; pass states and programs come from the shader
// test device.
class OverlayRecordingDevice : public ShaderTestDevice
{
public:
    // One entry of the draw log. The sheet and the projection are device state set by earlier
    // calls, so they are copied in at the moment of the draw; the tag is the first index byte of
    // the drawn range.
    struct Draw
    {
        uint32_t tag;
        GfxBuffer* indexBuffer;
        GfxBuffer* vertexBuffer;
        const GpuPropertySource* sheet;
        Matrix4x4f projection;
    };

    // The call is passed on first, so the base device keeps its own state up to date, and then
    // logged.
    void SetViewport(const RectInt& rect) override
    {
        ShaderTestDevice::SetViewport(rect);
        viewports.push_back(rect);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        ShaderTestDevice::SetProjectionMatrix(matrix);
        projection = matrix;
    }
    // Only the address is kept, for the next draws to record. Tests compare it with a sub-batch's
    // sheet and do not read through it.
    void ApplyShaderParameters(const GpuPropertySource& values) override { lastSheet = &values; }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration*,
                     const ShaderChannelAssignments&) override
    {
        // The overlay pass is expected to issue one call per sub-batch, with one vertex stream and
        // one range. The fatal checks return before streams[0] or ranges[0] would be read, and
        // such a call leaves no entry in the log.
        ASSERT_EQ(streamCount, 1);
        ASSERT_EQ(rangeCount, 1);
        EXPECT_EQ(streams[0].stride, sizeof(CanvasVertex));
        draws.push_back(Draw{ranges[0].firstIndexByte, indexBuffer, streams[0].buffer, lastSheet, projection});
    }

    // A buffer handle is the address of the byte vector that holds its contents, and Storage casts
    // it back. Storage may therefore be used only on handles from NewBuffer, not on the fixture's
    // two plain byte arrays.
    static GfxBuffer* Handle(std::vector<uint8_t>& storage) { return reinterpret_cast<GfxBuffer*>(&storage); }
    static std::vector<uint8_t>& Storage(GfxBuffer* buffer) { return *reinterpret_cast<std::vector<uint8_t>*>(buffer); }
    GfxBuffer* NewBuffer()
    {
        // The vectors are held through unique_ptr so that their addresses, which serve as handles,
        // stay put when the list grows.
        buffers.push_back(std::make_unique<std::vector<uint8_t>>());
        return Handle(*buffers.back());
    }

    std::vector<uint32_t> Tags() const
    {
        std::vector<uint32_t> tags;
        for (const Draw& draw : draws)
            tags.push_back(draw.tag);
        return tags;
    }

    // Buffers in plain memory, so that canvases build their geometry without a GPU.
    GfxBuffer* CreateVertexBuffer() override { return NewBuffer(); }
    GfxBuffer* CreateIndexBuffer() override { return NewBuffer(); }
    void UpdateBuffer(GfxBuffer* buffer, int32_t, int32_t, uint64_t size, const void*, uint32_t) override
    {
        // Only the size is taken over, the contents are not copied. Resizing must come before
        // BeginBufferWrite, whose pointer leads into this storage and can be invalidated by a
        // later resize.
        Storage(buffer).resize(size);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t) override
    {
        // Counts writes begun and not yet ended. The buffer-write test uses it to see which
        // canvases a pass has finished.
        ++openWrites;
        return Storage(buffer).data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, uint64_t) override { --openWrites; }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        // The handle is compared as an address and not followed, so one that is not in the list
        // removes nothing.
        std::erase_if(buffers, [&](const auto& owned) { return Handle(*owned) == buffer; });
    }

    std::vector<RectInt> viewports;
    std::vector<Draw> draws;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> buffers;
    int openWrites = 0;
    const GpuPropertySource* lastSheet = nullptr;
    Matrix4x4f projection;
};

// Two passes make the nesting of the draw loops visible: a batch with sub-batches 11 and 12 is
// logged as 11, 12, 11, 12 when passes are the outer loop, and would be 11, 11, 12, 12 the other
// way round.
const char kTwoPassShaderText[] =
    "Shader \"Test/TwoPasses\" { SubShader { "
    "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } "
    "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } } }";

// Canvases with materials of a real shader, drawn to the recording device. Every sub-batch's
// first index byte is its tag in the draw log.
class CanvasOverlayPassTest : public CanvasRenderPassesTest
{
protected:
    void SetUp() override
    {
        CanvasRenderPassesTest::SetUp();
        // Property names are started only if they are not running yet, and TearDown leaves them
        // running for later tests.
        if (!AreShaderPropertyNamesRunning())
            InitializeShaderPropertyNames();
        SetCurrentThreadAsMainThread();
        // Cleanup before Initialize gives the test a fresh registry, whatever tags were registered
        // before.
        ShaderTagRegistry::Cleanup();
        ShaderTagRegistry::Initialize();
        Vellumor::ResetCurrentShaderName();
        InitGlobalMaximumLOD();
        m_PreviousDevice = GetGfxDevice();
        // The recording device has to be current before the shader is loaded below, because the
        // shader's pass states and programs come from it.
        SetGfxDevice(&m_Device);
        ASSERT_NE(GetGlobalShaderStatePointer(), nullptr);
        m_Shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Shader->SetScript(CoreString(kTwoPassShaderText));
        // Without a supported shader the overlay tests that expect an empty log would prove
        // nothing, so setup stops here.
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        // The buffers are stand-ins the device never made.
        for (UI::Canvas* canvas : m_Drawn)
        {
            canvas->GetBatchData().vertexBuffer = nullptr;
            canvas->GetBatchData().indexBuffer = nullptr;
        }
        // The canvases go first, then the material, then the shader it was made from, and all of
        // them while m_Device is still current. The previous device comes back last.
        CanvasRenderPassesTest::TearDown();
        // Null when a test has already deleted the material, or when setup stopped before creating
        // it.
        if (m_Material != nullptr)
            DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(m_Shader);
        SetGfxDevice(m_PreviousDevice);
        Vellumor::ResetCurrentShaderName();
    }

    int32_t MaterialID() const { return m_Material->GetInstanceID(); }

    // Gives the canvas stand-in buffers and tags its sub-batches from firstTag on.
    void MakeDrawable(UI::Canvas& canvas, uint32_t firstTag)
    {
        // Call this after SetBatches, since it tags the sub-batches that exist now: three of them
        // with firstTag 10 get 10, 11 and 12.
        CanvasBatchData& data = canvas.GetBatchData();
        data.vertexBuffer = reinterpret_cast<GfxBuffer*>(&m_VertexBufferStandIn);
        data.indexBuffer = reinterpret_cast<GfxBuffer*>(&m_IndexBufferStandIn);
        for (CanvasSubBatch& subBatch : data.subBatches)
            subBatch.range.firstIndexByte = firstTag++;
        // TearDown goes through these raw pointers, so a canvas passed in here has to live until
        // then.
        m_Drawn.push_back(&canvas);
    }

    static float GUIZTestMode()
    {
        const ShaderPropertySheet& global = GetGlobalShaderState().properties;
        const int index =
            global.FindPropertyIndex(ShaderPropertySheet::kFloatKind, FastPropertyName::Named("kestrum_GUIZTestMode"));
        // -1 reports that the property is not set, so a missing value cannot be taken for one of
        // the modes the test expects.
        return index < 0 ? -1.0f : global.GetFloatAt(index);
    }

    OverlayRecordingDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    std::vector<UI::Canvas*> m_Drawn;
    alignas(16) unsigned char m_VertexBufferStandIn[16] = {};
    alignas(16) unsigned char m_IndexBufferStandIn[16] = {};
};

// On display 0 the log reads 10 twice for the root's first batch, 20 twice for the nested canvas
// at the placeholder, then 11, 12 once per shader pass for the root's last batch, and 50 twice for
// the canvas without a camera. Tags 30 and 40 must be missing: one belongs to display 1, the other
// to a world canvas.
TEST_F(CanvasOverlayPassTest, OverlaysDrawPerDisplayInListOrderWithNestedCanvasesAtTheirPlaceholders)
{
    const uint32_t material = static_cast<uint32_t>(MaterialID());
    UI::Canvas* root = NewCanvas("Root", nullptr, UI::kScreenSpaceOverlay);
    UI::Canvas* nested = NewCanvas("Nested", root->GetGameObjectPtr(), UI::kScreenSpaceOverlay);
    ASSERT_EQ(root->GetNestedCanvases().size(), 1u);
    SetBatches(*root, {{material, 1}, {0, 0}, {material, 2}});
    SetBatches(*nested, {{material, 1}});
    MakeDrawable(*root, 10);
    MakeDrawable(*nested, 20);

    UI::Canvas* second = NewCanvas("Second display", nullptr, UI::kScreenSpaceOverlay);
    second->SetTargetDisplay(1);
    SetBatches(*second, {{material, 1}});
    MakeDrawable(*second, 30);
    UI::Canvas* world = NewCanvas("World", nullptr, UI::kWorldSpace);
    SetBatches(*world, {{material, 1}});
    MakeDrawable(*world, 40);
    // A camera canvas whose camera is gone draws as an overlay.
    UI::Canvas* orphan = NewCanvas("No camera", nullptr, UI::kScreenSpaceCamera);
    SetBatches(*orphan, {{material, 1}});
    MakeDrawable(*orphan, 50);

    // There is no camera in this scene; the pass is run for the global depth test mode it sets.
    // The overlay pass then changes that mode and leaves its own value behind.
    UI::AddCameraCanvases();
    EXPECT_EQ(GUIZTestMode(), 4.0f);
    UI::DrawOverlayCanvases(0);
    EXPECT_EQ(GUIZTestMode(), 8.0f);
    // Each pass of the shader draws every sub-batch of the batch.
    EXPECT_EQ(m_Device.Tags(), (std::vector<uint32_t>{10, 10, 20, 20, 11, 12, 11, 12, 50, 50}));
    // The viewport is set once for the display, not once per canvas, although two root canvases
    // are drawn.
    ASSERT_EQ(m_Device.viewports.size(), 1u);
    EXPECT_EQ(m_Device.viewports[0], (RectInt{0, 0, 800, 600}));
    const Vector4f screen = m_Device.GetBuiltinParamValues().GetVectorParam([] {
        int index = -1;
        FindBuiltinVectorParam("_ScreenParams", &index);
        return index;
    }());
    EXPECT_EQ(screen, Vector4f(800, 600, 1.0f + 1.0f / 800, 1.0f + 1.0f / 600));
    for (const OverlayRecordingDevice::Draw& draw : m_Device.draws)
    {
        // MakeDrawable gives all canvases the same two buffer pointers, so the root's also hold
        // for the draws of the others.
        EXPECT_EQ(draw.indexBuffer, root->GetBatchData().indexBuffer);
        EXPECT_EQ(draw.vertexBuffer, root->GetBatchData().vertexBuffer);
    }
    // The sheet of the sub-batch applied before its draw.
    EXPECT_EQ(m_Device.draws[4].sheet, root->GetBatchData().subBatches[1].sheet);

    // The log keeps growing across passes, so it is emptied before the second display is drawn.
    m_Device.draws.clear();
    UI::DrawOverlayCanvases(1);
    EXPECT_EQ(m_Device.Tags(), (std::vector<uint32_t>{30, 30}));
}

TEST_F(CanvasOverlayPassTest, CanvasPixelsMapToTheScreenThroughTheRootCanvasMatrix)
{
    UI::Canvas* canvas = NewCanvas("Canvas", nullptr, UI::kScreenSpaceOverlay);
    SetBatches(*canvas, {{static_cast<uint32_t>(MaterialID()), 1}});
    MakeDrawable(*canvas, 1);
    Transform& transform = TransformOf(*canvas->GetGameObjectPtr());
    transform.SetLocalPosition(Vector3f(100.0f, 50.0f, 0.0f));
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    UI::DrawOverlayCanvases(0);
    ASSERT_FALSE(m_Device.draws.empty());

    // Whatever the canvas's placement, its local point maps to where its world point lies on the
    // 800 x 600 screen: (0, 0) bottom left, (800, 600) top right.
    const Vector3f local(10.0f, -20.0f, 0.0f);
    Vector3f world, clip;
    TransformPoints3x4(transform.GetLocalToWorldMatrix(), &local, sizeof(local), &world, sizeof(world), 1);
    // The logged matrix takes canvas points straight to clip space, with the canvas's own
    // placement included. The expected mapping is a scale and an offset, so the 3x4 part will do
    // and no division by w follows.
    TransformPoints3x4(m_Device.draws[0].projection, &local, sizeof(local), &clip, sizeof(clip), 1);
    // With the position and scale set above, (10, -20) lies at (100 + 20, 50 - 40) = (120, 10) in
    // the world. That gives 120 / 400 - 1 = -0.7 across and 10 / 300 - 1, about -0.967, up.
    EXPECT_NEAR(clip.x, world.x / 400.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(clip.y, world.y / 300.0f - 1.0f, 1e-5f);
}

// The two causes are tried one at a time: first a live material without buffers, then buffers with
// the material deleted.
TEST_F(CanvasOverlayPassTest, ABatchWithoutMaterialOrBuffersDrawsNothing)
{
    UI::Canvas* canvas = NewCanvas("Canvas", nullptr, UI::kScreenSpaceOverlay);
    SetBatches(*canvas, {{static_cast<uint32_t>(MaterialID()), 1}, {static_cast<uint32_t>(MaterialID()), 1}});
    // Built before the buffers existed.
    UI::DrawOverlayCanvases(0);
    EXPECT_TRUE(m_Device.draws.empty());

    MakeDrawable(*canvas, 1);
    DeleteObjectImmediately(m_Material);
    // Cleared so that TearDown does not delete the material a second time.
    m_Material = nullptr;
    UI::DrawOverlayCanvases(0);
    EXPECT_TRUE(m_Device.draws.empty());
}
// Here the canvases build their geometry from quads and get their buffers from the recording
// device, so neither SetBatches nor MakeDrawable is used.
TEST_F(CanvasOverlayPassTest, BufferWritesAreEndedBeforeBatchesDrawOrReachACamera)
{
    std::vector<std::unique_ptr<Produced<Mesh>>> meshes;
    Camera* camera = NewCamera("Camera");
    UI::Canvas* cameraCanvas = NewCanvas("Camera canvas", nullptr, UI::kScreenSpaceCamera);
    cameraCanvas->SetWorldCamera(camera->GetInstanceID());
    NewCanvasQuad("Quad", cameraCanvas->GetGameObjectPtr(), Vector4f(-10, -10, 10, 10), ColorRGBAf(1, 0, 0, 1),
                  m_Material, m_Roots, meshes);
    UI::Canvas* overlay = NewCanvas("Overlay", nullptr, UI::kScreenSpaceOverlay);
    NewCanvasQuad("Quad", overlay->GetGameObjectPtr(), Vector4f(-10, -10, 10, 10), ColorRGBAf(0, 1, 0, 1), m_Material,
                  m_Roots, meshes);
    // The frame's canvas steps up to the update, which leaves the geometry jobs writing.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasBatchUpdate();
    hooks.canvasLayoutUpdate();
    hooks.canvasWillRender();
    // Both canvases must really have open writes at this point, otherwise the later checks would
    // pass without a pass having ended anything.
    ASSERT_TRUE(cameraCanvas->GetBatchData().buffersMapped);
    ASSERT_TRUE(overlay->GetBatchData().buffersMapped);
    // A vertex buffer and an index buffer for each of the two canvases.
    EXPECT_EQ(m_Device.openWrites, 4);

    UI::AddCameraCanvases();
    EXPECT_EQ(HandedMaterials(*camera), (std::vector<int32_t>{MaterialID()}));
    EXPECT_FALSE(cameraCanvas->GetBatchData().buffersMapped);
    // The camera pass ends the two writes of the canvas it hands over; the overlay's two stay open
    // until the overlay pass needs them.
    EXPECT_EQ(m_Device.openWrites, 2);
    UI::DrawOverlayCanvases(0);
    EXPECT_FALSE(overlay->GetBatchData().buffersMapped);
    EXPECT_EQ(m_Device.openWrites, 0);
    // Both passes of the shader draw the overlay's one sub-batch: its six indices.
    ASSERT_EQ(m_Device.draws.size(), 2u);
    EXPECT_EQ(m_Device.draws[0].indexBuffer, overlay->GetBatchData().indexBuffer);
    camera->ClearIntermediateRenderers(0);
}
}
}
