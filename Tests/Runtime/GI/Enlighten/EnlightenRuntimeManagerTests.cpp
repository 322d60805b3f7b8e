#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Tests/Runtime/GI/Enlighten/EnlightenRuntimeManagerFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
using gikit::test::ByteWriter;
using gikit::test::KitDataHeader;
}

// Scene A, then B added, then A and B unloaded: each file is read once, the kit holds exactly the
// systems and probe sets the mapping names, the two systems of one atlas share its textures, and
// unloading the last scene leaves nothing registered, loaded or published.
TEST_F(EnlightenRuntimeManagerTest, SystemsAndProbeSetsFollowTheMappingThroughLoadsAndUnloads)
{
    const ManagedSystem a = ManagedSystemNumber(1);
    const ManagedSystem b = ManagedSystemNumber(2);
    const ManagedSystem probesOfA = ManagedSystemNumber(3);
    AddSystemFiles(kFolderOfSceneA, a);
    AddProbeSetFiles(kFolderOfSceneA, probesOfA, 2);
    AddSystemFiles(kFolderOfSceneB, b);
    AddAtlasToMapping(0xA7, 16, 0);
    AddSystemToMapping(a, 0, 0, 0);
    Mapping().m_Probesets.push_back(probesOfA.data);
    SetSceneProbes({{probesOfA.data, 2}});

    LogEntryRecorder log;
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    EXPECT_EQ(m_Archive.OpenAttempts(), 8);
    ASSERT_NE(m_Manager->GetUpdateManager(), nullptr);
    EXPECT_NE(Kit().FindSystem(ToKitGuid(a.guid)), nullptr);
    ASSERT_NE(Kit().FindProbeSet(ToKitGuid(probesOfA.guid)), nullptr);
    EXPECT_EQ(Kit().FindProbeSet(ToKitGuid(probesOfA.guid))->GetOutput(), m_Manager->GetProbeOutput()[0].sh);
    EXPECT_EQ(Kit().FindSystem(ToKitGuid(a.guid))->GetEnvironmentGuid(), ToKitGuid(m_Manager->GetEnvironmentGuid()));
    EXPECT_EQ(m_Manager->FindDataHash(a.guid), a.data);
    EXPECT_EQ(m_Manager->GetPendingAlbedoRenders().Size(), 1u);
    Texture2D* irradiance = m_Manager->GetAtlasOutputTexture(a.data, 0);
    ASSERT_NE(irradiance, nullptr);
    ASSERT_EQ((*m_Settings)->GetDynamicLightmapTextures().size(), 1u);
    EXPECT_EQ((*m_Settings)->GetDynamicLightmapTextures()[0].lightmap, irradiance->GetTextureID().value);

    // The same mapping again reads nothing and registers nothing new.
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    EXPECT_EQ(m_Archive.OpenAttempts(), 8);
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 1u);
    EXPECT_EQ(m_Manager->GetRegisteredProbeSetCount(), 1u);

    // B joins A's atlas: only B's six files are read, and both write into one record.
    AddSystemToMapping(b, 0, 4, 0);
    m_Manager->SyncWithSceneMapping(kFolderOfSceneB);
    EXPECT_EQ(m_Archive.OpenAttempts(), 14);
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 2u);
    AtlasTextureRecord* record = m_Manager->FindRegisteredSystem(a.guid)->GetAtlasRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, m_Manager->FindRegisteredSystem(b.guid)->GetAtlasRecord());
    EXPECT_EQ(record->userCount.load(), 2);

    // From here the kit runs its commands on its own thread.
    Kit().Tick();
    Kit().Flush();

    // A unloaded: its system, data and probes go; B keeps the shared textures.
    Mapping().m_Systems.erase(Mapping().m_Systems.begin());
    Mapping().m_SystemAtlases[0].firstSystemId = 0;
    Mapping().m_Probesets.clear();
    SetSceneProbes({});
    m_Manager->SyncWithSceneMapping("");
    Kit().Flush();
    EXPECT_EQ(m_Archive.OpenAttempts(), 14);
    EXPECT_EQ(Kit().FindSystem(ToKitGuid(a.guid)), nullptr);
    EXPECT_EQ(Kit().FindProbeSet(ToKitGuid(probesOfA.guid)), nullptr);
    EXPECT_EQ(m_Manager->GetDataStore().FindRadiosityData(a.data), nullptr);
    EXPECT_EQ(m_Manager->GetDataStore().FindProbeSetData(probesOfA.data), nullptr);
    EXPECT_NE(m_Manager->GetDataStore().FindRadiosityData(b.data), nullptr);
    EXPECT_EQ(m_Manager->FindDataHash(a.guid), Hash128());
    EXPECT_EQ(record->userCount.load(), 1);
    EXPECT_EQ(m_Manager->GetAtlasOutputTexture(b.data, 0), irradiance);
    EXPECT_TRUE(m_Manager->GetProbeOutput().empty());

    // B unloaded too: nothing is left but the update manager itself.
    Mapping().m_Systems.clear();
    Mapping().m_SystemAtlases.clear();
    m_Manager->SyncWithSceneMapping("");
    Kit().Flush();
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 0u);
    EXPECT_EQ(Kit().FindSystem(ToKitGuid(b.guid)), nullptr);
    EXPECT_EQ(m_Manager->GetDataStore().FindRadiosityData(b.data), nullptr);
    EXPECT_TRUE((*m_Settings)->GetDynamicLightmapTextures().empty());
    EXPECT_EQ(record->userCount.load(), 0);
    EXPECT_EQ(m_Allocator.LiveAllocationTexts(), std::vector<std::string>{"HLRTManager (properties)"});
    EXPECT_EQ(log.Count(), 0);
}

// Each failure is reported with the item's hash as 32 hex digits, and the item stays unregistered.
TEST_F(EnlightenRuntimeManagerTest, EachFailureIsLoggedByHashAndLeavesTheItemOut)
{
    const ManagedSystem missing = ManagedSystemNumber(0x10);
    const ManagedSystem withoutData = ManagedSystemNumber(0x11);
    const ManagedSystem outsideIndex = ManagedSystemNumber(0x12);
    const ManagedSystem tooLarge = ManagedSystemNumber(0x13);
    const ManagedSystem partial = ManagedSystemNumber(0x14);
    const ManagedSystem fewPositions = ManagedSystemNumber(0x15);
    AddProbeSetFiles(kFolderOfSceneA, fewPositions, 2, 1);
    AddSystemFiles(kFolderOfSceneA, partial, "caw");
    AddProbeSetFiles(kFolderOfSceneA, outsideIndex, 1);
    AddProbeSetFiles(kFolderOfSceneA, tooLarge, 5);
    AddAtlasToMapping(0xB1, 16, 0);
    AddSystemToMapping(missing, 0, 0, 0);
    AddSystemToMapping(partial, 0, 4, 4);
    for (const ManagedSystem& probeSet : {withoutData, outsideIndex, tooLarge, fewPositions})
        Mapping().m_Probesets.push_back(probeSet.data);
    // The scene's probes know three of the sets, and hold fewer probes than tooLarge has.
    SetSceneProbes({{withoutData.data, 1}, {tooLarge.data, 2}, {fewPositions.data, 2}});

    LogEntryRecorder log;
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    const std::string missingData = FormatHash128(missing.data);
    struct Expected
    {
        std::string message;
        int32_t mode;
    };
    const std::vector<Expected> expected = {
        {"Failed loading Enlighten system data for hash: 0x" + missingData, kLogModeError},
        {"Failed loading Enlighten system data for hash: 0x" + FormatHash128(partial.data), kLogModeError},
        {"Failed opening GI file: '" + GIDataFileName(partial.data, "caw") + "'.\n", kLogModeError},
        {"Error adding Enlighten system data: " + missingData + ". RadiosityData is missing.", kLogModeWarning},
        {"Error adding Enlighten probeset " + FormatHash128(withoutData.data) + ": Data not available.",
         kLogModeWarning},
        {"Error adding Enlighten probe set: probe set " + FormatHash128(tooLarge.data) +
             " has 5 probes from 1 on, past the 5 light probes of the scene.",
         kLogModeError},
        {"Error adding Enlighten probe set: probe set " + FormatHash128(fewPositions.data) +
             " has 2 probes but 1 positions.",
         kLogModeError},
        {"GI output for inputsystem: " + FormatHash128(missing.guid) + " (" + missingData + ") is missing.",
         kLogModeWarning},
    };
    for (const Expected& line : expected)
    {
        SCOPED_TRACE(line.message);
        bool found = false;
        for (const LogEntryRecorder::Entry& entry : log.Entries())
        {
            if (entry.message == line.message)
            {
                found = true;
                EXPECT_NE(entry.mode & line.mode, 0);
            }
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(missingData.size(), 32u);
    // The set the scene's probes do not know is left out without a word.
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        EXPECT_EQ(entry.message.find(FormatHash128(outsideIndex.data)), std::string::npos) << entry.message;
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 0u);
    EXPECT_EQ(m_Manager->GetRegisteredProbeSetCount(), 0u);
    // What loaded of the partial system went again; the next synchronisation tries it anew.
    EXPECT_EQ(m_Manager->GetDataStore().FindRadiosityData(partial.data), nullptr);
    const int opens = m_Archive.OpenAttempts();
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    EXPECT_GT(m_Archive.OpenAttempts(), opens);
    ASSERT_EQ((*m_Settings)->GetDynamicLightmapTextures().size(), 1u);
    EXPECT_EQ((*m_Settings)->GetDynamicLightmapTextures()[0].lightmap, 0u);
}

// What the kit refuses to allocate or register is logged by data hash; a second system or probe set
// of a GUID the kit holds already leaves the first one registered.
TEST_F(EnlightenRuntimeManagerTest, KitRefusalsAreLoggedAndKeepWhatIsRegistered)
{
    const ManagedSystem first = ManagedSystemNumber(0x80);
    ManagedSystem sameGuid = ManagedSystemNumber(0x81);
    sameGuid.guid = first.guid;
    const ManagedSystem mismatched = ManagedSystemNumber(0x82);
    AddSystemFiles(kFolderOfSceneA, first);
    AddSystemFiles(kFolderOfSceneA, sameGuid);
    AddSystemFiles(kFolderOfSceneA, mismatched);
    // The workspace of another system: the kit allocates nothing for the pair.
    AddFile(kFolderOfSceneA, mismatched.data, "iws.neo",
            KitDataHeader(gikit::kInputWorkspaceVersion).Put(gikit::Guid{9, 9}).Put(int32_t(5)).Put(int32_t(2)));
    AddAtlasToMapping(0xB2, 16, 0);
    for (const ManagedSystem& system : {first, sameGuid, mismatched})
        AddSystemToMapping(system, 0, 0, 0);
    const ManagedSystem probes = ManagedSystemNumber(0x83);
    ManagedSystem probesSameGuid = ManagedSystemNumber(0x84);
    probesSameGuid.guid = probes.guid;
    const ManagedSystem noProbes = ManagedSystemNumber(0x85);
    AddProbeSetFiles(kFolderOfSceneA, probes, 1);
    AddProbeSetFiles(kFolderOfSceneA, probesSameGuid, 1);
    AddProbeSetFiles(kFolderOfSceneA, noProbes, 0);
    for (const ManagedSystem& probeSet : {probes, probesSameGuid, noProbes})
        Mapping().m_Probesets.push_back(probeSet.data);
    SetSceneProbes({{probes.data, 1}, {probesSameGuid.data, 1}, {noProbes.data, 0}});

    LogEntryRecorder log;
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    // Each registration pass of the synchronisation tries again and says so again.
    std::set<std::string> messages;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        messages.insert(entry.message);
    const std::set<std::string> expected = {
        "Error adding Enlighten system " + FormatHash128(sameGuid.data) + ": Failed to add system to manager.",
        "Error adding Enlighten system " + FormatHash128(mismatched.data) + ": Failed to allocate system.",
        "Error adding Enlighten probe set: Failed to add probe set " + FormatHash128(probesSameGuid.data) +
            " to update manager.",
    };
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(m_Manager->FindDataHash(first.guid), first.data);
    EXPECT_NE(Kit().FindSystem(ToKitGuid(first.guid)), nullptr);
    EXPECT_EQ(m_Manager->FindDataHash(probes.guid), probes.data);
    EXPECT_EQ(Kit().FindProbeSet(ToKitGuid(probes.guid))->GetOutput(), m_Manager->GetProbeOutput()[0].sh);
    // The set of no probes at the end of the buffer is registered with no room of its own.
    EXPECT_NE(m_Manager->FindRegisteredProbeSet(noProbes.guid), nullptr);
}

// The probe output follows the scene's probe count; sets registered before it grew write into the
// new buffer at their new places, never into the freed one.
TEST_F(EnlightenRuntimeManagerTest, ProbeSetsWriteIntoTheProbeOutputAtTheirPlacesAfterItGrows)
{
    const ManagedSystem first = ManagedSystemNumber(0x20);
    const ManagedSystem second = ManagedSystemNumber(0x21);
    AddProbeSetFiles(kFolderOfSceneA, first, 2);
    AddProbeSetFiles(kFolderOfSceneB, second, 3);
    Mapping().m_Probesets.push_back(first.data);
    SetSceneProbes({{first.data, 2}});
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    ASSERT_EQ(m_Manager->GetProbeOutput().size(), 2u);

    Mapping().m_Probesets.push_back(second.data);
    SetSceneProbes({{second.data, 3}, {first.data, 2}});
    m_Manager->SyncWithSceneMapping(kFolderOfSceneB);
    const dynamic_array<SphericalHarmonicsL2>& output = m_Manager->GetProbeOutput();
    ASSERT_EQ(output.size(), 5u);
    ASSERT_NE(m_Manager->FindRegisteredProbeSet(first.guid), nullptr);
    ASSERT_NE(m_Manager->FindRegisteredProbeSet(second.guid), nullptr);
    EXPECT_EQ(m_Manager->FindRegisteredProbeSet(second.guid)->GetOutput(), output[0].sh);
    EXPECT_EQ(m_Manager->FindRegisteredProbeSet(first.guid)->GetOutput(), output[3].sh);
    EXPECT_EQ(Kit().FindProbeSet(ToKitGuid(first.guid)), m_Manager->FindRegisteredProbeSet(first.guid));
    // The kit writes a solve into every probe of each set: in the buffer, so ASan stays quiet.
    Kit().Tick();
    Kit().Flush();
}

TEST_F(EnlightenRuntimeManagerTest, WorkersAreTheCPUUsageShareOfTheProcessorsAndAtLeastOne)
{
    struct Case
    {
        int32_t usage;
        int processors;
        int workers;
    };
    const std::vector<Case> cases = {
        {25, 4, 1}, {0, 4, 1}, {100, 4, 4}, {150, 4, 4}, {50, 4, 2}, {33, 6, 1}, {34, 6, 2}, {-5, 8, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.usage);
        ReadStreamed<StreamedReader>(**m_Settings, SettingsWithCPUUsage(c.usage));
        EXPECT_EQ(EnlightenRuntimeManager::ComputeWorkerThreadCount(c.processors), c.workers);
    }
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    EXPECT_EQ(EnlightenRuntimeManager::ComputeWorkerThreadCount(8), 2);
}

// The scene's bounce, output scale and coherence threshold reach the kit with the applied mode;
// without lightmap settings they are all 1.
TEST_F(EnlightenRuntimeManagerTest, TheSceneGISettingsReachTheKitAndDefaultToOne)
{
    ReadStreamed<StreamedReader>(**m_Settings, SettingsWithCPUUsage(25, 0.5f));
    m_Manager->SyncWithSceneMapping("");
    gikit::UpdateParameters parameters = Kit().GetUpdateParameters();
    EXPECT_EQ(parameters.mode, 2);
    EXPECT_FLOAT_EQ(parameters.bounceScale, 0.5f);
    EXPECT_FLOAT_EQ(parameters.indirectOutputScale, 1.0f);
    EXPECT_FLOAT_EQ(parameters.unnamedFloat0, 0.2f);

    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    m_Manager->ApplyGISettings(false);
    parameters = Kit().GetUpdateParameters();
    EXPECT_FLOAT_EQ(parameters.bounceScale, 1.0f);
    EXPECT_FLOAT_EQ(parameters.indirectOutputScale, 1.0f);
    EXPECT_FLOAT_EQ(parameters.temporalCoherenceThreshold, 1.0f);
}

// A scene's GI folder lies beside the build's path of its build index, or beside its own path when
// it has none.
TEST_F(EnlightenRuntimeManagerTest, AScenesGIFolderLiesBesideItUnderItsName)
{
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder("A/B/Level.x", -1), "A/B/GI/Level");
    TestSceneBuildList build({"Built/First.scene", "Built/Deep/Second.scene"});
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder("A/B/Level.x", 1), "Built/Deep/GI/Second");
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder("A/B/Level.x", -1), "A/B/GI/Level");
    EXPECT_EQ(EnlightenRuntimeManager::GetSceneGIFolder("A/B/Level.x", 7), "A/B/GI/Level");
}

namespace
{
class GISceneLoader : public InstalledSceneLoader
{
public:
    AsyncOperation* QueueSceneLoad(Scene&, const char*, SceneLoadMode, bool) override { return nullptr; }
    void WaitForAllAsyncOperationsToComplete() override {}
};
}

// A loaded scene's lightmap settings tell the manager, which reads the GI folder beside the scene.
TEST_F(EnlightenRuntimeManagerTest, ALoadedScenesDataComesFromTheGIFolderBesideIt)
{
    const ManagedSystem system = ManagedSystemNumber(0x70);
    AddSystemFiles("archive:/Levels/GI/Cave", system);
    AddAtlasToMapping(0xA1, 8, 0);
    AddSystemToMapping(system, 0, 0, 0);
    ScopedEmptySceneManager scenes;
    GISceneLoader loader;
    Scene* scene = nullptr;
    scenes.Get().CreateSceneForLoading("archive:/Levels/Cave.scene", "level", "", SceneIdentifier{}, -1,
                                       kSceneLoadAdditive, false, &scene);
    ASSERT_NE(scene, nullptr);
    scenes.Get().BeginSceneIntegration(*scene);
    scenes.Get().EndSceneIntegration();
    // What the loading pipeline's after-awake step does for the active settings.
    SetManagerInSlot(kLightmapSettingsSlot, m_Settings->object);
    (*m_Settings)->OnSceneLoaded(scene->GetHandle(), nullptr, 0, 0);
    EXPECT_NE(m_Manager->FindRegisteredSystem(system.guid), nullptr);
    EXPECT_EQ(m_Archive.OpenAttempts(), 6);
}

// The kit's notice of new output marks the atlas texture of each written output for upload, once.
TEST_F(EnlightenRuntimeManagerTest, WrittenOutputsMarkTheirAtlasTexturesForUpload)
{
    const ManagedSystem system = ManagedSystemNumber(0x30);
    AddSystemFiles(kFolderOfSceneA, system);
    AddAtlasToMapping(0xC1, 8, 0);
    AddSystemToMapping(system, 0, 2, 2);
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    AtlasedSystem* registered = m_Manager->FindRegisteredSystem(system.guid);
    ASSERT_NE(registered, nullptr);
    AtlasTextureRecord* record = registered->GetAtlasRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(m_Manager->GetAtlasRowBytes(system.guid), 8 * 4);
    record->dirty[0] = false;
    registered->MarkOutputsUpdated(gikit::kIrradianceOutputFlag);
    EXPECT_TRUE(record->dirty[0]);
    EXPECT_FALSE(record->dirty[1]);
    EXPECT_EQ(registered->GetUpdatedOutputs(), 0u);
}

// A renderer's emission waits for the frame update; only renderers of a loaded system take one.
TEST_F(EnlightenRuntimeManagerTest, RendererRequestsReachOnlyRenderersOfALoadedSystem)
{
    const ManagedSystem system = ManagedSystemNumber(0x40);
    AddSystemFiles(kFolderOfSceneA, system);
    AddAtlasToMapping(0xD1, 8, 0);
    AddSystemToMapping(system, 0, 0, 0);
    Produced<MeshRenderer> renderer;
    Produced<MeshRenderer> stranger;
    EnlightenRendererInformation info;
    info.renderer = PPtr<Object>(renderer->GetInstanceID());
    info.instanceHash.first = 0x99;
    Mapping().m_Renderers.push_back(info);
    Mapping().RebuildRendererLookup();
    const Vector4f colour(0.5f, 0.5f, 0.5f, 1.0f);

    // Before the system's data is loaded there is nothing to write into.
    EXPECT_FALSE(m_Manager->UpdateRendererEmission(*renderer, colour));
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    m_Manager->GetPendingAlbedoRenders().Clear();
    EXPECT_TRUE(m_Manager->UpdateRendererEmission(*renderer, colour));
    EXPECT_FALSE(m_Manager->UpdateRendererEmission(*stranger, colour));
    ASSERT_EQ(m_Manager->GetPendingEmissions().size(), 1u);
    EXPECT_EQ(m_Manager->GetPendingEmissions()[0].systemGuid, system.guid);
    EXPECT_EQ(m_Manager->GetPendingEmissions()[0].instanceHash, info.instanceHash);

    EXPECT_TRUE(m_Manager->RequestRendererAlbedoUpdate(renderer->GetInstanceID()));
    EXPECT_FALSE(m_Manager->RequestRendererAlbedoUpdate(stranger->GetInstanceID()));
    EXPECT_EQ(m_Manager->GetPendingAlbedoRenders().Size(), 1u);

    // The surface inputs are made on first use and handed to the kit's system.
    EXPECT_TRUE(m_Manager->IssueAlbedoUpdate(system.guid));
    const gikit::SystemAlbedoData& albedo = Kit().FindSystem(ToKitGuid(system.guid))->GetAlbedoData();
    RadiosityData* data = m_Manager->GetDataStore().FindRadiosityData(system.data);
    EXPECT_EQ(albedo.albedo, data->GetAlbedoBuffer());
    EXPECT_EQ(albedo.emission, data->GetEmissiveBuffer());
    EXPECT_FALSE(m_Manager->IssueAlbedoUpdate(ManagedSystemNumber(0x41).guid));
}

// The lightmap settings tell the manager after a scene's unload, which then unregisters what the
// remaining mapping no longer names.
TEST_F(EnlightenRuntimeManagerTest, ASceneUnloadOfTheLightmapSettingsReachesTheManager)
{
    const ManagedSystem system = ManagedSystemNumber(0x50);
    AddSystemFiles(kFolderOfSceneA, system);
    AddAtlasToMapping(0xE1, 8, 0);
    AddSystemToMapping(system, 0, 0, 0);
    Mapping().ResetSceneRanges(7);
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    ASSERT_EQ(m_Manager->GetRegisteredSystemCount(), 1u);
    (*m_Settings)->OnSceneUnloaded(7);
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 0u);
    EXPECT_EQ(m_Manager->GetDataStore().FindRadiosityData(system.data), nullptr);
}

// The manager's end frees what it made: the atlas textures, the cube maps the kit asked for (which it
// was never handed) and every kit object but none of the scene's.
TEST_F(EnlightenRuntimeManagerTest, TheManagersEndDestroysItsTexturesAndCubeMaps)
{
    const ManagedSystem system = ManagedSystemNumber(0x90);
    AddSystemFiles(kFolderOfSceneA, system);
    AddAtlasToMapping(0xC9, 8, 0);
    AddSystemToMapping(system, 0, 0, 0);
    SetSceneProbes({});
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    Texture2D* irradiance = m_Manager->GetAtlasOutputTexture(system.data, 0);
    ASSERT_NE(irradiance, nullptr);
    const int32_t textureID = irradiance->GetInstanceID();
    gikit::GpuTextureAllocator* allocator = m_Manager->GetUpdateManager()->GetProperties().gpuTextureAllocator;
    ASSERT_NE(allocator, nullptr);
    EXPECT_EQ(allocator->CreateCubeMapTexture(8), nullptr);
    const std::vector<int32_t> cubemaps = static_cast<KestrumGPUTextureAllocator*>(allocator)->GetCubemapInstanceIDs();
    ASSERT_EQ(cubemaps.size(), 1u);
    ASSERT_NE(InstanceIDToObject(cubemaps[0]), nullptr);

    m_Manager.reset();
    EXPECT_EQ(InstanceIDToObject(textureID), nullptr);
    EXPECT_EQ(InstanceIDToObject(cubemaps[0]), nullptr);
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
    EXPECT_NE(InstanceIDToObject((*m_Probes)->GetInstanceID()), nullptr);
}
