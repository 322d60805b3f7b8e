/*
 * Checks which cameras render, in what order, with which script messages and with which clears, on
 * a null device that draws nothing. NewCamera builds a game object with a recorder and a camera;
 * RenderFrame empties the shared event log and then runs the off-screen cameras and those of
 * display 0. Tests compare that log, the clears kept by m_Device or the culling record with what
 * they expect. SetUp swaps the global screen and device for the fixture's own and TearDown puts
 * the former ones back, so a test must also undo any further global it changes.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Billboards/BillboardRendering.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/IntermediateRenderer.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Renderable.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderChangeCallbacks.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Deliberately not square, so that a mix-up of width and height shows: a viewport of (0.5, 0.5,
// 0.5, 0.5) gives {32, 16, 32, 16}.
class RenderScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 32; }
};

// Keeps the clears, scissor rectangles and viewports the camera asks for.
class ClearRecordingDevice : public NullGfxDevice
{
public:
    struct ClearCall
    {
        uint32_t bits;
        ColorRGBAf color;
        RectInt scissor;
    };
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float, uint32_t) override
    {
        // The scissor rectangle is copied at the moment of the clear, because the camera has
        // switched scissoring off again by the time a test looks.
        clears.push_back(ClearCall{clearFlags, color, GetScissorRect()});
    }
    std::vector<ClearCall> clears;
};

// Culling tests need just the bounds and layer of a renderer, so drawing it does nothing.
class SilentRenderer : public IntermediateRenderer
{
public:
    void Render(int) override {}
};

// The events of one kind in the order they happened ("OnPreRender Far", ...).
std::vector<std::string> EventsOf(const std::string& kind)
{
    // The added space ends the match at the whole message name, so a longer name with the same
    // beginning is not picked up.
    return SceneGraphEventsStartingWith(kind + " ");
}

class CameraRenderTest : public SceneGraphTest
{
protected:
    CameraRenderTest() : m_Queue(2) {}
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        CreateGlobalShaderState();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The base class cleans up while the test's device and screen are still installed. Both
        // are members of this fixture, so the globals must be switched back before it is
        // destroyed.
        SceneGraphTest::TearDown();
        SetGfxDevice(m_PreviousDevice);
        SetScreenManager(m_PreviousScreen);
        // Tests install these display queries as globals; without the reset they would still
        // answer in the next test.
        SetDisplayActiveQuery(nullptr);
        SetDisplayCoveredQuery(nullptr);
    }

    // A camera with a recording component beside it, looking down +z from the origin.
    Camera& NewCamera(const char* name, float depth = 0.0f, bool active = true)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name, active);
        // Registered as a root for cleanup. A test that destroys the object itself has to take it
        // out of m_Roots.
        m_Roots.push_back(gameObject);
        AddNewComponent<RecordingComponent>(*gameObject);
        Camera& camera = *AddNewComponent<Camera>(*gameObject);
        camera.SetDepth(depth);
        return camera;
    }
    RecordingComponent& RecorderOf(Camera& camera)
    {
        return *camera.GetGameObjectPtr()->QueryComponent<RecordingComponent>();
    }
    void RenderFrame()
    {
        // The log covers one frame at a time, so messages sent while the scene was built do not
        // count. Cameras of other displays need their own RenderCameras call.
        SceneGraphEvents().clear();
        GetCameraManager()->RenderOffscreenCameras();
        GetCameraManager()->RenderCameras(0);
    }

    ScopedJobQueue m_Queue;
    RenderScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    ClearRecordingDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
};

TEST_F(CameraRenderTest, CamerasRenderByDepthThenInTheOrderTheyWereAdded)
{
    NewCamera("First", 1.0f);
    // Added second but with the lowest depth, so it must come first; the two cameras at depth 1
    // then keep the order in which they were added.
    NewCamera("Behind", -1.0f);
    NewCamera("Second", 1.0f);
    RenderFrame();
    EXPECT_EQ(EventsOf("OnPreRender"),
              (std::vector<std::string>{"OnPreRender Behind", "OnPreRender First", "OnPreRender Second"}));
    EXPECT_EQ(EventsOf("OnPreCull"),
              (std::vector<std::string>{"OnPreCull Behind", "OnPreCull First", "OnPreCull Second"}));
}

TEST_F(CameraRenderTest, EachCameraSettlesTheScheduledShaderChangesBeforeItsPreRender)
{
    // Kept as one named function pointer because Register and Unregister must be given the same
    // value.
    static constexpr void (*kSettled)() = [] { SceneGraphEvents().push_back("Shaders settled"); };
    GetShaderChangeCallbacks().Register(kSettled);
    NewCamera("First", 0.0f);
    NewCamera("Second", 1.0f);
    // Scheduled once, before the frame: the first camera uses it up, so the second has nothing
    // left to settle.
    Shader::ScheduleRefresh(nullptr);
    RenderFrame();
    GetShaderChangeCallbacks().Unregister(kSettled);
    // Between its cull and its pre-render; only the first camera found anything scheduled.
    EXPECT_EQ(SceneGraphEventsStartingWith(""),
              (std::vector<std::string>{"OnPreCull First", "Shaders settled", "OnPreRender First", "OnPostRender First",
                                        "OnPreCull Second", "OnPreRender Second", "OnPostRender Second"}));
}

// The first camera changes the list from inside its own OnPreRender, while the manager is in the
// middle of the pass. The frame being drawn and the one after it are checked separately. In the
// depth case A moves from 0 to 5: it has already begun, so B at depth 1 still follows, and in the
// next frame B comes before A.
TEST_F(CameraRenderTest, ListChangesDuringAPassTakeEffectAfterIt)
{
    struct Case
    {
        const char* name;
        // What the first camera's "OnPreRender" does to the others.
        void (*change)(Camera& first, Camera& second);
        std::vector<std::string> thisPass;
        std::vector<std::string> nextPass;
    };
    const Case cases[] = {
        {"a depth change re-sorts after the pass",
         [](Camera& first, Camera&) { first.SetDepth(5.0f); },
         {"OnPreRender A", "OnPreRender B"},
         {"OnPreRender B", "OnPreRender A"}},
        {"a camera disabled before it is reached is not rendered",
         [](Camera&, Camera& second) { second.SetEnabled(false); },
         {"OnPreRender A"},
         {"OnPreRender A"}},
        {"a camera destroyed before it is reached is skipped",
         [](Camera&, Camera& second) { DestroyObjectHighLevel(&second); },
         {"OnPreRender A"},
         {"OnPreRender A"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Camera& first = NewCamera("A", 0.0f);
        Camera& second = NewCamera("B", 1.0f);
        Camera* secondPointer = &second;
        // Lets the change happen once. The second frame sends OnPreRender again, and by then the
        // second camera may already be destroyed.
        bool changed = false;
        RecorderOf(first).onMessage = [&](RecordingComponent&, const char* message) {
            if (changed || std::string(message) != "OnPreRender")
                return;
            changed = true;
            test.change(first, *secondPointer);
        };
        RenderFrame();
        EXPECT_EQ(EventsOf("OnPreRender"), test.thisPass);
        RenderFrame();
        EXPECT_EQ(EventsOf("OnPreRender"), test.nextPass);
        // Clears the cameras of this case, so that the next one starts with just its own A and B.
        for (Kestrum::GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Roots.clear();
    }
}

// Depth alone would give Display1 (-10), Screen (-5), Offscreen (10). The expected order differs,
// which shows that depth sorts within a group of cameras and not across the groups.
TEST_F(CameraRenderTest, OffscreenCamerasRenderBeforeEveryDisplayCamera)
{
    NewCamera("Screen", -5.0f);
    Camera& offscreen = NewCamera("Offscreen", 10.0f);
    Camera& secondDisplay = NewCamera("Display1", -10.0f);
    secondDisplay.SetTargetDisplay(1);
    // Without a query display 1 counts as inactive and its camera would be skipped.
    SetDisplayActiveQuery([](int32_t) { return true; });
    Produced<Texture2D> owner;
    RenderSurfaceBase surface{};
    surface.width = 16;
    surface.height = 16;
    surface.colorSurface = 1;
    RenderSurfaceBase* colors[] = {&surface};
    Texture* owners[] = {owner.object};
    offscreen.SetTargetBuffers(nullptr, 1, colors, nullptr, owners);
    ASSERT_EQ(GetCameraManager()->GetOffscreenCameras().size(), 1u);

    RenderFrame();
    // RenderFrame covers the off-screen cameras and display 0, so display 1 is rendered by a call
    // of its own.
    GetCameraManager()->RenderCameras(1);
    EXPECT_EQ(EventsOf("OnPreRender"),
              (std::vector<std::string>{"OnPreRender Offscreen", "OnPreRender Screen", "OnPreRender Display1"}));
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), &secondDisplay) << "the last camera rendered stays current";
    Texture* none[] = {nullptr};
    // The camera outlives this test body while the texture and the surface are locals, so the
    // owner entry is replaced by null before they go out of scope.
    offscreen.SetTargetBuffers(nullptr, 1, colors, nullptr, none);
}

TEST_F(CameraRenderTest, CamerasOfAnInactiveDisplayAreSkipped)
{
    NewCamera("Main");
    Camera& other = NewCamera("Other");
    other.SetTargetDisplay(1);
    RenderFrame();
    GetCameraManager()->RenderCameras(1);
    EXPECT_EQ(EventsOf("OnPreRender"), (std::vector<std::string>{"OnPreRender Main"}));

    // Now display 1 is reported active, and the same call that rendered nothing above reaches its
    // camera.
    SetDisplayActiveQuery([](int32_t index) { return index == 1; });
    SceneGraphEvents().clear();
    GetCameraManager()->RenderCameras(1);
    EXPECT_EQ(EventsOf("OnPreRender"), (std::vector<std::string>{"OnPreRender Other"}));
}

// The manager must cope with a script that takes the camera away in the middle of its render.
// Losing it in OnPreCull ends the render before OnPreRender, whether it was disabled or destroyed.
// After OnPreRender the two differ: a destroyed camera gets no OnPostRender, while a disabled one
// finishes the frame.
TEST_F(CameraRenderTest, ScriptMessagesThatDisableOrDestroyTheCameraStopItsRender)
{
    struct Case
    {
        const char* name;
        const char* message;
        bool destroy;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"disabled in OnPreCull", "OnPreCull", false, {"OnPreCull Cam"}},
        {"destroyed in OnPreCull", "OnPreCull", true, {"OnPreCull Cam"}},
        {"destroyed in OnPreRender", "OnPreRender", true, {"OnPreCull Cam", "OnPreRender Cam"}},
        {"disabled in OnPreRender renders this frame",
         "OnPreRender",
         false,
         {"OnPreCull Cam", "OnPreRender Cam", "OnPostRender Cam"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Camera& camera = NewCamera("Cam");
        Camera* pointer = &camera;
        RecorderOf(camera).onMessage = [&](RecordingComponent&, const char* message) {
            if (std::string(message) != test.message || pointer == nullptr)
                return;
            // The shared pointer is emptied before the camera is touched, so a message that
            // arrives during or after the change cannot trigger it again.
            Camera* target = pointer;
            pointer = nullptr;
            if (test.destroy)
                DestroyObjectHighLevel(target);
            else
                target->SetEnabled(false);
        };
        RenderFrame();
        // Keeps the three render messages, which share the prefix "OnP", and drops others that
        // disabling or destroying objects may log.
        std::vector<std::string> renderEvents;
        for (const std::string& event : SceneGraphEvents())
            if (event.rfind("OnP", 0) == 0)
                renderEvents.push_back(event);
        EXPECT_EQ(renderEvents, test.events);
        if (test.destroy)
        {
            // The manager must not hold on to a destroyed camera as its current one.
            EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), nullptr);
        }
        for (Kestrum::GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Roots.clear();
    }
}

// Covers two guards: rendering a camera from its own OnPreRender, and culling it again from a
// callback that runs during its cull. Each attempt logs one error, and the outer operation still
// completes.
TEST_F(CameraRenderTest, RecursiveCullAndRenderAreRefused)
{
    Camera& camera = NewCamera("Cam");
    CullingOutput inner;
    RecorderOf(camera).onMessage = [&](RecordingComponent&, const char* message) {
        if (std::string(message) == "OnPreRender")
            camera.Render(inner, Camera::kRenderFlagSetRenderTarget);
    };
    LogRecorder log;
    // The inner record is culled beforehand. An unculled record renders nothing anyway, so without
    // this step the refusal could not be told apart from that case.
    camera.Cull(inner);
    ASSERT_TRUE(inner.culled);
    RenderFrame();
    EXPECT_EQ(log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                        "(Camera.CopyFrom) if you wish to do this."),
              1);
    EXPECT_EQ(EventsOf("OnPostRender"), (std::vector<std::string>{"OnPostRender Cam"}))
        << "the inner render did nothing";

    RecorderOf(camera).onMessage = [&](RecordingComponent&, const char* message) {
        if (std::string(message) == "OnPreCull")
            camera.Cull(inner);
    };
    // The inner cull happens while the outer one has not started culling yet: it runs; a cull
    // called while culling (from a culling callback) is refused.
    EXPECT_FALSE(camera.IsCulling());
    log.Clear();
    CullingOutput outer;
    // The callback captures nothing, so it finds the camera through the manager, where it is the
    // only one on screen.
    GetCullingCallbacks().afterCulling.Register([](const CullingOutput&) {
        CullingOutput nested;
        PPtr<Camera>(GetCameraManager()->GetOnscreenCameras()[0]).Deref()->Cull(nested);
    });
    RecorderOf(camera).onMessage = nullptr;
    camera.Cull(outer);
    // The lambda was registered without a name, so the last entry in the list is looked up in
    // order to remove it.
    GetCullingCallbacks().afterCulling.Unregister(
        GetCullingCallbacks().afterCulling.Get(GetCullingCallbacks().afterCulling.GetCount() - 1));
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible."), 1);
    // One entry in total, carrying the ID of the camera, so the nested attempt left no second
    // message.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].instanceID, camera.GetInstanceID());
    EXPECT_TRUE(outer.culled);
}

// The expected bits follow from the flags: a full clear is 7, flag 3 leaves out the colour bit 1
// and gives 6, and flag 4 clears nothing. The value 9 is handled like a full clear. Colour only
// keeps just bit 1, so 7 becomes 1 and 6 becomes 0.
TEST_F(CameraRenderTest, ClearFlagsPickWhatIsCleared)
{
    struct Case
    {
        uint32_t clearFlags;
        bool colorOnly;
        uint32_t bits;
    };
    const Case cases[] = {{0, false, 7}, {1, false, 7}, {2, false, 7}, {3, false, 6},
                          {4, false, 0}, {9, false, 7}, {2, true, 1},  {3, true, 0}};
    Camera& camera = NewCamera("Cam");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << test.clearFlags << " colour only " << test.colorOnly);
        m_Device.clears.clear();
        camera.SetClearFlags(test.clearFlags);
        camera.Clear(test.colorOnly);
        if (test.bits == 0)
        {
            // With no bits left, the device must not be called at all, not even with an empty
            // mask.
            EXPECT_TRUE(m_Device.clears.empty());
            continue;
        }
        ASSERT_EQ(m_Device.clears.size(), 1u);
        EXPECT_EQ(m_Device.clears[0].bits, test.bits);
        // The clear is confined to the viewport: half of 64 by 32, starting at its middle.
        // Scissoring has to be off afterwards so that it does not cut later drawing.
        EXPECT_EQ(m_Device.clears[0].scissor, (RectInt{32, 16, 32, 16}));
        EXPECT_FALSE(m_Device.IsScissorEnabled());
    }
}

// Clears the same background in both colour spaces. In linear space 0.5 is converted as sRGB,
// ((0.5 + 0.055) / 1.055) ^ 2.4, or about 0.214; in the other it reaches the device as 0.5.
TEST_F(CameraRenderTest, LinearColorSpaceClearsWithTheLinearBackground)
{
    PlayerSettings* settings =
        KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    // Set for the length of the test together with the colour space, and switched back before the
    // checks.
    GetGraphicsCaps().supportsLinearRendering = true;
    settings->m_ActiveColorSpace = 1;
    Camera& camera = NewCamera("Cam");
    camera.SetClearFlags(2);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    camera.Clear();
    settings->m_ActiveColorSpace = 0;
    camera.Clear();
    // The slot is emptied before the settings are deleted, so the manager table never points at
    // freed memory. The cleanup stands ahead of the ASSERT below, which would leave the test early
    // on failure.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    KS_DELETE(settings, MemoryLabel::BaseObject);
    GetGraphicsCaps().supportsLinearRendering = false;

    ASSERT_EQ(m_Device.clears.size(), 2u);
    EXPECT_NEAR(m_Device.clears[0].color.r, 0.214f, 0.001f);
    EXPECT_NEAR(m_Device.clears[0].color.b, 0.214f, 0.001f);
    EXPECT_EQ(m_Device.clears[0].color.a, 0.5f) << "alpha stays";
    EXPECT_EQ(m_Device.clears[1].color.r, 0.5f);
}

// Four renderers stand in front of the camera at z 10, 20, 30 and 40, in layers 0 to 3, so a
// surviving index tells both its layer and its distance.
TEST_F(CameraRenderTest, CullingKeepsTheLayersOfTheMaskWithinTheirDistances)
{
    Camera& camera = NewCamera("Cam");
    for (int layer = 0; layer < 4; ++layer)
    {
        IntermediateRenderer* renderer = new SilentRenderer();
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(0, 0, 10.0f + 10.0f * static_cast<float>(layer)));
        renderer->Initialize(matrix, AABB(Vector3f(0, 0, 10.0f + 10.0f * static_cast<float>(layer)), Vector3f(1, 1, 1)),
                             0, layer, 1, 1);
        camera.GetIntermediateRenderers().Add(renderer);
    }
    // Behind the camera: never visible.
    IntermediateRenderer* behind = new SilentRenderer();
    Matrix4x4f identity;
    identity.SetIdentity();
    // It lies in layer 0, which the mask lets through, so its position is the one reason for it to
    // be dropped.
    behind->Initialize(identity, AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1)), 0, 0, 1, 1);
    camera.GetIntermediateRenderers().Add(behind);

    // 0xB is binary 1011: layers 0, 1 and 3 pass and layer 2 does not.
    camera.SetCullingMask(0xBu);
    // Zero sets no limit for a layer: layer 1 at z 20 stays visible with it. Layer 3, at z 40,
    // exceeds the 20 given next.
    float distances[kCameraLayerCount] = {};
    distances[3] = 20.0f;
    camera.SetLayerCullDistances(distances);
    CullingOutput results;
    camera.Cull(results);
    // The lists are filled by jobs, so they may be read only after the wait.
    WaitForCullingJobs(results);
    ASSERT_TRUE(results.culled);
    const RendererCullList& visible = results.visibleLists[3];
    EXPECT_EQ(std::vector<int32_t>(visible.indices, visible.indices + visible.count), (std::vector<int32_t>{0, 1}))
        << "layer 2 is masked out, layer 3 lies beyond its distance of 20";
}

TEST_F(CameraRenderTest, LODSelectionsLiveFromACamerasCullUntilItGoesOrStopsCulling)
{
    // Noted before the call below creates the manager, so that the test destroys it only if none
    // was there at the start.
    const bool ownManager = GetLODGroupManager() == nullptr;
    CreateLODGroupManager();
    LODGroupManager& manager = *GetLODGroupManager();
    // A time one second ahead makes selections left by earlier tests look stale, so the counts
    // below start from zero.
    manager.RemoveStaleCameraDataAt(GetMonotonicSeconds() + 1.0);
    ASSERT_EQ(manager.GetCameraDataCount(), 0);
    // A camera that last selected a second ago: stale.
    int idleCamera = 0;
    // The address of a local integer serves as the identity of a camera that has stopped culling.
    manager.CalculateLODsAt(LODParameters(), reinterpret_cast<const Camera*>(&idleCamera), 0.0f,
                            GetMonotonicSeconds() - 1.0);
    ASSERT_EQ(manager.GetCameraDataCount(), 1);

    Camera& camera = NewCamera("Cam");
    CullingOutput results;
    camera.Cull(results);
    WaitForCullingJobs(results);
    // One entry is left and not two: the camera's own replaces the stale one during the same cull.
    EXPECT_EQ(manager.GetCameraDataCount(), 1) << "the cull adds its own and drops the idle camera's";

    DestroyObjectHighLevel(camera.GetGameObjectPtr());
    // The camera's object was destroyed by hand, so the cleanup list must not name it any more.
    m_Roots.clear();
    EXPECT_EQ(manager.GetCameraDataCount(), 0) << "a destroyed camera leaves no selection behind";
    if (ownManager)
        DestroyLODGroupManager();
}

// Calls Cull and Render directly, without the manager, to pin down the sequence for a single
// camera. The pre-render callbacks run after the cull and before the script's OnPreRender.
TEST_F(CameraRenderTest, OneCameraRenderRunsItsStepsInOrder)
{
    // A static pointer to the event log, because the lambdas below are passed as callbacks and
    // capture nothing.
    static std::vector<std::string>* s_Events = nullptr;
    s_Events = &SceneGraphEvents();
    Camera& camera = NewCamera("Cam");
    auto preRender = [](Camera& rendered) {
        s_Events->push_back(std::string("pre-render callback ") + rendered.GetGameObjectPtr()->GetName());
    };
    GetCameraPreRenderCallbacks().Register(preRender);
    SceneGraphEvents().clear();
    CullingOutput results;
    camera.Cull(results);
    camera.Render(results, Camera::kRenderFlagSetRenderTarget);
    GetCameraPreRenderCallbacks().Unregister(preRender);
    EXPECT_EQ(SceneGraphEvents(), (std::vector<std::string>{"OnPreCull Cam", "pre-render callback Cam",
                                                            "OnPreRender Cam", "OnPostRender Cam"}));
    EXPECT_FALSE(camera.IsRendering());
    // The viewport is left at the full 64 by 32 screen, as the camera has no rectangle of its own.
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 64, 32}));

    // A record that was never culled renders nothing.
    SceneGraphEvents().clear();
    CullingOutput unculled;
    camera.Render(unculled, Camera::kRenderFlagSetRenderTarget);
    EXPECT_TRUE(SceneGraphEvents().empty());

    // The given callback stands in for the render loop, before "OnPostRender".
    SceneGraphEvents().clear();
    // DoRender by itself sends neither OnPreCull nor OnPreRender. The flags reach the callback
    // unchanged, so "loop 1" is the value of the standalone flag.
    camera.DoRender(
        results, [](Camera&, CullingOutput&, uint32_t flags) { s_Events->push_back("loop " + std::to_string(flags)); },
        Camera::kRenderFlagStandalone);
    EXPECT_EQ(SceneGraphEvents(), (std::vector<std::string>{"loop 1", "OnPostRender Cam"}));
}

TEST_F(CameraRenderTest, TheAfterEverythingCommandBuffersRunLastForEveryRender)
{
    Camera& camera = NewCamera("Cam");
    camera.SetClearFlags(2);
    auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("after everything");
    // A colour that the camera's background does not have, so the buffer's clear can be recognised
    // in the device's list.
    const ColorRGBAf marker(0.25f, 0.5f, 0.75f, 1.0f);
    buffer->AppendClearTarget(1, marker, 1.0f, 0);
    camera.GetCommandBuffers().Add(kCameraEventCameraRenderEnd, *buffer);
    // The test gives up its own reference; the one taken by the camera's list keeps the buffer
    // alive for both frames.
    buffer->Release(MemoryLabel::Renderer);

    // Two frames show that playing the buffer does not use it up.
    for (int frame = 0; frame < 2; ++frame)
    {
        SCOPED_TRACE(frame);
        m_Device.clears.clear();
        RenderFrame();
        ASSERT_GE(m_Device.clears.size(), 2u) << "the camera's own clear, then the buffer's";
        EXPECT_EQ(m_Device.clears.back().color, marker);
        EXPECT_EQ(m_Device.clears.back().bits, 1u);
        EXPECT_NE(m_Device.clears.front().color, marker);
    }
}

// The billboard vectors are shader values set up during a render, so they are read from the device
// after it. The camera is moved but not turned, and its position (1, 2, 3) must come back in xyz
// of the parameters.
TEST_F(CameraRenderTest, SettingUpACameraTurnsTheBillboardsToIt)
{
    Camera& camera = NewCamera("Cam");
    TransformOf(*camera.GetGameObjectPtr()).SetPosition(Vector3f(1, 2, 3));
    CullingOutput results;
    camera.Cull(results);
    camera.Render(results, Camera::kRenderFlagSetRenderTarget);
    const BuiltinShaderParamValues& builtins = m_Device.GetBuiltinParamValues();
    // The camera looks down -z: its horizontal right is +x and billboards face back along +z.
    EXPECT_EQ(builtins.GetVectorParam(kShaderVecBillboardTangent), Vector4f(1, 0, 0, 0));
    EXPECT_EQ(builtins.GetVectorParam(kShaderVecBillboardNormal), Vector4f(0, 0, -1, 0));
    const Vector4f params = builtins.GetVectorParam(kShaderVecBillboardCameraParams);
    EXPECT_EQ(Vector3f(params.x, params.y, params.z), Vector3f(1, 2, 3));
    // 4.712389 is 1.5 times pi, three quarters of a full turn in radians.
    EXPECT_FLOAT_EQ(params.w, 4.712389f) << "the yaw of a view along -z";
}

// A standalone render does not depend on the camera being enabled, and it must leave the device
// and the manager as they were. The viewport is therefore set beforehand to an odd rectangle that
// neither camera would produce, and another camera is made current.
TEST_F(CameraRenderTest, AStandaloneRenderOfADisabledCameraRendersAndRestoresTheDevice)
{
    Camera& main = NewCamera("Main");
    Camera& probe = NewCamera("Probe");
    probe.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.5f));
    probe.SetEnabled(false);
    GetCameraManager()->SetCurrentCamera(&main);
    m_Device.SetViewport(RectInt{1, 2, 3, 4});
    SceneGraphEvents().clear();
    probe.StandaloneRender(Camera::kRenderFlagSetRenderTarget);
    EXPECT_EQ(SceneGraphEvents(),
              (std::vector<std::string>{"OnPreCull Probe", "OnPreRender Probe", "OnPostRender Probe"}));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{1, 2, 3, 4}));
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), &main);
    EXPECT_FALSE(m_Device.IsInsideFrame()) << "the frame it began is ended";
}

// Fills the fixed-size list with one and the same callback. Duplicates are accepted and take a
// slot each, so the removal has to run as many times as the registration.
TEST_F(CameraRenderTest, AFullCallbackListRefusesTheNextOne)
{
    CameraPreRenderCallbacks& callbacks = GetCameraPreRenderCallbacks();
    // The count is global and has to start at zero, or the list would be full before the loop
    // ends.
    ASSERT_EQ(callbacks.GetCount(), 0u);
    auto callback = [](Camera&) {};
    for (uint32_t i = 0; i < CameraPreRenderCallbacks::kMaxCallback; ++i)
        ASSERT_TRUE(callbacks.Register(callback));
    LogRecorder log;
    EXPECT_FALSE(callbacks.Register(callback));
    EXPECT_EQ(log.Count("Callback registration failed. Increase kMaxCallback."), 1);
    EXPECT_EQ(callbacks.GetCount(), CameraPreRenderCallbacks::kMaxCallback);
    for (uint32_t i = 0; i < CameraPreRenderCallbacks::kMaxCallback; ++i)
        callbacks.Unregister(callback);
    EXPECT_EQ(callbacks.GetCount(), 0u);
}

// Counts the render loops that reach its queue position, by camera.
class LoopReachRenderable : public Renderable
{
public:
    void Render(const CullingOutput&, const ShaderPropertySheet*) override
    {
        const Camera* camera = GetCameraManager()->GetCurrentCamera();
        // The renderable is not told which camera it draws for, so it notes the manager's current
        // one.
        drawnFor.push_back(camera != nullptr ? camera->GetGameObjectPtr()->GetName() : "none");
    }
    std::vector<std::string> drawnFor;
};

// A covered display saves the drawing inside the camera loops but nothing that scripts or other
// cameras can observe. The exceptions are then tried one by one: a camera whose loop plays command
// buffers, a camera with an image filter, and a camera on another display.
TEST_F(CameraRenderTest, UnderACoveredDisplayCamerasClearAndSendTheirEventsButTheirLoopsDrawNothing)
{
    // Static, so that the query can read it without capturing and the test can switch it between
    // frames.
    static bool s_Covered = false;
    SetDisplayCoveredQuery([](int32_t display) { return s_Covered && display == 0; });
    Camera& far = NewCamera("Far", 0.0f);
    Camera& near = NewCamera("Near", 1.0f);
    far.SetClearFlags(Camera::kClearSolidColor);
    near.SetClearFlags(Camera::kClearSolidColor);
    LoopReachRenderable renderable;
    GetCameraManager()->AddRenderable(2000, &renderable);
    const std::vector<std::string> events{"OnPreCull Far",  "OnPreRender Far",  "OnPostRender Far",
                                          "OnPreCull Near", "OnPreRender Near", "OnPostRender Near"};

    // Going back to uncovered at the end shows that a skipped loop leaves nothing behind that
    // would stop later ones.
    for (const bool covered : {false, true, false})
    {
        SCOPED_TRACE(covered ? "covered" : "uncovered");
        s_Covered = covered;
        renderable.drawnFor.clear();
        m_Device.clears.clear();
        RenderFrame();
        EXPECT_EQ(SceneGraphEvents(), events);
        // One clear for each of the two cameras, covered or not.
        EXPECT_EQ(m_Device.clears.size(), 2u) << "each camera clears its target";
        EXPECT_EQ(renderable.drawnFor,
                  covered ? std::vector<std::string>{} : (std::vector<std::string>{"Far", "Near"}));
        EXPECT_FALSE(far.IsRendering());
    }

    // A camera whose loop replays command buffers still runs it: they may draw what others read.
    auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("before opaque");
    buffer->AppendClearTarget(1, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 0);
    // Given to Near alone, so Far stays the example of a loop that is still skipped.
    near.GetCommandBuffers().Add(kCameraEventForwardOpaqueStart, *buffer);
    buffer->Release(MemoryLabel::Renderer);
    s_Covered = true;
    renderable.drawnFor.clear();
    RenderFrame();
    EXPECT_EQ(renderable.drawnFor, (std::vector<std::string>{"Near"}));

    // So does a camera whose picture goes through an image filter.
    near.GetCommandBuffers().Clear(kCameraEventForwardOpaqueStart);
    ImageFilter filter;
    filter.objectInstanceID = RecorderOf(near).GetInstanceID();
    // It does nothing: its presence on the camera is enough to keep the loop running. The buffer
    // was removed just before, so the filter is the only reason left.
    filter.function = [](Object*, RenderTexture*, RenderTexture*) {};
    near.AddImageFilter(filter);
    renderable.drawnFor.clear();
    RenderFrame();
    EXPECT_EQ(renderable.drawnFor, (std::vector<std::string>{"Near"}));
    // A filter is identified by the object ID together with the function, so both are passed
    // again.
    near.RemoveImageFilter(filter.objectInstanceID, filter.function);

    // Display 1 is not covered: its camera draws.
    SetDisplayActiveQuery([](int32_t) { return true; });
    // Display 0 is still covered here, and Near has lost its buffer and its filter. It draws only
    // because it has moved to display 1.
    near.SetTargetDisplay(1);
    renderable.drawnFor.clear();
    GetCameraManager()->RenderCameras(1);
    EXPECT_EQ(renderable.drawnFor, (std::vector<std::string>{"Near"}));
    // The renderable is a local of this test, so the manager has to drop its pointer before the
    // function returns.
    GetCameraManager()->RemoveRenderable(&renderable);
}
}
