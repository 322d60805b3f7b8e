/*
 * Exercises the update manager: what it refuses to allocate or register, how commands and update
 * runs reach its thread, and how output textures are attached and released. FormatSystemManager
 * makes FormatSystem objects, which hand out CountingTexture outputs, so a test can see which
 * outputs were requested and how many textures were released. The fixture puts its own allocator
 * and message handler around each test and finally checks that nothing is still allocated. Once
 * the update thread runs, tests call Flush before they look at the results of queued work.
 */
#include "Platform/Enlighten/KitMessages.h"
#include "Platform/Enlighten/KitUpdateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace gikit::test
{
namespace
{
// RecordKitMessage is a free function with no fixture to write to, so the messages go to a global;
// SetUp empties it so that one test's messages do not count in the next.
std::vector<std::string> g_KitMessages;

void RecordKitMessage(const char* message)
{
    g_KitMessages.push_back(message);
}

// An output texture over nothing but its format; it counts its releases.
class CountingTexture : public GpuTexture, public GpuTextureUpdater
{
public:
    CountingTexture(int32_t format, int& releases) : m_Format(format), m_Releases(releases) {}

    void Release() override
    {
        // The count goes up before KitDelete, because the object and its members are gone
        // afterwards.
        ++m_Releases;
        KitDelete(this);
    }
    GpuTextureUpdater* GetUpdater() override { return this; }
    void* GetTextureData(int) override { return nullptr; }
    int32_t GetRowPitch() const override { return 0; }
    void OutputWritten() override {}
    bool HasFormat(int32_t format) const override { return format == m_Format; }

private:
    int32_t m_Format;
    // Refers to the manager's counter, so releases can still be read once the texture itself is
    // gone.
    int& m_Releases;
};

// Gives each output a texture of the format it was told to use, or of the one the output asks for.
class FormatSystem : public System
{
public:
    FormatSystem(const RadiosityCore& core, const InputWorkspace& workspace, uint32_t flags, int& releases,
                 int wrongFormatOutput)
        : System(core, workspace, nullptr, flags),
          m_Releases(releases),
          m_WrongFormatOutput(wrongFormatOutput)
    {
    }

    // Output indices in the order they were asked for; a repeated request would show as an extra
    // entry.
    std::vector<int> requested;

protected:
    GpuTexture* CreateOutputTexture(int outputIndex, int32_t format) override
    {
        requested.push_back(outputIndex);
        // One more than the requested format is enough to make HasFormat answer false for the
        // chosen output. With the default of -1 no output is singled out.
        int32_t given = outputIndex == m_WrongFormatOutput ? format + 1 : format;
        // Made with KitNew because CountingTexture::Release ends in KitDelete.
        return KitNew<CountingTexture>("CountingTexture", given, m_Releases);
    }

private:
    int& m_Releases;
    int m_WrongFormatOutput;
};

// Replaces the factory method, so that AllocateSystem yields FormatSystem objects tied to this
// manager's release counter.
class FormatSystemManager : public UpdateManager
{
public:
    ~FormatSystemManager() override = default;
    int releases = 0;
    // Copied into a system when it is created, so a test has to set it before AllocateSystem.
    int wrongFormatOutput = -1;

protected:
    System* CreateSystem(const RadiosityCore& core, const InputWorkspace& workspace, const VisibilityData*,
                         uint32_t outputFlags) override
    {
        return KitNew<FormatSystem>("FormatSystem", core, workspace, outputFlags, releases, wrongFormatOutput);
    }
};

class KitUpdateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the test body runs, so that what the body allocates through the kit
        // shows up in m_Allocator.
        InstallAllocator(&m_Allocator);
        g_KitMessages.clear();
        SetMessageHandler(RecordKitMessage);
        m_Core.systemGuid = {1, 2};
        m_Core.outputWidth = 8;
        m_Core.outputHeight = 8;
        // Equal to the core's GUID, as AllocateSystem requires; the refusal test pairs the same
        // core with {1, 3} instead.
        m_Workspace.systemGuid = {1, 2};
        m_ProbeCore.probeSetGuid = {7, 7};
        m_ProbeCore.probeCount = 2;
    }
    void TearDown() override
    {
        SetMessageHandler(nullptr);
        // The test body's local manager is already destroyed here, so a system left registered at
        // the end of a test must have been freed by the manager, or it is listed as live.
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
        UninstallAllocator();
    }

    Allocator m_Allocator;
    RadiosityCore m_Core;
    InputWorkspace m_Workspace;
    ProbeSetCore m_ProbeCore;
    float m_ProbeOutput[54] = {};
    float m_ProbePositions[8] = {};
};
}

// Each call spoils one argument, so a null result points at that argument. The 4 stands where the
// accepted calls of other tests pass 9.
TEST_F(KitUpdateManagerTest, AllocationRefusesMissingOrMismatchedDataAndABadProbeOutput)
{
    FormatSystemManager manager;
    InputWorkspace otherWorkspace;
    otherWorkspace.systemGuid = {1, 3};
    EXPECT_EQ(manager.AllocateSystem(nullptr, &m_Workspace, nullptr, kIrradianceOutputFlag), nullptr);
    EXPECT_EQ(manager.AllocateSystem(&m_Core, nullptr, nullptr, kIrradianceOutputFlag), nullptr);
    EXPECT_EQ(manager.AllocateSystem(&m_Core, &otherWorkspace, nullptr, kIrradianceOutputFlag), nullptr);
    EXPECT_EQ(manager.AllocateProbeSet(nullptr, m_ProbePositions, 9, m_ProbeOutput), nullptr);
    EXPECT_EQ(manager.AllocateProbeSet(&m_ProbeCore, m_ProbePositions, 4, m_ProbeOutput), nullptr);
    EXPECT_EQ(manager.AllocateProbeSet(&m_ProbeCore, m_ProbePositions, 9, nullptr), nullptr);
    EXPECT_EQ(manager.AllocateProbeSet(&m_ProbeCore, nullptr, 9, m_ProbeOutput), nullptr);
    // Checked while the manager still exists, so a refused call cannot leave something behind for
    // the destructor to clean up.
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
}

TEST_F(KitUpdateManagerTest, RegistrationRefusesASecondObjectOfAGuidAndRemovalFreesOnlyKnownOnes)
{
    FormatSystemManager manager;
    System* system = manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, kIrradianceOutputFlag);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(manager.AddSystem(system));
    // This system has the same GUID {1, 2}, and the test keeps no pointer to it. The empty
    // allocation list further down therefore also shows that AddSystem frees a system it refuses.
    EXPECT_FALSE(manager.AddSystem(manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, 0)));
    EXPECT_FALSE(manager.AddSystem(nullptr));
    EXPECT_EQ(manager.FindSystem(m_Core.systemGuid), system);
    ProbeSet* probes = manager.AllocateProbeSet(&m_ProbeCore, m_ProbePositions, 9, m_ProbeOutput);
    ASSERT_TRUE(manager.AddProbeSet(probes));
    EXPECT_EQ(manager.FindProbeSet(m_ProbeCore.probeSetGuid), probes);

    manager.RemoveSystem({9, 9});
    EXPECT_EQ(manager.FindSystem(m_Core.systemGuid), system);
    // No Tick has been called, so there is no update thread and the removals are complete when the
    // calls return; the lookups need no Flush.
    manager.RemoveSystem(m_Core.systemGuid);
    manager.RemoveProbeSet(m_ProbeCore.probeSetGuid);
    EXPECT_EQ(manager.FindSystem(m_Core.systemGuid), nullptr);
    EXPECT_EQ(manager.FindProbeSet(m_ProbeCore.probeSetGuid), nullptr);
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
    // The GUID is free again once its system is gone.
    EXPECT_TRUE(manager.AddSystem(manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, 0)));
}

// Once ticked, commands run on the update thread in submission order; flush waits for all of them,
// and a second tick while a run is in flight queues no second run.
TEST_F(KitUpdateManagerTest, CommandsRunInOrderOnTheUpdateThreadAndATickQueuesAtMostOneRun)
{
    FormatSystemManager manager;
    ASSERT_TRUE(manager.AddSystem(manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, 0)));
    std::vector<int> order;
    std::thread::id mainThread = std::this_thread::get_id();
    manager.Submit([&](UpdateManager&) { order.push_back(0); });
    EXPECT_EQ(order, std::vector<int>{0}); // no thread yet: at once
    manager.Tick();
    manager.Flush();
    EXPECT_EQ(manager.GetCompletedRunCount(), 1u);
    EXPECT_FALSE(manager.IsBusy());

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool onOtherThread = false;
    // Blocks the update thread on the future, so the later commands and both ticks pile up behind
    // it while the main thread looks at the busy state.
    manager.Submit([&, released](UpdateManager&) {
        // Written on the update thread and read by the test only after Flush, so the two accesses
        // do not race.
        onOtherThread = std::this_thread::get_id() != mainThread;
        released.wait();
        order.push_back(1);
    });
    for (int i = 2; i < 6; ++i)
        manager.Submit([&order, i](UpdateManager&) { order.push_back(i); });
    manager.Tick();
    // The run queued by the tick before cannot finish while command 1 waits, so this tick finds it
    // in flight. The final count is thus 2, one from the start of the test and one from here, and
    // not 3.
    manager.Tick();
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_FALSE(manager.IsIdle());
    // Has to come before Flush, which would otherwise wait forever for the blocked command.
    release.set_value();
    manager.Flush();
    EXPECT_TRUE(manager.IsIdle());
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(onOtherThread);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(manager.GetCompletedRunCount(), 2u);
}

// A run over nothing solves nothing: ticks queue none until a system or probe set is registered,
// and none once the last one is removed, while commands still run on the update thread.
TEST_F(KitUpdateManagerTest, TicksQueueNoRunWhileNothingIsRegistered)
{
    FormatSystemManager manager;
    for (int frame = 0; frame < 3; ++frame)
        manager.Tick();
    manager.Flush();
    EXPECT_EQ(manager.GetCompletedRunCount(), 0u);
    EXPECT_FALSE(manager.IsBusy());

    ASSERT_TRUE(manager.AddProbeSet(manager.AllocateProbeSet(&m_ProbeCore, m_ProbePositions, 9, m_ProbeOutput)));
    manager.Tick();
    manager.Flush();
    EXPECT_EQ(manager.GetCompletedRunCount(), 1u);

    bool ranOnUpdateThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The update thread is already running, so the lookup of the removed GUID is left until after
    // Flush.
    manager.RemoveProbeSet(m_ProbeCore.probeSetGuid);
    manager.Submit([&](UpdateManager&) { ranOnUpdateThread = std::this_thread::get_id() != mainThread; });
    manager.Tick();
    manager.Flush();
    // Still 1 from the run over the probe set: the tick after the removal let the command run but
    // added no run.
    EXPECT_EQ(manager.GetCompletedRunCount(), 1u);
    EXPECT_TRUE(ranOnUpdateThread);
    EXPECT_EQ(manager.FindProbeSet(m_ProbeCore.probeSetGuid), nullptr);
}

// Registering a system gives each requested output a texture, on the registering thread; one of
// the wrong format is refused, reported and released, and update runs do not ask again.
TEST_F(KitUpdateManagerTest, RegistrationAttachesRequestedOutputsOfTheRightFormatOnly)
{
    FormatSystemManager manager;
    // Directionality gets a texture of the wrong format, while irradiance gets the one it asks
    // for.
    manager.wrongFormatOutput = kDirectionalityOutput;
    auto* system = static_cast<FormatSystem*>(
        manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, kIrradianceOutputFlag | kDirectionalityOutputFlag));
    manager.Tick(); // the update thread runs from here on
    manager.Flush();
    ASSERT_TRUE(manager.AddSystem(system));
    EXPECT_EQ(system->requested, (std::vector<int>{kIrradianceOutput, kDirectionalityOutput}));
    EXPECT_NE(system->GetOutputTexture(kIrradianceOutput), nullptr);
    EXPECT_EQ(system->GetOutputTexture(kDirectionalityOutput), nullptr);
    // The refused directionality texture accounts for this release; removing the system later
    // releases the irradiance texture and brings the count to 2.
    EXPECT_EQ(manager.releases, 1);
    ASSERT_EQ(g_KitMessages.size(), 1u);
    EXPECT_NE(g_KitMessages[0].find("format"), std::string::npos);
    manager.Tick();
    manager.Flush();
    EXPECT_EQ(system->requested.size(), 2u);
    manager.RemoveSystem(m_Core.systemGuid);
    // The update thread is running, so the removal has to be waited for before the count is read.
    manager.Flush();
    EXPECT_EQ(manager.releases, 2);
}

// The scene's parameters are a command: they take effect on the update thread, in order.
TEST_F(KitUpdateManagerTest, UpdateParametersArriveAsACommand)
{
    FormatSystemManager manager;
    manager.Tick();
    manager.Flush();
    // Checks the defaults first, so that 2 and 0.5 further down can only come from the command.
    EXPECT_EQ(manager.GetUpdateParameters().mode, 1);
    EXPECT_FLOAT_EQ(manager.GetUpdateParameters().bounceScale, 0.9f);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the update thread, so the new parameters have to queue behind this command.
    manager.Submit([released](UpdateManager&) { released.wait(); });
    UpdateParameters parameters;
    parameters.mode = 2;
    parameters.bounceScale = 0.5f;
    manager.SetUpdateParameters(parameters);
    release.set_value();
    manager.Flush();
    EXPECT_EQ(manager.GetUpdateParameters().mode, 2);
    EXPECT_FLOAT_EQ(manager.GetUpdateParameters().bounceScale, 0.5f);
}

// A new system already has the empty GUID, so setting that again raises no flag, while {4, 4}
// differs and raises exactly kEnvironmentChanged.
TEST_F(KitUpdateManagerTest, AnEnvironmentChangeMarksTheSystemForItsNextSolveOnlyWhenItDiffers)
{
    FormatSystemManager manager;
    System* system = manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, 0);
    ASSERT_NE(system, nullptr);
    system->SetEnvironmentGuid({});
    EXPECT_EQ(system->GetUpdateFlags(), 0u);
    system->SetEnvironmentGuid({4, 4});
    EXPECT_EQ(system->GetUpdateFlags(), kEnvironmentChanged);
    EXPECT_EQ(system->GetEnvironmentGuid(), (Guid{4, 4}));
    // The system was never passed to AddSystem, so the test still owns it and must delete it
    // before TearDown looks for live allocations.
    KitDelete(system);
}
}
