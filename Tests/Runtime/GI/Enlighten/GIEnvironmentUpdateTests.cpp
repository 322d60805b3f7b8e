/*
 * Tests how the ambient settings become the environment cube handed to the lighting kit, without a
 * graphics device. Most go through UpdateEnvironment, which compares a hash of the settings with
 * the last one, captures into the shared buffer on a change and queues the result for the kit. The
 * rest call the hash, the capture and the face conversion directly.
 */
#include "Runtime/GI/Enlighten/GIEnvironmentUpdate.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Platform/Enlighten/KitMultithreadUpdateManager.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/GISettings.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kTestEnvironmentResolution = 8;

// A kit manager that creates no systems, which is enough here because the tests ask it just for
// its environment.
class EnvironmentRecordingKit : public gikit::MultithreadCpuUpdateManager
{
public:
    EnvironmentRecordingKit() : gikit::MultithreadCpuUpdateManager(gikit::UpdateManagerProperties()) {}

protected:
    gikit::System* CreateSystem(const gikit::RadiosityCore&, const gikit::InputWorkspace&, const gikit::VisibilityData*,
                                uint32_t) override
    {
        return nullptr;
    }
};

class GIEnvironmentUpdateTest : public GISceneTest
{
protected:
    void SetUp() override
    {
        GISceneTest::SetUp();
        m_Guid.second = 8;
    }
    void TearDown() override
    {
        m_Kit.Flush();
        GISceneTest::TearDown();
    }
    void Update()
    {
        // The buffer and last hash carry over from call to call, which is how a second update can
        // see that nothing changed. The flush is needed before the kit's state is examined.
        UpdateEnvironment(&m_Kit, m_GI, m_RenderSettings, m_Guid, kTestEnvironmentResolution, m_Buffer, m_LastHash);
        m_Kit.Flush();
    }
    // Four floats per texel and 64 texels per face, so this fits resolution 8 alone: face 5, texel
    // 63 starts at float 1532.
    const float* Texel(int face, int index) const { return m_Buffer.GetData() + (face * 64 + index) * 4; }

    gikit::Allocator m_Allocator;
    // Declared before the kit, so the allocator stays installed until the kit has been destroyed.
    gikit::test::ScopedKitAllocator m_KitAllocator{&m_Allocator};
    EnvironmentRecordingKit m_Kit;
    GISettings m_GI;
    Hash128 m_Guid;
    GIEnvironmentBuffer m_Buffer;
    Hash128 m_LastHash;
};
}

TEST_F(GIEnvironmentUpdateTest, AChangedSkyIsCapturedOnceAndAnUnchangedOneCausesNoCapture)
{
    GIAmbientSettings ambient;
    ambient.sky = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    SetAmbient(ambient);
    Update();
    // 6 faces * 64 texels * 16 bytes.
    EXPECT_EQ(m_Buffer.GetSize(), 6144u);
    EXPECT_TRUE(m_Kit.HasEnvironment());
    EXPECT_TRUE(m_LastHash.IsValid());
    // The settings are in gamma space and the cube is linear: green 0.25 becomes about 0.05, while
    // blue 1 stays 1.
    EXPECT_NEAR(m_Kit.GetEnvironmentAverage().y, GammaToLinearSpace(0.25f), 1e-6f);
    EXPECT_FLOAT_EQ(Texel(5, 63)[2], 1.0f);

    // Wiping the buffer exposes a needless capture, which would write the sky colour back.
    std::memset(m_Buffer.GetData(), 0, m_Buffer.GetSize());
    Update();
    EXPECT_EQ(Texel(0, 0)[0], 0.0f) << "no capture without a change";

    ambient.intensity = 0.0f;
    SetAmbient(ambient);
    Update();
    EXPECT_FALSE(m_Kit.HasEnvironment()) << "an environment without light is removed";
    // The hash is cleared together with the environment, so turning the light on again counts as a
    // change.
    EXPECT_FALSE(m_LastHash.IsValid());
}

TEST_F(GIEnvironmentUpdateTest, TheEnvironmentIsRealtimeOnlyWithRealtimeLightmapsAndModeZeroOrNoBakedOnes)
{
    SetAmbient(GIAmbientSettings());
    const struct
    {
        bool realtime;
        bool baked;
        uint32_t mode;
        bool expected;
    } cases[] = {{true, true, 0, true}, {true, true, 1, false}, {true, false, 1, true}, {false, false, 0, false}};
    for (const auto& test : cases)
    {
        m_GI.m_EnableRealtimeLightmaps = test.realtime;
        m_GI.m_EnableBakedLightmaps = test.baked;
        m_GI.m_EnvironmentLightingMode = test.mode;
        // With both lightmap kinds on, mode 0 gives a valid hash and mode 1 does not. Without
        // baked ones mode 1 is valid too, and without realtime ones mode 0 is not.
        EXPECT_EQ(GetRealtimeEnvironmentHash(m_GI, m_RenderSettings).IsValid(), test.expected)
            << test.realtime << test.baked << test.mode;
    }
    EXPECT_FALSE(GetRealtimeEnvironmentHash(GISettings(), nullptr).IsValid());
}

TEST_F(GIEnvironmentUpdateTest, AGradientFillsSkyUpGroundDownAndTheEquatorAround)
{
    GIAmbientSettings ambient;
    ambient.mode = kAmbientModeTrilight;
    ambient.sky = ColorRGBAf(1, 0, 0, 1);
    ambient.equator = ColorRGBAf(0, 1, 0, 1);
    ambient.ground = ColorRGBAf(0, 0, 1, 1);
    SetAmbient(ambient);
    ASSERT_TRUE(m_Buffer.Resize(EnvironmentBufferBytes(kTestEnvironmentResolution)));
    ASSERT_TRUE(CaptureEnvironment(kTestEnvironmentResolution, m_Buffer.GetData(), *m_RenderSettings));
    // Faces run +X, -X, +Y, -Y, +Z, -Z, so index 2 has the sky's red, index 3 the ground's blue
    // and the four sides the equator's green.
    const float expected[6][3] = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    for (int face = 0; face < 6; ++face)
        for (int index : {0, 27, 63})
        {
            const float* texel = Texel(face, index);
            EXPECT_EQ(std::vector<float>(texel, texel + 4),
                      (std::vector<float>{expected[face][0], expected[face][1], expected[face][2], 1.0f}))
                << face << ":" << index;
        }
    EXPECT_FALSE(CaptureEnvironment(kTestEnvironmentResolution, nullptr, *m_RenderSettings));
}

// Without a graphics device the skybox cannot be rendered: the kit is told there is no
// environment and the hash is kept, so the capture is tried again only after the next change.
TEST_F(GIEnvironmentUpdateTest, AFailedSkyboxCaptureRemovesTheEnvironmentAndKeepsTheHash)
{
    GIAmbientSettings ambient;
    SetAmbient(ambient);
    Update();
    // An environment has to be present first, or its absence after the failed capture would prove
    // nothing.
    ASSERT_TRUE(m_Kit.HasEnvironment());
    Material* skybox = Material::CreateNew(0, 0);
    ambient.mode = kAmbientModeSkybox;
    ambient.skybox.SetInstanceID(skybox->GetInstanceID());
    SetAmbient(ambient);
    Update();
    EXPECT_FALSE(m_Kit.HasEnvironment());
    EXPECT_TRUE(m_LastHash.IsValid());
    DeleteObjectImmediately(skybox);

    // A cube that cannot be had (no bytes at this resolution) is not written: no environment.
    ambient.mode = 3;
    // The material is gone by now, so the reference to it is cleared before the settings are used
    // again.
    ambient.skybox = PPtr<Object>();
    SetAmbient(ambient);
    Update();
    ASSERT_TRUE(m_Kit.HasEnvironment());
    // The new intensity changes the hash. Without it the update would see no change and leave the
    // old environment in place.
    ambient.intensity = 0.5f;
    SetAmbient(ambient);
    // Called directly because Update fixes the resolution at 8. Resolution 0 needs 0 bytes, and
    // the buffer ends up empty.
    UpdateEnvironment(&m_Kit, m_GI, m_RenderSettings, m_Guid, 0, m_Buffer, m_LastHash);
    m_Kit.Flush();
    EXPECT_FALSE(m_Kit.HasEnvironment());
    EXPECT_EQ(m_Buffer.GetData(), nullptr);
    EXPECT_EQ(m_Buffer.GetSize(), 0u);
}

TEST_F(GIEnvironmentUpdateTest, CapturedFacesConvertBytesAndFloatsToLinearColour)
{
    ASSERT_TRUE(m_Buffer.Resize(EnvironmentBufferBytes(2)));
    std::memset(m_Buffer.GetData(), 0, m_Buffer.GetSize());
    Image bytes(2, 2, kTexFormatARGB32);
    for (int32_t i = 0; i < 4; ++i)
    {
        uint8_t* texel = bytes.GetImageData() + i * 4;
        // Bytes lie in the order alpha, red, green, blue. Alpha is 0 here, yet the converted texel
        // must have 1.
        texel[0] = 0; // alpha is never read
        texel[1] = 255;
        texel[2] = 128;
        texel[3] = 0;
    }
    ConvertCapturedFace(m_Buffer.GetData(), 2, 1.0f, bytes, 1);
    // A face of 2 by 2 has four texels, so face 1 starts at float 16.
    const float* face1 = m_Buffer.GetData() + 4 * 4;
    EXPECT_EQ(face1[0], 1.0f) << "255 is exactly 1";
    EXPECT_FLOAT_EQ(face1[1], GammaToLinearSpace(128.0f / 255.0f));
    EXPECT_EQ(face1[2], 0.0f);
    EXPECT_EQ(face1[3], 1.0f);
    EXPECT_EQ(m_Buffer.GetData()[0], 0.0f) << "face 0 untouched";

    Image floats(2, 2, kTexFormatRGBAFloat);
    // Red lies above 1 to reach the range bytes cannot hold: it becomes 2 to the power 2.2, about
    // 4.59, while 0.5 takes the same curve as the byte colours.
    const float value[4] = {2.0f, 0.5f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 4; ++i)
        std::memcpy(floats.GetImageData() + i * 16, value, sizeof(value));
    ConvertCapturedFace(m_Buffer.GetData(), 2, 1.0f, floats, 2);
    const float* face2 = m_Buffer.GetData() + 8 * 4;
    EXPECT_FLOAT_EQ(face2[0], std::pow(2.0f, 2.2f)) << "gamma colour space";
    EXPECT_FLOAT_EQ(face2[1], GammaToLinearSpace(0.5f));

    Image other(2, 2, kTexFormatRGB24);
    ConvertCapturedFace(m_Buffer.GetData(), 2, 1.0f, other, 3);
    // Float 48 is the start of face 3, still zero from the memset.
    EXPECT_EQ(m_Buffer.GetData()[12 * 4], 0.0f) << "other formats leave the face";
}
