// The temporary render-texture pool over a frame counter: requests matched exactly or made anew
// and named, sizes taken from the current camera, refused requests, releases, and collections that
// destroy textures nobody took.

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace kestrum::test;

namespace
{
// Each test gets a fresh fixture and so a fresh pool, which is why a test can expect names to
// start at "TempBuffer 1". The engine-wide pool from GetTempRenderTexturePool is a separate object
// that this teardown does not touch.
class TempRenderTexturePoolTest : public RenderTextureCameraTestBase
{
protected:
    // The 1136 x 640 passed here is the size the camera-relative tests count on: a request of -2 x
    // -2 expects 568 x 320.
    TempRenderTexturePoolTest() : RenderTextureCameraTestBase(1136, 640) {}
    // The order matters. The pool destroys its textures while the base fixture is still up, the
    // settings slot is cleared before the object it points to is deleted, and the base class goes
    // last.
    void TearDown() override
    {
        m_Pool.ReleaseAll();
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        RenderTextureCameraTestBase::TearDown();
    }

    void UseCurrentCamera() { GetCameraManager()->SetCurrentCamera(&NewCamera()); }
    // The project renders in linear space on a device that can.
    void UseLinearColorSpace()
    {
        // m_Settings stays null in tests that skip this call. Here the fixture creates the object
        // and owns it, and the slot only borrows the pointer, so TearDown has to undo both.
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        m_Settings->m_ActiveColorSpace = 1;
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
        GetGraphicsCaps().supportsLinearRendering = true;
    }
    // Two calls with the same arguments make the same request, so whether the second returns the
    // first texture depends only on whether that texture was released in between.
    RenderTexture* Request256(uint32_t flags = 0, int32_t readWrite = 0)
    {
        return m_Pool.GetTemporary(256, 256, kRTDepth24, kRTFormatARGB32, flags, readWrite, 1);
    }
    // Relies on each Collect moving the frame counter forward; the loop would not end otherwise.
    // The collections on the way are real ones of age 15, so a texture that has been free for
    // longer is destroyed before the target frame is reached.
    void CollectUntil(int32_t frameCounter)
    {
        while (m_Pool.GetFrameCounter() < frameCounter)
            m_Pool.Collect(15);
    }

    TempRenderTexturePool m_Pool;
    PlayerSettings* m_Settings = nullptr;
};

TEST_F(TempRenderTexturePoolTest, AReleasedTextureComesBackWithDefaultSampling)
{
    RenderTexture* first = Request256();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCreated());
    // These three values all differ from the 1, 1 and 0 expected after reuse, so the later checks
    // can pass only if the pool resets the sampling settings when it hands the texture out again.
    first->SetFilterMode(0);
    first->SetWrapMode(0);
    first->SetAnisoLevel(9);
    RenderSurfaceBase* color = first->GetColorSurface();
    m_Pool.ReleaseTemporary(first);
    EXPECT_EQ(m_Pool.GetFreeCount(), 1u);

    RenderTexture* again = Request256();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetColorSurface(), color) << "reuse costs no device work";
    EXPECT_EQ(again->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(again->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(again->GetSettings().m_Aniso, 0);
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    EXPECT_EQ(m_Pool.GetInUseCount(), 1u);
}

TEST_F(TempRenderTexturePoolTest, TexturesAreNamedHiddenAndDescribedAsAsked)
{
    RenderTexture* first = Request256();
    // The first texture is still in use, so an identical request has to make a new one, and the
    // number in the name rises from 1 to 2.
    RenderTexture* second = Request256();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::string(first->GetName()), "TempBuffer 1 256x256");
    EXPECT_EQ(std::string(second->GetName()), "TempBuffer 2 256x256");
    EXPECT_EQ(first->GetHideFlags(), 61);

    // Each of the three flags is checked by its own expectation below: the cube by the dimension,
    // the depth hint by its getter, and lazy creation by the surfaces not existing yet.
    RenderTexture* cube = m_Pool.GetTemporary(64, 64, kRTDepth16, kRTFormatARGBHalf,
                                              kTempRTCube | kTempRTDepthHint | kTempRTCreateLazily, 0, 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(std::string(cube->GetName()), "TempBuffer 3 64x64");
    EXPECT_EQ(cube->GetDimension(), 4);
    EXPECT_EQ(cube->GetDepthFormat(), kRTDepth16);
    EXPECT_EQ(cube->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_TRUE(cube->GetDepthHint());
    EXPECT_FALSE(cube->IsCreated()) << "made on first use";
}

TEST_F(TempRenderTexturePoolTest, OnlyAnExactMatchIsReused)
{
    // The base request is 256 x 256 with depth 2, format 0, no flags and one sample. Each row
    // after the first changes a single column, so a failure names the property that was wrongly
    // matched or wrongly ignored. Format 7 stands for the device default, which resolves to the
    // same format, and the lazy flag takes no part in matching.
    const struct
    {
        const char* name;
        int32_t width, height, depthFormat, colorFormat;
        uint32_t flags;
        int32_t readWrite, antiAliasing;
        bool reused;
    } rows[] = {
        {"the same request", 256, 256, 2, 0, 0, 0, 1, true},
        {"the device's default format", 256, 256, 2, 7, 0, 0, 1, true},
        {"a lazy request", 256, 256, 2, 0, kTempRTCreateLazily, 0, 1, true},
        {"another depth format", 256, 256, 1, 0, 0, 0, 1, false},
        {"another colour format", 256, 256, 2, 2, 0, 0, 1, false},
        {"another sample count", 256, 256, 2, 0, 0, 0, 2, false},
        {"a depth hint", 256, 256, 2, 0, kTempRTDepthHint, 0, 1, false},
        {"a cube", 256, 256, 2, 0, kTempRTCube, 0, 1, false},
        {"another width", 128, 256, 2, 0, 0, 0, 1, false},
        {"linear contents", 256, 256, 2, 0, 0, kTempRTReadWriteLinear, 1, false},
    };
    // In linear colour space the default request is sRGB, as the loop confirms with GetSRGB. That
    // makes the last row, which asks for linear contents, a different texture.
    UseLinearColorSpace();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        RenderTexture* first = Request256();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->GetSRGB());
        m_Pool.ReleaseTemporary(first);
        RenderTexture* second = m_Pool.GetTemporary(row.width, row.height, row.depthFormat, row.colorFormat, row.flags,
                                                    row.readWrite, row.antiAliasing);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first, row.reused);
        m_Pool.ReleaseTemporary(second);
        // Empties the pool between rows. A texture left free by an earlier row could otherwise be
        // handed out as the next row's first texture or match its second request.
        m_Pool.ReleaseAll();
    }
}

TEST_F(TempRenderTexturePoolTest, ALazyReuseMarksTheTextureTransient)
{
    RenderTexture* first = Request256();
    m_Pool.ReleaseTemporary(first);
    RenderTexture* lazy = Request256(kTempRTCreateLazily);
    ASSERT_EQ(lazy, first);
    EXPECT_TRUE(lazy->GetTransientHint());
    // Its old contents are dropped, colour and depth.
    ASSERT_EQ(m_Device.discards.size(), 2u);
    EXPECT_EQ(m_Device.discards[0], lazy->GetColorSurface());
    EXPECT_EQ(m_Device.discards[1], lazy->GetDepthSurface());
    EXPECT_TRUE(lazy->IsCreated()) << "a reused texture keeps its surfaces";
    m_Pool.ReleaseTemporary(lazy);
    // The texture just released goes out again to a request without the lazy flag. The transient
    // hint must follow the latest request and not stick, and no further surfaces are discarded, so
    // the count stays at 2.
    EXPECT_FALSE(Request256()->GetTransientHint());
    EXPECT_EQ(m_Device.discards.size(), 2u);
}

TEST_F(TempRenderTexturePoolTest, RequestsThatCannotBeMetAnswerNullSilently)
{
    // The cube rows separate the two size rules: 128 x 64 uses powers of two but is not square,
    // while 96 x 96 is square but not a power of two. The camera's 1136 x 640 breaks both.
    const struct
    {
        const char* name;
        int32_t width, height;
        uint32_t flags;
        int32_t antiAliasing;
        bool withCamera;
    } rows[] = {
        {"3 samples", 256, 256, 0, 3, true},
        {"16 samples", 256, 256, 0, 16, true},
        {"no samples", 256, 256, 0, 0, true},
        {"a cube that is not square", 128, 64, kTempRTCube, 1, true},
        {"a cube that is not a power of two", 96, 96, kTempRTCube, 1, true},
        {"a cube of the camera's size", 0, 0, kTempRTCube, 1, true},
        {"the camera's size without a camera", 0, 0, 0, 1, false},
        {"half the camera's width without a camera", -2, 256, 0, 1, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.withCamera)
            UseCurrentCamera();
        else
            GetCameraManager()->SetCurrentCamera(nullptr);
        // Starts after the camera is set up, so that only messages from the request itself are
        // counted.
        LogRecorder log;
        EXPECT_EQ(
            m_Pool.GetTemporary(row.width, row.height, kRTDepth24, kRTFormatARGB32, row.flags, 0, row.antiAliasing),
            nullptr);
        EXPECT_EQ(log.Entries().size(), 0u);
        EXPECT_EQ(m_Pool.GetInUseCount(), 0u);
    }
}

TEST_F(TempRenderTexturePoolTest, SizesBelowOneComeFromTheCurrentCamera)
{
    // A value of 0 or -1 means the full camera size and -n means the camera size divided by n,
    // rounded down: 1136 / 3 gives 378. If either side is below one, both come from the camera, so
    // the 100 and the 256 in the mixed rows are replaced by 640.
    const struct
    {
        int32_t width, height;
        int32_t expectedWidth, expectedHeight;
    } rows[] = {
        {-2, -2, 568, 320},
        {0, 0, 1136, 640},
        {0, 100, 1136, 640},
        {-3, 256, 378, 640},
        // A part too small for a pixel is a zero width, which the awoken texture raises to 1.
        {INT32_MIN, -1, 1, 640},
    };
    UseCurrentCamera();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        RenderTexture* texture =
            m_Pool.GetTemporary(row.width, row.height, kRTDepth24, kRTFormatARGB32, kTempRTCreateLazily, 0, 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), row.expectedWidth);
        EXPECT_EQ(texture->GetDataHeight(), row.expectedHeight);
    }
}

TEST_F(TempRenderTexturePoolTest, AFreeTextureLastsFifteenCollections)
{
    // Starts the counter at 100 so the ages are easy to read. A texture released at 100 has age 15
    // at 115, which is not above the limit of 15, so it is kept.
    CollectUntil(100);
    RenderTexture* texture = Request256();
    const int32_t instanceID = texture->GetInstanceID();
    m_Pool.ReleaseTemporary(texture);
    CollectUntil(115);
    ASSERT_EQ(m_Pool.GetFreeCount(), 1u);
    EXPECT_EQ(Request256(), texture) << "still reusable at 115";
    // Destroys the first texture, so the request that follows makes a new one with its own
    // instance ID. The last expectation of the test confirms that the old ID no longer resolves.
    m_Pool.ReleaseAll();

    RenderTexture* later = Request256();
    // The ID is taken while the texture is alive, because the pointer must not be followed once a
    // collection has destroyed it.
    const int32_t laterID = later->GetInstanceID();
    m_Pool.ReleaseTemporary(later);
    const int32_t released = m_Pool.GetFrameCounter();
    CollectUntil(released + 15);
    EXPECT_NE(InstanceIDToObject(laterID), nullptr);
    m_Pool.Collect(15);
    EXPECT_EQ(InstanceIDToObject(laterID), nullptr) << "destroyed by the collection reaching f + 16";
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
}

TEST_F(TempRenderTexturePoolTest, ReleasingWhatThePoolDidNotHandOutIsRefused)
{
    RenderTexture* texture = Request256();
    m_Pool.ReleaseTemporary(texture);
    RenderTexture& foreign = MakeRenderTexture();
    // Starts after the valid release, so the two entries belong to the second release of the same
    // texture and to the foreign one. The null release adds no entry.
    LogRecorder log;
    m_Pool.ReleaseTemporary(texture);
    m_Pool.ReleaseTemporary(&foreign);
    m_Pool.ReleaseTemporary(nullptr);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Attempting to release RenderTexture that were not gotten as a temp buffer");
    EXPECT_EQ(log.Entries()[0].instanceID, texture->GetInstanceID());
    EXPECT_EQ(log.Entries()[1].instanceID, foreign.GetInstanceID());
    // The refused second release must not list the texture as free twice, or two later requests
    // could be given the same texture.
    EXPECT_EQ(m_Pool.GetFreeCount(), 1u);
}

TEST_F(TempRenderTexturePoolTest, ACollectionOfAgeZeroDestroysEveryFreeTextureAndKeepsTheRest)
{
    RenderTexture* kept = Request256();
    RenderTexture* freed = Request256();
    const int32_t freedID = freed->GetInstanceID();
    m_Pool.ReleaseTemporary(freed);
    // This collection moves the counter one past the frame of the release, so the free texture has
    // age 1, above the limit of 0. Textures in use are not aged at all.
    m_Pool.Collect(0);
    EXPECT_EQ(InstanceIDToObject(freedID), nullptr);
    EXPECT_EQ(InstanceIDToObject(kept->GetInstanceID()), kept);
    EXPECT_EQ(m_Pool.GetInUseCount(), 1u);
}

TEST_F(TempRenderTexturePoolTest, ATextureDestroyedElsewhereIsNeverMatched)
{
    RenderTexture* texture = Request256();
    m_Pool.ReleaseTemporary(texture);
    // The texture dies while the pool still lists it as free, so the next request has to pass over
    // that dead entry.
    DeleteObjectImmediately(texture);
    RenderTexture* fresh = Request256();
    ASSERT_NE(fresh, nullptr);
    // The name proves that a new texture was made. Comparing pointers would not, since the
    // allocator may reuse the same address.
    EXPECT_EQ(std::string(fresh->GetName()), "TempBuffer 2 256x256");
}

TEST_F(TempRenderTexturePoolTest, ReleaseAllDestroysTexturesInUseAndFree)
{
    // Only the ID is kept, since the texture is destroyed while still in use.
    const int32_t inUse = Request256()->GetInstanceID();
    RenderTexture* free = Request256();
    const int32_t freeID = free->GetInstanceID();
    m_Pool.ReleaseTemporary(free);
    m_Pool.ReleaseAll();
    EXPECT_EQ(InstanceIDToObject(inUse), nullptr);
    EXPECT_EQ(InstanceIDToObject(freeID), nullptr);
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    EXPECT_EQ(m_Pool.GetInUseCount(), 0u);
}

TEST_F(TempRenderTexturePoolTest, TheFrameHookCollectsTheEnginePoolAndReleasesAllAtShutdown)
{
    // Installs the hook that the player loop calls. The hook works on the engine's own pool, so
    // this test has to empty that pool itself, which the final call with -1 does.
    InitializeTempRenderTexturePool();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    ASSERT_NE(hooks.releaseTemporaryRenderTextures, nullptr);
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    RenderTexture* kept = pool.GetTemporary(32, 32, 0, 0, 0, 0, 1);
    RenderTexture* freed = pool.GetTemporary(32, 32, 0, 0, 0, 0, 1);
    const int32_t keptID = kept->GetInstanceID();
    const int32_t freedID = freed->GetInstanceID();
    pool.ReleaseTemporary(freed);
    // A value of zero or more is passed on as the age limit, so 0 destroys the released texture at
    // once and spares the one in use.
    hooks.releaseTemporaryRenderTextures(0);
    EXPECT_EQ(InstanceIDToObject(freedID), nullptr);
    EXPECT_NE(InstanceIDToObject(keptID), nullptr);
    // The shutdown's call destroys what is still in use as well.
    hooks.releaseTemporaryRenderTextures(-1);
    EXPECT_EQ(InstanceIDToObject(keptID), nullptr);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
}
}
