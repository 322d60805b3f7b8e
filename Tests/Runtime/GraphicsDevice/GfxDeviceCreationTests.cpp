/*
 * Covers the path from a selected rendering API to a current graphics device.
 * ChooseGfxDeviceCreation is checked as a plain table of inputs and results, while the fixture
 * tests run InitializeGfxDevice against a query and a factory that work on the statics below. The
 * remaining tests settle which device counts as current and which as real, which thread may use
 * it, and how texture ids lead to native records. This state is process-wide, so the fixture
 * resets it around each test.
 */
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
int32_t s_SelectedAPI = 0;
std::vector<int32_t> s_FactoryCalls;
int s_PreGraphicsCalls = 0;
bool s_FactoryFails = false;

// The OpenGL ES device double: a recording device made for each request.
std::unique_ptr<RecordingGfxDevice> s_MadeDevice;

// Notes the request before it can fail, so a failing factory still counts as one call. The
// returned pointer is borrowed: s_MadeDevice keeps ownership, and the next request destroys the
// device made before.
GfxDevice* MakeRecordingDevice(int32_t renderer)
{
    s_FactoryCalls.push_back(renderer);
    if (s_FactoryFails)
        return nullptr;
    s_MadeDevice = std::make_unique<RecordingGfxDevice>();
    return s_MadeDevice.get();
}

// Routes device creation through the statics above. They have to be statics because the query and
// the factory are plain functions that capture nothing.
class GfxDeviceCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        s_SelectedAPI = 0;
        s_FactoryCalls.clear();
        s_PreGraphicsCalls = 0;
        s_FactoryFails = false;
        SetSelectedRenderingAPIQuery([] { return s_SelectedAPI; });
        SetGfxDeviceFactoryGLES(&MakeRecordingDevice);
        GetEngineCallbackRegistry().graphicsDeviceCreation.Register(&CountPreGraphics);
        // Starts without a map, so a map found after InitializeGfxDevice was made by that call.
        DestroyTextureIDMap();
    }
    void TearDown() override
    {
        GetEngineCallbackRegistry().graphicsDeviceCreation.Unregister(&CountPreGraphics);
        // The current device is cleared before s_MadeDevice frees it below, so no dangling pointer
        // stays behind as the current device.
        SetGfxDevice(nullptr);
        SetSelectedRenderingAPIQuery(nullptr);
        SetGfxDeviceFactoryGLES(nullptr);
        DestroyTextureIDMap();
        s_MadeDevice.reset();
    }
    static void CountPreGraphics() { ++s_PreGraphicsCalls; }
};

TEST(GfxDeviceChoiceTest, EveryRendererOfThisEngineIsCreatedDirectlyAndThreadingFollowsCoresSessionAndMode)
{
    struct Case
    {
        int32_t api;
        int cores;
        bool interactive;
        int32_t mode;
        uint32_t callerFlags;
        int32_t renderer;
        uint32_t flags;
    };
    // In mode 0 threading needs several cores and an interactive session: API 3 with 4 cores gets
    // kGfxCreateThreaded, and loses it when not interactive. Mode 2 turns threading off even with
    // 8 cores, and mode 1 turns it on even with 1 core and no session. Codes without a renderer of
    // their own (0, 7, -1) give renderer 4. The caller's 0x20 comes back as kGfxCreateNoWait.
    const Case cases[] = {
        {2, 1, true, 0, 0, 8, kGfxCreateNoClient},
        {3, 4, true, 0, 0, 11, kGfxCreateNoClient | kGfxCreateThreaded},
        {3, 4, false, 0, 0, 11, kGfxCreateNoClient},
        {4, 1, true, 0, 0, 16, kGfxCreateNoClient},
        {4, 8, true, 0, 0, 16, kGfxCreateNoClient | kGfxCreateThreaded},
        {4, 8, true, 2, 0, 16, kGfxCreateNoClient},
        {4, 1, false, 1, 0, 16, kGfxCreateNoClient | kGfxCreateThreaded},
        {0, 8, true, 0, 0, 4, kGfxCreateNoClient | kGfxCreateThreaded},
        {7, 1, true, 0, 0x20, 4, kGfxCreateNoClient | kGfxCreateNoWait},
        {-1, 1, true, 0, 0, 4, kGfxCreateNoClient},
        // Only a mode other than 0 with a renderer inside the threading mask would get a client;
        // no API of the shell maps to such a renderer, so modes 1 and 3 still create directly.
        {2, 8, true, 3, 0, 8, kGfxCreateNoClient | kGfxCreateThreaded},
        {3, 1, true, 1, 0, 11, kGfxCreateNoClient | kGfxCreateThreaded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "api " << c.api << " cores " << c.cores << " mode " << c.mode);
        const GfxDeviceCreationChoice choice =
            ChooseGfxDeviceCreation(c.api, c.cores, c.interactive, c.mode, c.callerFlags);
        EXPECT_EQ(choice.renderer, c.renderer);
        EXPECT_EQ(choice.flags, c.flags);
    }
}

TEST_F(GfxDeviceCreationTest, OpenGLESApisCreateTheirDeviceMakeItCurrentAndSetUpTheTextureMap)
{
    struct Case
    {
        int32_t api;
        int32_t renderer;
    };
    for (const Case& c : {Case{2, 8}, Case{3, 11}})
    {
        SCOPED_TRACE(c.api);
        s_SelectedAPI = c.api;
        s_FactoryCalls.clear();
        DestroyTextureIDMap();
        GfxDevice* device = InitializeGfxDevice(0);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(s_FactoryCalls, std::vector<int32_t>{c.renderer});
        EXPECT_EQ(GetGfxDevice(), device);
        EXPECT_EQ(GetRealGfxDevice(), device) << "no real device behind a client: the current one";
        EXPECT_NE(GetTextureIdMap(), nullptr);
        // The next round's factory call destroys this round's device, so it must not stay current.
        SetGfxDevice(nullptr);
    }
    EXPECT_EQ(s_PreGraphicsCalls, 2) << "the pre-graphics callbacks run before every creation";
}

TEST_F(GfxDeviceCreationTest, NoDeviceMeansNullWithNothingSetUp)
{
    struct Case
    {
        int32_t api;
        bool factoryFails;
        size_t factoryCalls;
    };
    // Metal (4) is not built here; codes other than 2, 3 and 4 name no renderer.
    for (const Case& c : {Case{4, false, 0}, Case{0, false, 0}, Case{9, false, 0}, Case{3, true, 1}})
    {
        SCOPED_TRACE(c.api);
        s_SelectedAPI = c.api;
        s_FactoryFails = c.factoryFails;
        s_FactoryCalls.clear();
        EXPECT_EQ(InitializeGfxDevice(0), nullptr);
        EXPECT_EQ(s_FactoryCalls.size(), c.factoryCalls);
        EXPECT_FALSE(IsGfxDeviceCreated());
        EXPECT_EQ(GetTextureIdMap(), nullptr) << "the set-up after creation does not run";
    }
}

// With kGfxCreateNoWait the caller gets the device only as the return value; GetGfxDevice stays
// null until someone sets it.
TEST_F(GfxDeviceCreationTest, TheNoWaitFlagCreatesTheDeviceWithoutMakingItCurrent)
{
    s_SelectedAPI = 3;
    GfxDevice* device = InitializeGfxDevice(kGfxCreateNoWait);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(GetGfxDevice(), nullptr);
}

TEST_F(GfxDeviceCreationTest, TheBackBufferBecomesTheActiveTargetWhenTheDeviceHasOne)
{
    s_SelectedAPI = 2;
    // Replaces the fixture's factory with one whose device already has a 320 x 200 back buffer
    // when InitializeGfxDevice receives it. The width of 320 checked below can then only come from
    // that surface.
    SetGfxDeviceFactoryGLES([](int32_t) -> GfxDevice* {
        s_MadeDevice = std::make_unique<RecordingGfxDevice>();
        RenderSurfaceBase* color = s_MadeDevice->CreateRenderColorSurface(TextureID(), 320, 200, 1, 1, 2, 0, 0);
        s_MadeDevice->SetBackBufferColorDepthSurface(color, nullptr);
        s_MadeDevice->DeallocRenderSurface(color);
        return s_MadeDevice.get();
    });
    GfxDevice* device = InitializeGfxDevice(0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), device->GetBackBufferColorSurface());
    EXPECT_EQ(device->GetCurrentTargetWidth(), 320);
}

TEST_F(GfxDeviceCreationTest, WithoutARealDeviceEveryThreadMayUseTheCurrentOne)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    // Atomic because four threads add to it at the same time.
    std::atomic<int> allowed{0};
    RunThreads(4, [&](int) { allowed += IsRealGfxDeviceThread() ? 1 : 0; });
    EXPECT_EQ(allowed.load(), 4);
    EXPECT_EQ(GetRealGfxDevice(), &device);
    DestroyRealGfxDevice();
    EXPECT_EQ(GetGfxDevice(), &device) << "nothing to destroy while no real device is set";
}

TEST_F(GfxDeviceCreationTest, ARealDeviceBelongsToTheThreadThatSetIt)
{
    RecordingGfxDevice current;
    SetGfxDevice(&current);
    // The real device is allocated with KS_NEW because DestroyRealGfxDevice frees it, unlike the
    // current device on this stack. Setting it on a helper thread makes that thread the owner, so
    // this one is refused at first.
    RunThreads(1, [](int) { SetRealGfxDevice(KS_NEW(RecordingGfxDevice, MemoryLabel::GfxDevice)()); });
    EXPECT_FALSE(IsRealGfxDeviceThread());
    EXPECT_NE(GetRealGfxDevice(), &current);
    // Hands ownership to the calling thread without replacing the device.
    SetRealGfxDeviceThreadOwnership();
    EXPECT_TRUE(IsRealGfxDeviceThread());
    DestroyRealGfxDevice();
    // With the real device gone, the lookup falls back to the current one.
    EXPECT_EQ(GetRealGfxDevice(), &current);
}

TEST(TextureIdMapTest, IdsAreSetReplacedAndErasedAndTheReservedKeysAreNeverStored)
{
    EnsureMemoryManagerStarted();
    TextureIdMap map;
    int a = 0;
    int b = 0;
    map.Set(5, &a);
    map.Set(5, &b);
    map.Set(6, &a);
    EXPECT_EQ(map.Find(5), &b);
    EXPECT_EQ(map.GetCount(), 2u);
    map.Erase(5);
    EXPECT_EQ(map.Find(5), nullptr);
    map.Set(5, &a);
    EXPECT_EQ(map.Find(5), &a) << "an erased id can come back";
    map.Set(0xFFFFFFFFu, &a);
    map.Set(0xFFFFFFFEu, &a);
    map.Erase(0xFFFFFFFEu);
    EXPECT_EQ(map.Find(0xFFFFFFFFu), nullptr);
    // Ids 5 and 6 remain. Erasing 5 dropped the count to 1, setting it again restored 2, and the
    // two reserved keys added nothing.
    EXPECT_EQ(map.GetCount(), 2u);
}

TEST(TextureIdMapTest, TheDeviceRegistersNativeTexturesInTheProcessMap)
{
    EnsureMemoryManagerStarted();
    RecordingGfxDevice device;
    int record = 0;
    // Registers before this test creates the process map, which must be harmless. The second call,
    // made once the map exists, provides the record found under id 9.
    device.RegisterNativeTexture(TextureID{9}, &record, 2);
    CreateTextureIDMap();
    device.RegisterNativeTexture(TextureID{9}, &record, 2);
    EXPECT_EQ(GetTextureIdMap()->Find(9), &record);
    device.UnregisterNativeTexture(TextureID{9});
    EXPECT_EQ(GetTextureIdMap()->Find(9), nullptr);
    DestroyTextureIDMap();
}

#ifndef NDEBUG
TEST(TextureIdMapTest, UsingTheMapFromAnotherThreadStopsDebugBuilds)
{
    // The threadsafe style runs the death test in a freshly started process instead of a bare
    // fork, which matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EnsureMemoryManagerStarted();
    TextureIdMap map;
    int record = 0;
    EXPECT_DEATH(RunThreads(1, [&](int) { map.Set(3, &record); }),
                 "the texture-id map is used only by the thread that created it");
}
#endif
}
