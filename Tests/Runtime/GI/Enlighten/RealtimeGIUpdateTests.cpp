// The per-frame GI step over a scene of one system in one atlas, a probe set, render settings and
// lights, with the kit stand-in solving on its own threads.

#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpload.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Tests/Runtime/GI/Enlighten/GIFrameTestScene.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
using RealtimeGIUpdateTest = GIFrameTest;
}

// One directional light and a flat sky: the atlas texels are the surface (white until an albedo
// arrives) times sky plus light, and the probe is the sky as ambient plus the light as a
// directional term.
TEST_F(RealtimeGIUpdateTest, TheSolvedOutputIsTheSkyPlusTheLightOnTheTexelsAndTheProbe)
{
    // Three different channel values, so that swapped channels would show in the comparison.
    GIAmbientSettings ambient;
    ambient.sky = ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f);
    SetAmbient(ambient);
    GILightSetup setup;
    setup.colour = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    setup.rotation = Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f); // shining down
    NewLight(setup);
    for (int frame = 0; frame < 3; ++frame)
        Frame();

    const ColorRGBAf sky = GetLinearAmbientSky(*m_RenderSettings);
    // The light's 0.5 is a gamma value, about 0.214 in linear space. Sky and light must be added
    // after conversion, since the sum of gamma values would be a different colour.
    const float light = GammaToLinearSpace(0.5f);
    const float expected[3] = {sky.r + light, sky.g + light, sky.b + light};
    for (int32_t y = 0; y < kFrameOutputSide; ++y)
        for (int32_t x = 0; x < kFrameOutputSide; ++x)
        {
            const uint8_t* texel = IrradianceTexel(x, y);
            // The texel stores a colour scaled by its alpha with a range of 5: alpha 51 and a
            // colour byte of 255 decode to 5 * 0.2 * 1 = 1.0. The tolerance leaves room for the
            // rounding to bytes.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(5.0f * texel[3] / 255.0f * texel[c] / 255.0f, expected[c], 1.0f / 255.0f)
                    << x << "," << y << " channel " << c;
        }

    SphericalHarmonicsL2 probe;
    probe.SetZero();
    probe.AddAmbient(sky);
    // The direction points up towards the light, opposite to the way it shines.
    probe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), ColorRGBAf(light, light, light, 1.0f));
    ASSERT_EQ(m_Manager->GetProbeOutput().size(), 1u);
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_NEAR(m_Manager->GetProbeOutput()[0].sh[i], probe.sh[i], 1e-5f) << i;
}

TEST_F(RealtimeGIUpdateTest, WithRealtimeLightmapsOffNothingIsQueuedTickedOrUploaded)
{
    UseSettings(false, 25);
    const size_t renders = m_Manager->GetPendingAlbedoRenders().Size();
    // Without something queued beforehand, the unchanged size checked below would prove nothing.
    ASSERT_GT(renders, 0u);
    // Drops the calls recorded during the setup, so that the upload count covers just the two
    // frames below.
    m_Device.ClearCalls();
    for (int frame = 0; frame < 2; ++frame)
        UpdateRealtimeGI(*m_Manager);
    EXPECT_EQ(Kit().GetCompletedRunCount(), 0u);
    EXPECT_EQ(m_Manager->GetPendingAlbedoRenders().Size(), renders);
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 0u);
    EXPECT_TRUE(m_Manager->GetCurrentLights().Empty());
}

// While a run is in flight every frame is skipped whole; the first frame after it takes what waited,
// emission colours included.
TEST_F(RealtimeGIUpdateTest, ABusyKitSkipsWholeFramesAndWhatWaitedIsTakenAfterIt)
{
    // Lets the work queued by the setup go through first; the counts of exactly one further down
    // rely on empty queues here.
    Frame();
    std::shared_ptr<std::promise<void>> gate = HoldKit();
    UpdateRealtimeGI(*m_Manager); // ticks: the run waits behind the held command
    ASSERT_TRUE(Kit().IsBusy());
    m_Manager->GetPendingAlbedoRenders().Insert(m_System);
    m_Manager->GetPendingEmissions().push_back(
        EnlightenRuntimeManager::PendingEmission{m_System, m_Instance, Vector4f(0.5f, 0.5f, 0.5f, 1.0f)});
    GILightSetup setup;
    NewLight(setup);
    // The kit is still busy, so these calls leave the queued render, the emission and the new
    // light alone. The light exists in the scene by now, yet the current list stays empty because
    // light changes are not collected either.
    for (int frame = 0; frame < 3; ++frame)
        UpdateRealtimeGI(*m_Manager);
    EXPECT_EQ(m_Manager->GetPendingAlbedoRenders().Size(), 1u);
    EXPECT_EQ(m_Manager->GetPendingEmissions().size(), 1u);
    EXPECT_TRUE(m_Manager->GetCurrentLights().Empty());

    // The order matters: the gate lets the held command finish, Flush waits for the run behind it,
    // and only then does the next frame find an idle kit. A frame issued earlier could be skipped
    // like the three before.
    gate->set_value();
    Kit().Flush();
    Frame();
    EXPECT_TRUE(m_Manager->GetPendingAlbedoRenders().Empty());
    EXPECT_TRUE(m_Manager->GetPendingEmissions().empty());
    EXPECT_EQ(m_Manager->GetCurrentLights().Size(), 1u);
    RadiosityData* data = m_Manager->GetDataStore().FindRadiosityData(m_Data);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetEmissiveBuffer(), nullptr);
    // The queued colour was 0.5 in gamma space, which is about 0.214 linear. The fourth component
    // is not converted and stays 1.
    EXPECT_NEAR(data->GetEmissiveBuffer()->clusters[1].x, 0.214f, 1e-3f) << "the instance's material";
    EXPECT_NEAR(data->GetEmissiveBuffer()->clusters[1].w, 1.0f, 1e-6f);
    const gikit::System* kitSystem = Kit().FindSystem(ToKitGuid(m_System));
    ASSERT_NE(kitSystem, nullptr);
    // Compares addresses: the kit's system has to refer to the very buffer that the data store
    // holds.
    EXPECT_EQ(kitSystem->GetAlbedoData().emission, data->GetEmissiveBuffer()) << "the emission was uploaded";
}

TEST_F(RealtimeGIUpdateTest, AWorkerCountChangeRecreatesTheUpdateManagerFirst)
{
    GILightSetup setup;
    NewLight(setup);
    Frame();
    ASSERT_EQ(m_Manager->GetCurrentLights().Size(), 1u);
    // Kept to find out at the end whether the new settings could change the count on this machine.
    const int before = m_Manager->GetWorkerThreadCount();
    UseSettings(true, 100);
    // Computed after UseSettings, since the share set there enters the result while the argument
    // carries just the processor count.
    const int wanted = EnlightenRuntimeManager::ComputeWorkerThreadCount(m_Manager->GetProcessorCount());
    Frame();
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), wanted);
    // Recreating the manager discards the lights it held. The light is unchanged since the last
    // frame, so a plain comparison with the current list would not send it again.
    EXPECT_EQ(Kit().GetLightCount(), 1u) << "the new manager got the light again in the same frame";
    EXPECT_NE(Kit().FindSystem(ToKitGuid(m_System)), nullptr);
    // Placed last so that the checks above run on every machine; the skip only reports that the
    // count did not change here.
    if (wanted == before)
        GTEST_SKIP() << "one processor: the share cannot change the count";
}

TEST_F(RealtimeGIUpdateTest, AnAlbedoUploadTheKitCannotTakeIsLoggedAndDropped)
{
    Frame();
    // A GUID that belongs to no system of the scene, so the upload has nothing to go to.
    Hash128 unknown;
    unknown.first = 0xDEAD;
    m_Manager->GetPendingAlbedoUploads().Insert(unknown);
    LogEntryRecorder log;
    Frame();
    EXPECT_EQ(CountFrameMessages(log, "Failed to issue albedo update."), 1);
    EXPECT_TRUE(m_Manager->GetPendingAlbedoUploads().Empty());
    Frame();
    // The recorder keeps its entries across frames, so a total that is still 1 means the second
    // frame logged nothing new.
    EXPECT_EQ(CountFrameMessages(log, "Failed to issue albedo update."), 1) << "not retried";
}

TEST_F(RealtimeGIUpdateTest, DirtyTexturesUploadOnceAndUnusedAtlasRecordsGo)
{
    // Lets the first solves and their uploads pass, so that the flags set below are the only cause
    // of uploads.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    AtlasTextureRecord* record = m_Manager->FindRegisteredSystem(m_System)->GetAtlasRecord();
    ASSERT_NE(record, nullptr);
    m_Device.ClearCalls();
    // Setting the flag twice still yields one upload, because it is a mark on the texture and not
    // a counter.
    record->dirty[0] = true;
    record->dirty[0] = true;
    Frame();
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u);
    EXPECT_FALSE(record->dirty[0]);

    // A texture destroyed while dirty only loses its flag.
    DestroyObjectHighLevel(m_Manager->GetAtlasOutputTexture(m_Data, 1));
    record->dirty[1] = true;
    m_Device.ClearCalls();
    Frame();
    EXPECT_FALSE(record->dirty[1]);
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 0u);

    // A record nobody writes into any more is released before the next frame looks at it.
    AtlasPlacement placement;
    placement.atlasHash.first = 0xB2;
    placement.atlasSize = 4;
    placement.outputWidth = 4;
    placement.outputHeight = 4;
    AtlasTextureRecord* unused = nullptr;
    ASSERT_NE(m_Manager->GetAtlasTextures().AcquireOutput(placement, 0, nullptr, unused), nullptr);
    // Gives back the use taken by AcquireOutput, so no user is left. The next frame may free the
    // record, which is why the check after it looks the atlas up by hash and does not touch this
    // pointer.
    unused->userCount.fetch_sub(1);
    Frame();
    EXPECT_EQ(m_Manager->GetAtlasTextures().Find(placement.atlasHash), nullptr);
    // The scene's own atlas still has a system writing into it and must survive the same pass.
    EXPECT_NE(m_Manager->GetAtlasTextures().Find(Hash128{0xA1, 0}), nullptr);
}

// The recording device reads nothing back: the render fails, and what the system had stays.
TEST_F(RealtimeGIUpdateTest, AFailedAlbedoRenderKeepsThePreviousImagesAndQueuesNoUpload)
{
    RadiosityData* data = m_Manager->GetDataStore().FindRadiosityData(m_Data);
    ASSERT_NE(data, nullptr);
    uint8_t* albedo = data->GetAlbedoTextureData();
    uint8_t* emissive = data->GetEmissiveTextureData();
    ASSERT_NE(albedo, nullptr);
    ASSERT_NE(emissive, nullptr);
    // Different fill bytes for the two images make it visible if one were copied over the other.
    // The size is four bytes for each texel of the square output.
    std::memset(albedo, 0x5A, kFrameOutputSide * kFrameOutputSide * 4);
    std::memset(emissive, 0x3C, kFrameOutputSide * kFrameOutputSide * 4);
    // The setup may have queued uploads; the queue must start empty for the later check to show
    // that a failed render adds none.
    m_Manager->GetPendingAlbedoUploads().Clear();
    EXPECT_FALSE(RenderSystemAlbedoAndEmission(m_Manager.get(), m_System));
    EXPECT_FALSE(m_Manager->RenderSystemAlbedo(m_System));
    EXPECT_TRUE(m_Manager->GetPendingAlbedoUploads().Empty());
    EXPECT_EQ(albedo[0], 0x5A);
    // The last byte of this image and the first byte of the other are checked, so a write at
    // either end would be noticed.
    EXPECT_EQ(emissive[kFrameOutputSide * kFrameOutputSide * 4 - 1], 0x3C);
    // A null manager and an unknown system are refused with false, the same result as a failed
    // render.
    EXPECT_FALSE(RenderSystemAlbedoAndEmission(nullptr, m_System));
    Hash128 unknown;
    unknown.first = 0x77;
    EXPECT_FALSE(RenderSystemAlbedoAndEmission(m_Manager.get(), unknown));
}
