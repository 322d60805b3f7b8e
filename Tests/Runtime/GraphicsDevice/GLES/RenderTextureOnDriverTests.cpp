// Render textures made on the host's real driver: every kind the engine asks for is created,
// bound as the active target and cleared to the colour read back from it.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
TEST(RenderTextureOnDriverTest, EveryKindIsMadeBoundAndClearedOnTheDriver)
{
    EnsureObjectModelStarted();
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    GfxDevice* previous = GetGfxDevice();
    // The RenderTexture calls below take no device argument, so the process-wide device is swapped
    // for the real one and the earlier one is kept to be put back at the end.
    SetGfxDevice(&device);
    TextureIDObjectMap::Initialize();
    RenderSurfaceTextureMap::Initialize();
    device.BeginFrame();

    const struct
    {
        const char* name;
        int32_t width, height, colorFormat, depthFormat, dimension;
        bool mipMap;
        // True just for the ARGB32 rows of dimension 2, whose pixels are read back as 8-bit RGBA;
        // the others end with the clear and the log check.
        bool readsColor;
        // The first eight rows leave this out and get false.
        bool transient = false;
    } rows[] = {
        {"colour with 24-bit depth", 64, 32, kRTFormatARGB32, kRTDepth24, 2, false, true},
        {"colour without depth", 64, 32, kRTFormatARGB32, kRTDepthNone, 2, false, true},
        {"colour with 16-bit depth and mips", 64, 64, kRTFormatARGB32, kRTDepth16, 2, true, true},
        {"a size that is not a power of two", 100, 60, kRTFormatARGB32, kRTDepth24, 2, false, true},
        {"half float", 32, 32, kRTFormatARGBHalf, kRTDepth24, 2, false, false},
        {"a cube", 32, 32, kRTFormatARGB32, kRTDepth24, 4, false, false},
        {"depth", 64, 64, kRTFormatDepth, kRTDepth24, 2, false, false},
        {"shadow map", 64, 64, kRTFormatShadowMap, kRTDepth16, 2, false, false},
        {"transient colour", 64, 32, kRTFormatARGB32, kRTDepth24, 2, false, true, true},
        {"transient depth", 64, 64, kRTFormatDepth, kRTDepth24, 2, false, false, true},
        {"transient shadow map", 64, 64, kRTFormatShadowMap, kRTDepth16, 2, false, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A format the driver lacks skips its row before an object is made, so there is nothing to
        // delete.
        if (!GetGraphicsCaps().supportsRenderTextureFormat[row.colorFormat])
            continue;
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        texture->SetWidth(row.width);
        texture->SetHeight(row.height);
        texture->SetColorFormat(row.colorFormat);
        texture->SetDepthFormat(row.depthFormat);
        texture->SetDimension(row.dimension);
        texture->SetMipMap(row.mipMap);
        texture->SetTransientHint(row.transient);
        // The description is complete before the texture awakes and Create() builds its surfaces
        // from it.
        texture->AwakeFromLoad(0);

        // Starts after the setup, so the count at the end of the row covers creation, binding,
        // clearing and reading back.
        LogEntryRecorder log;
        ASSERT_TRUE(texture->Create());
        // The surfaces keep what they were made with, transient or not: no colour storage for a
        // depth texture, depth comparison for a shadow map, mip generation.
        const bool depthTexture = IsDepthRTFormat(row.colorFormat);
        // Compared with a bool, the bit is checked both ways: set for a depth format and clear for
        // a colour one.
        EXPECT_EQ((texture->GetColorSurface()->flags & 0x40u) != 0, depthTexture);
        EXPECT_EQ((texture->GetDepthSurface()->flags & 0x8u) != 0, row.colorFormat == kRTFormatShadowMap);
        EXPECT_NE(texture->GetColorSurface()->flags & 0x80u, 0u);
        // A cube is bound by one face, here face 0; the other rows pass -1 for no face.
        ASSERT_TRUE(RenderTexture::SetActive(texture, 0, row.dimension == 4 ? 0 : -1));
        EXPECT_EQ(RenderTexture::GetActive(0), texture);
        // The test sets no viewport itself, so this shows that activation did, for example to 100
        // by 60 for the third size.
        EXPECT_EQ(device.GetViewport(), (RectInt{0, 0, row.width, row.height}));
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0);
        if (row.readsColor)
        {
            std::vector<uint8_t> pixels(static_cast<size_t>(row.width) * row.height * 4);
            ASSERT_TRUE(device.ReadPixelsRGBA8(0, 0, row.width, row.height, pixels.data(), pixels.size()));
            // The first and last pixels are opposite corners, 0 and 2047 for 64 by 32, so a clear
            // that covers just part of the target is noticed.
            for (const size_t pixel : {size_t(0), pixels.size() / 4 - 1})
            {
                EXPECT_EQ(pixels[pixel * 4 + 0], 255);
                // 0.5 * 255 is 127.5, which a driver may store as 127 or 128; 0 and 1 have exact
                // bytes.
                EXPECT_NEAR(pixels[pixel * 4 + 1], 128, 1);
                EXPECT_EQ(pixels[pixel * 4 + 2], 0);
                EXPECT_EQ(pixels[pixel * 4 + 3], 255);
            }
        }
        // Unbound first, because the texture is deleted at the end of the row and must not still
        // be the active target.
        ASSERT_TRUE(RenderTexture::SetActive(nullptr));
        // The first message is read only when there is one, since indexing an empty list is
        // undefined.
        EXPECT_EQ(log.Count(), 0) << (log.Count() > 0 ? log.Entries()[0].message : std::string());
        DeleteObjectImmediately(texture);
    }

    RenderSurfaceTextureMap::Cleanup();
    // Put back before the local real device is destroyed, so that the global pointer does not
    // outlast it.
    SetGfxDevice(previous);
}
}
