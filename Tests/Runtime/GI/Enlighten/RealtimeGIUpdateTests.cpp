// The per-frame GI step over a scene of one system in one atlas, a probe set, render settings and
// lights, with the kit stand-in solving on its own threads.

#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>

using namespace kestrum::test;

namespace
{
using gikit::test::ByteWriter;

constexpr const char* kFrameSceneFolder = "archive:/Frame/GI/Level";
constexpr int32_t kFrameOutputSide = 4;

// Stored lightmap settings: empty mapping, no probes, the GI switches and the CPU share.
Bytes FrameLightmapSettings(bool realtime, int32_t usage)
{
    ByteWriter writer;
    for (int i = 0; i < 8; ++i)
        writer.Put(int32_t(0));
    writer.Put(int32_t(0)).Put(int32_t(LightmapSettings::kCombinedDirectional));
    writer.Put(1.0f).Put(1.0f).Put(1.0f).Put(1.0f).Put(uint32_t(0));
    writer.Put(uint8_t(1)).Put(uint8_t(realtime ? 1 : 0)).Put(uint8_t(0)).Put(uint8_t(0));
    writer.Put(usage);
    return writer.Bytes();
}

int CountFrameMessages(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

ByteWriter FrameKitHeader(uint32_t version)
{
    ByteWriter writer;
    writer.Put(gikit::kDataMagic).Put(version);
    return writer;
}

class RealtimeGIUpdateTest : public GISceneTest
{
protected:
    void SetUp() override
    {
        GISceneTest::SetUp();
        m_Textures.Install(m_Device);
        GetFileSystem()->Mount(&m_Archive);
        gikit::InstallAllocator(&m_Allocator);
        m_Settings = std::make_unique<Produced<LightmapSettings>>();
        UseSettings(true, 25);
        SetManagerInSlot(kLightmapSettingsSlot, m_Settings->object);
        m_System.first = 0x51;
        m_System.second = 0x1111;
        m_Data.first = 0x51;
        m_Data.second = 0x2222;
        m_ProbeSet.first = 0x61;
        m_Instance.first = 0xABCD;
        WriteSceneData();
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        m_Manager->SyncWithSceneMapping(kFrameSceneFolder);
    }
    void TearDown() override
    {
        m_Manager.reset();
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
        m_Probes.reset();
        m_Settings.reset();
        gikit::UninstallAllocator();
        GetFileSystem()->Unmount(&m_Archive);
        m_Textures.Restore();
        GISceneTest::TearDown();
    }

    void UseSettings(bool realtime, int32_t usage)
    {
        ReadStreamed<StreamedReader>(**m_Settings, FrameLightmapSettings(realtime, usage));
    }

    void AddFrameFile(const Hash128& hash, const char* kind, const ByteWriter& contents)
    {
        const std::vector<uint8_t> bytes = contents.Bytes();
        m_Archive.AddFile(std::string(kFrameSceneFolder) + "/" + GIDataFileName(hash, kind),
                          std::string(bytes.begin(), bytes.end()));
    }

    // One system of 4 x 4 texels and two clusters, whose second material is the renderer
    // instance's; one probe set of one probe at the origin.
    void WriteSceneData()
    {
        const gikit::Guid guid = ToKitGuid(m_System);
        AddFrameFile(m_Data, "iws.neo",
                     FrameKitHeader(gikit::kInputWorkspaceVersion).Put(guid).Put(int32_t(5)).Put(int32_t(2)));
        AddFrameFile(m_Data, "vis", ByteWriter().Put(uint32_t(1)).Put(uint8_t(7)));
        ByteWriter materials =
            FrameKitHeader(gikit::kAlbedoMaterialDataVersion).Put(guid).Put(int32_t(2)).Put(int32_t(2));
        materials.Fill(32, 0).Put(m_Instance).Fill(16, 0);
        AddFrameFile(m_Data, "caw", materials);
        AddFrameFile(m_Data, "rsc.neo",
                     FrameKitHeader(gikit::kRadiosityCoreVersion)
                         .Put(guid)
                         .Put(int32_t(5))
                         .Put(kFrameOutputSide)
                         .Put(kFrameOutputSide)
                         .Put(kFrameOutputSide)
                         .Put(kFrameOutputSide));
        AddFrameFile(m_Data, "rgb", ByteWriter().Put(int32_t(1)).Put(int32_t(1)).Put(uint32_t(0xFF808080)));
        AddFrameFile(m_Data, "ecm", ByteWriter().Put(int32_t(0)).Put(int32_t(0)));
        AddFrameFile(m_ProbeSet, "rpc.neo",
                     FrameKitHeader(gikit::kProbeSetCoreVersion).Put(ToKitGuid(m_ProbeSet)).Put(int32_t(5)).Put(1));
        AddFrameFile(m_ProbeSet, "pos", ByteWriter().Put(uint32_t(1)).Fill(16, 0));

        EnlightenSceneMapping& mapping = (*m_Settings)->GetSceneMapping();
        EnlightenSystemInformation system;
        system.inputSystemHash = m_System;
        system.radiositySystemHash = m_Data;
        mapping.m_Systems.push_back(system);
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = 8;
        atlas.atlasHash.first = 0xA1;
        mapping.m_SystemAtlases.push_back(atlas);
        mapping.m_Probesets.push_back(m_ProbeSet);
        m_Probes = std::make_unique<Produced<LightProbes>>();
        (*m_Settings)->SetLightProbes(PPtr<Object>((*m_Probes)->GetInstanceID()));
        LightProbeData& probes = (*m_Probes)->GetData();
        ProbeSetIndex index;
        index.m_Hash = m_ProbeSet;
        index.m_Offset = 0;
        index.m_Size = 1;
        probes.m_ProbeSets.push_back(index);
        probes.m_Positions.push_back(Vector3f(0, 0, 0));
    }

    HLRTManager& Kit() { return *m_Manager->GetUpdateManager(); }
    // One frame, then every queued kit command and run.
    void Frame()
    {
        UpdateRealtimeGI(*m_Manager);
        Kit().Flush();
    }
    const uint8_t* IrradianceTexel(int32_t x, int32_t y)
    {
        Texture2D* texture = m_Manager->GetAtlasOutputTexture(m_Data, 0);
        EXPECT_NE(texture, nullptr);
        return texture->GetWritableTextureData()->GetPixels() + (size_t(y) * 8 + x) * 4;
    }
    // Holds the kit's update thread in a command until the returned promise is kept.
    std::shared_ptr<std::promise<void>> HoldKit()
    {
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        Kit().Submit([opened](gikit::UpdateManager&) { opened.wait(); });
        return gate;
    }

    RecordingGfxDevice m_Device;
    TextureDeviceSetup m_Textures;
    ScopedFileSystem m_FileSystem;
    FakeFileSystemHandler m_Archive{"archive:/"};
    gikit::Allocator m_Allocator;
    std::unique_ptr<Produced<LightmapSettings>> m_Settings;
    std::unique_ptr<Produced<LightProbes>> m_Probes;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    Hash128 m_System;
    Hash128 m_Data;
    Hash128 m_ProbeSet;
    Hash128 m_Instance;
};
}

// One directional light and a flat sky: the atlas texels are the surface (white until an albedo
// arrives) times sky plus light, and the probe is the sky as ambient plus the light as a
// directional term.
TEST_F(RealtimeGIUpdateTest, TheSolvedOutputIsTheSkyPlusTheLightOnTheTexelsAndTheProbe)
{
    GIAmbientSettings ambient;
    ambient.sky = ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f);
    SetAmbient(ambient);
    GILightSpec spec;
    spec.colour = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    spec.rotation = Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f); // shining down
    NewLight(spec);
    for (int frame = 0; frame < 3; ++frame)
        Frame();

    const ColorRGBAf sky = GetLinearAmbientSky(*m_RenderSettings);
    const float light = GammaToLinearSpace(0.5f);
    const float expected[3] = {sky.r + light, sky.g + light, sky.b + light};
    for (int32_t y = 0; y < kFrameOutputSide; ++y)
        for (int32_t x = 0; x < kFrameOutputSide; ++x)
        {
            const uint8_t* texel = IrradianceTexel(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(5.0f * texel[3] / 255.0f * texel[c] / 255.0f, expected[c], 1.0f / 255.0f)
                    << x << "," << y << " channel " << c;
        }

    SphericalHarmonicsL2 probe;
    probe.SetZero();
    probe.AddAmbient(sky);
    probe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), ColorRGBAf(light, light, light, 1.0f));
    ASSERT_EQ(m_Manager->GetProbeOutput().size(), 1u);
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_NEAR(m_Manager->GetProbeOutput()[0].sh[i], probe.sh[i], 1e-5f) << i;
}

TEST_F(RealtimeGIUpdateTest, WithRealtimeLightmapsOffNothingIsQueuedTickedOrUploaded)
{
    UseSettings(false, 25);
    const size_t renders = m_Manager->GetPendingAlbedoRenders().Size();
    ASSERT_GT(renders, 0u);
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
    Frame();
    std::shared_ptr<std::promise<void>> gate = HoldKit();
    UpdateRealtimeGI(*m_Manager); // ticks: the run waits behind the held command
    ASSERT_TRUE(Kit().IsBusy());
    m_Manager->GetPendingAlbedoRenders().Insert(m_System);
    m_Manager->GetPendingEmissions().push_back(
        EnlightenRuntimeManager::PendingEmission{m_System, m_Instance, Vector4f(0.5f, 0.5f, 0.5f, 1.0f)});
    GILightSpec spec;
    NewLight(spec);
    for (int frame = 0; frame < 3; ++frame)
        UpdateRealtimeGI(*m_Manager);
    EXPECT_EQ(m_Manager->GetPendingAlbedoRenders().Size(), 1u);
    EXPECT_EQ(m_Manager->GetPendingEmissions().size(), 1u);
    EXPECT_TRUE(m_Manager->GetCurrentLights().Empty());

    gate->set_value();
    Kit().Flush();
    Frame();
    EXPECT_TRUE(m_Manager->GetPendingAlbedoRenders().Empty());
    EXPECT_TRUE(m_Manager->GetPendingEmissions().empty());
    EXPECT_EQ(m_Manager->GetCurrentLights().Size(), 1u);
    RadiosityData* data = m_Manager->GetDataStore().FindRadiosityData(m_Data);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetEmissiveBuffer(), nullptr);
    EXPECT_NEAR(data->GetEmissiveBuffer()->clusters[1].x, 0.214f, 1e-3f) << "the instance's material";
    EXPECT_NEAR(data->GetEmissiveBuffer()->clusters[1].w, 1.0f, 1e-6f);
    const gikit::System* kitSystem = Kit().FindSystem(ToKitGuid(m_System));
    ASSERT_NE(kitSystem, nullptr);
    EXPECT_EQ(kitSystem->GetAlbedoData().emission, data->GetEmissiveBuffer()) << "the emission was uploaded";
}

TEST_F(RealtimeGIUpdateTest, AWorkerCountChangeRecreatesTheUpdateManagerFirst)
{
    GILightSpec spec;
    NewLight(spec);
    Frame();
    ASSERT_EQ(m_Manager->GetCurrentLights().Size(), 1u);
    const int before = m_Manager->GetWorkerThreadCount();
    UseSettings(true, 100);
    const int wanted = EnlightenRuntimeManager::ComputeWorkerThreadCount(m_Manager->GetProcessorCount());
    Frame();
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), wanted);
    EXPECT_EQ(Kit().GetLightCount(), 1u) << "the new manager got the light again in the same frame";
    EXPECT_NE(Kit().FindSystem(ToKitGuid(m_System)), nullptr);
    if (wanted == before)
        GTEST_SKIP() << "one processor: the share cannot change the count";
}

TEST_F(RealtimeGIUpdateTest, AnAlbedoUploadTheKitCannotTakeIsLoggedAndDropped)
{
    Frame();
    Hash128 unknown;
    unknown.first = 0xDEAD;
    m_Manager->GetPendingAlbedoUploads().Insert(unknown);
    LogEntryRecorder log;
    Frame();
    EXPECT_EQ(CountFrameMessages(log, "Failed to issue albedo update."), 1);
    EXPECT_TRUE(m_Manager->GetPendingAlbedoUploads().Empty());
    Frame();
    EXPECT_EQ(CountFrameMessages(log, "Failed to issue albedo update."), 1) << "not retried";
}

TEST_F(RealtimeGIUpdateTest, DirtyTexturesUploadOnceAndUnusedAtlasRecordsGo)
{
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    AtlasTextureRecord* record = m_Manager->FindRegisteredSystem(m_System)->GetAtlasRecord();
    ASSERT_NE(record, nullptr);
    m_Device.ClearCalls();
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
    unused->userCount.fetch_sub(1);
    Frame();
    EXPECT_EQ(m_Manager->GetAtlasTextures().Find(placement.atlasHash), nullptr);
    EXPECT_NE(m_Manager->GetAtlasTextures().Find(Hash128{0xA1, 0}), nullptr);
}
