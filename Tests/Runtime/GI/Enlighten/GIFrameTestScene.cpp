#include "Tests/Runtime/GI/Enlighten/GIFrameTestScene.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Support/TransferTestSupport.h"

#include <vector>

namespace kestrum::test
{
namespace
{
using gikit::test::ByteWriter;

constexpr const char* kFrameSceneFolder = "archive:/Frame/GI/Level";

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

ByteWriter FrameKitHeader(uint32_t version)
{
    ByteWriter writer;
    writer.Put(gikit::kDataMagic).Put(version);
    return writer;
}
}

int CountFrameMessages(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        if (entry.message.find(text) != std::string::npos)
            ++count;
    return count;
}

void GIFrameTest::SetUp()
{
    GISceneTest::SetUp();
    m_Textures.Install(m_Device);
    GetFileSystem()->Mount(&m_Archive);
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

void GIFrameTest::TearDown()
{
    m_Manager.reset();
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    m_Probes.reset();
    m_Settings.reset();
    GetFileSystem()->Unmount(&m_Archive);
    m_Textures.Restore();
    GISceneTest::TearDown();
}

void GIFrameTest::UseSettings(bool realtime, int32_t usage)
{
    ReadStreamed<StreamedReader>(**m_Settings, FrameLightmapSettings(realtime, usage));
}

void GIFrameTest::Frame()
{
    UpdateRealtimeGI(*m_Manager);
    Kit().Flush();
}

const uint8_t* GIFrameTest::IrradianceTexel(int32_t x, int32_t y)
{
    Texture2D* texture = m_Manager->GetAtlasOutputTexture(m_Data, 0);
    EXPECT_NE(texture, nullptr);
    return texture->GetWritableTextureData()->GetPixels() + (size_t(y) * 8 + x) * 4;
}

std::shared_ptr<std::promise<void>> GIFrameTest::HoldKit()
{
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    Kit().Submit([opened](gikit::UpdateManager&) { opened.wait(); });
    return gate;
}

void GIFrameTest::AddFrameFile(const Hash128& hash, const char* kind, const ByteWriter& contents)
{
    const std::vector<uint8_t> bytes = contents.Bytes();
    m_Archive.AddFile(std::string(kFrameSceneFolder) + "/" + GIDataFileName(hash, kind),
                      std::string(bytes.begin(), bytes.end()));
}

void GIFrameTest::WriteSceneData()
{
    const gikit::Guid guid = ToKitGuid(m_System);
    AddFrameFile(m_Data, "iws.neo",
                 FrameKitHeader(gikit::kInputWorkspaceVersion).Put(guid).Put(int32_t(5)).Put(int32_t(2)));
    AddFrameFile(m_Data, "vis", ByteWriter().Put(uint32_t(1)).Put(uint8_t(7)));
    ByteWriter materials = FrameKitHeader(gikit::kAlbedoMaterialDataVersion).Put(guid).Put(int32_t(2)).Put(int32_t(2));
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
}
