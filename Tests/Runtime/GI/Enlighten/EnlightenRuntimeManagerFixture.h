/*
 * Gives the runtime manager tests a small world of their own: stored lightmap settings, an archive
 * of GI files and a manager installed in the engine's slot. A test writes files with the
 * Add...Files helpers, names them in the scene mapping, and then calls SyncWithSceneMapping on the
 * manager, which reads the folder it is given. Files and mapping are independent, so a test can
 * name data that does not exist or store data that nothing names. The fixture restores the
 * previous settings and manager afterwards and checks that the kit's allocator has nothing left
 * alive.
 */
#pragma once

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
// Both folders start with the prefix that m_Archive is mounted for, so their files come from the
// fake archive.
inline constexpr const char* kFolderOfSceneA = "archive:/Scenes/GI/A";
inline constexpr const char* kFolderOfSceneB = "archive:/Scenes/GI/B";

// A system as the scene mapping names it: the kit's GUID (the input-system hash) and its data hash.
struct ManagedSystem
{
    Hash128 guid;
    Hash128 data;
};

// The two hashes share their first half and differ in the second, so code that confuses the GUID
// with the data hash finds nothing. The same number gives the same pair again.
inline ManagedSystem ManagedSystemNumber(uint64_t n)
{
    ManagedSystem system;
    system.guid.first = n;
    system.guid.second = 0x1111;
    system.data.first = n;
    system.data.second = 0x2222;
    return system;
}

// Stored lightmap settings with an empty mapping, no probes and realtime lightmaps on, giving the
// GI workers the share of the processors.
inline Bytes SettingsWithCPUUsage(int32_t usage, float bounceScale = 1.0f)
{
    // The values are unnamed and read back in order, so adding, removing or resizing one shifts
    // everything after it.
    gikit::test::ByteWriter writer;
    for (int i = 0; i < 5; ++i)
        writer.Put(int32_t(0));
    writer.Put(int32_t(0)).Put(int32_t(0)).Put(int32_t(0)); // no light probes
    writer.Put(int32_t(0)).Put(int32_t(LightmapSettings::kCombinedDirectional));
    writer.Put(bounceScale).Put(1.0f).Put(1.0f).Put(1.0f).Put(uint32_t(0));
    writer.Put(uint8_t(1)).Put(uint8_t(1)).Put(uint8_t(0)).Put(uint8_t(0));
    writer.Put(usage);
    return writer.Bytes();
}

// The active scene's lightmap settings, a GI folder per scene in an archive, the kit's allocator,
// and a runtime manager of the test's own in the engine's slot.
class EnlightenRuntimeManagerTest : public TextureTestFixture<RecordingGfxDevice>
{
protected:
    void SetUp() override
    {
        TextureTestFixture<RecordingGfxDevice>::SetUp();
        GetFileSystem()->Mount(&m_Archive);
        // The kit's allocator is installed before the manager is made, so that the manager's kit
        // allocations go through m_Allocator and can be checked at the end.
        m_Installed = std::make_unique<gikit::test::ScopedKitAllocator>(&m_Allocator);
        m_PreviousSettings = GetManagerInSlotIfAny(kLightmapSettingsSlot);
        m_PreviousManager = GetEnlightenRuntimeManager();
        m_Settings = std::make_unique<Produced<LightmapSettings>>();
        ReadStreamed<StreamedReader>(**m_Settings, SettingsWithCPUUsage(25));
        // The settings are in their slot before the manager is constructed, so it can find them
        // from the start.
        SetManagerInSlot(kLightmapSettingsSlot, m_Settings->object);
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        SetEnlightenRuntimeManager(m_Manager.get());
    }
    void TearDown() override
    {
        // The slot gets its old manager back first, so it never points to a destroyed one. The
        // manager must be gone before the allocation check, or its live objects would count as
        // leaks. The settings likewise leave their slot before they are freed.
        SetEnlightenRuntimeManager(m_PreviousManager);
        m_Manager.reset();
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
        SetManagerInSlot(kLightmapSettingsSlot, m_PreviousSettings);
        m_Probes.reset();
        m_Settings.reset();
        m_Installed.reset();
        GetFileSystem()->Unmount(&m_Archive);
        TextureTestFixture<RecordingGfxDevice>::TearDown();
    }

    // Refers to the live settings' mapping, so an edit takes effect at the next
    // SyncWithSceneMapping, without a separate store step.
    EnlightenSceneMapping& Mapping() { return (*m_Settings)->GetSceneMapping(); }

    void AddFile(const char* folder, const Hash128& hash, const char* kind, const gikit::test::ByteWriter& contents)
    {
        if (m_LeftOutKind == kind)
            return;
        m_Archive.AddFile(std::string(folder) + "/" + GIDataFileName(hash, kind), contents.Text());
    }

    // Every file of a system whose output is 4x4 texels, but the kind left out.
    void AddSystemFiles(const char* folder, const ManagedSystem& system, const char* leftOut = "")
    {
        m_LeftOutKind = leftOut;
        // The same GUID goes into the workspace, albedo material and radiosity core files. They
        // have to agree: a workspace with another GUID makes the kit refuse to allocate the
        // system.
        const gikit::Guid guid = ToKitGuid(system.guid);
        AddFile(folder, system.data, "iws.neo",
                gikit::test::KitDataHeader(gikit::kInputWorkspaceVersion).Put(guid).Put(int32_t(5)).Put(int32_t(2)));
        AddFile(folder, system.data, "vis", gikit::test::ByteWriter().Put(uint32_t(1)).Put(uint8_t(7)));
        AddFile(
            folder, system.data, "caw",
            gikit::test::KitDataHeader(gikit::kAlbedoMaterialDataVersion).Put(guid).Put(int32_t(2)).Put(int32_t(0)));
        AddFile(folder, system.data, "rsc.neo",
                gikit::test::KitDataHeader(gikit::kRadiosityCoreVersion)
                    .Put(guid)
                    .Put(int32_t(5))
                    .Put(int32_t(4))
                    .Put(int32_t(4))
                    .Put(int32_t(4))
                    .Put(int32_t(4)));
        AddFile(folder, system.data, "rgb",
                gikit::test::ByteWriter().Put(int32_t(1)).Put(int32_t(1)).Put(uint32_t(0xFF00FF00)));
        AddFile(folder, system.data, "ecm", gikit::test::ByteWriter().Put(int32_t(0)).Put(int32_t(0)));
        // Cleared so that later AddFile calls, direct or for probe sets, are not skipped.
        m_LeftOutKind.clear();
    }

    // A negative positionCount means one position per probe. Passing 2 probes and 1 position makes
    // a set that the manager rejects for the mismatch.
    void AddProbeSetFiles(const char* folder, const ManagedSystem& probeSet, int32_t probeCount,
                          int32_t positionCount = -1)
    {
        if (positionCount < 0)
            positionCount = probeCount;
        AddFile(folder, probeSet.data, "rpc.neo",
                gikit::test::KitDataHeader(gikit::kProbeSetCoreVersion)
                    .Put(ToKitGuid(probeSet.guid))
                    .Put(int32_t(5))
                    .Put(probeCount));
        // Each position takes 16 zero bytes after the four byte count, so two positions make a
        // file of 36 bytes.
        AddFile(folder, probeSet.data, "pos",
                gikit::test::ByteWriter().Put(uint32_t(positionCount)).Fill(16 * positionCount, 0));
    }

    // Adds only the mapping entry; the system's files are stored separately by AddSystemFiles. The
    // GUID becomes the input system hash and the data hash the radiosity system hash.
    void AddSystemToMapping(const ManagedSystem& system, int32_t atlasIndex, int32_t offsetX, int32_t offsetY)
    {
        EnlightenSystemInformation info;
        info.atlasIndex = atlasIndex;
        info.atlasOffsetX = offsetX;
        info.atlasOffsetY = offsetY;
        info.inputSystemHash = system.guid;
        info.radiositySystemHash = system.data;
        Mapping().m_Systems.push_back(info);
    }

    void AddAtlasToMapping(uint64_t hash, int32_t size, int32_t firstSystemId)
    {
        EnlightenSystemAtlasInformation atlas;
        atlas.atlasSize = size;
        atlas.atlasHash.first = hash;
        atlas.firstSystemId = firstSystemId;
        Mapping().m_SystemAtlases.push_back(atlas);
    }

    // The scene's light probes: the probe sets, each (data hash, probe count), one after another.
    void SetSceneProbes(const std::vector<std::pair<Hash128, int32_t>>& sets)
    {
        // The probes object is made on the first call and linked to the settings by instance ID.
        // Later calls refill the same object, so that link stays valid.
        if (m_Probes == nullptr)
        {
            m_Probes = std::make_unique<Produced<LightProbes>>();
            (*m_Settings)->SetLightProbes(PPtr<Object>((*m_Probes)->GetInstanceID()));
        }
        LightProbeData& data = (*m_Probes)->GetData();
        // Both lists are emptied first, so each call replaces the scene's probes instead of adding
        // to them.
        data.m_ProbeSets.clear();
        data.m_Positions.clear();
        for (const auto& set : sets)
        {
            ProbeSetIndex index;
            index.m_Hash = set.first;
            // A set starts where the positions so far end. Sets of 3 and 2 probes get offsets 0
            // and 3, which are also their places in the manager's probe output.
            index.m_Offset = static_cast<int32_t>(data.m_Positions.size());
            index.m_Size = set.second;
            data.m_ProbeSets.push_back(index);
            for (int32_t i = 0; i < set.second; ++i)
                data.m_Positions.push_back(Vector3f(0, 0, 0));
        }
    }

    // Dereferences without a check, so the update manager must exist; the tests call this after a
    // first SyncWithSceneMapping.
    gikit::UpdateManager& Kit() { return *m_Manager->GetUpdateManager(); }

    ScopedFileSystem m_FileSystem;
    FakeFileSystemHandler m_Archive{"archive:/"};
    std::string m_LeftOutKind;
    // Declared before m_Installed, which holds its address, and before m_Manager, so it outlives
    // both.
    gikit::Allocator m_Allocator;
    std::unique_ptr<gikit::test::ScopedKitAllocator> m_Installed;
    // The previous slot contents are borrowed: they are put back in TearDown and never freed here.
    Object* m_PreviousSettings = nullptr;
    IEnlighten* m_PreviousManager = nullptr;
    std::unique_ptr<Produced<LightmapSettings>> m_Settings;
    // Null until SetSceneProbes is called, even with no sets, so a test that uses the probes
    // object must call that first.
    std::unique_ptr<Produced<LightProbes>> m_Probes;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
};
}
