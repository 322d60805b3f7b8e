// Loading the global managers in the two start-up phases from a persistent manager that stores
// them: the phase-one order and its failure, slots of unregistered classes, the preload data and
// the instance-ID floors.

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
const char* const kFile = kGlobalManagersFileName;
const char* const kPreloadFile = kGlobalManagersPreloadFileName;
// The number in the message is the slot index, 10, while the manager's local identifier in the
// file is 11. The tests compare the whole text, line breaks included.
const char* const kBuildSettingsFailure = "Failed to load BuildSettings (internal index #10).\r\nMost likely data "
                                          "file is corrupted, or built with mismatching\r\neditor and platform support "
                                          "versions.";

// Each test stores managers in a fake persistent manager, runs a loading phase, and then compares
// the identifiers asked for with the slots filled. The slot table and the object registry outlive
// a fixture, so SetUp and TearDown have to empty the one and delete the test's objects from the
// other.
class GlobalManagersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        InitializeManagerSlotTable();
        ClearManagerTable();
        m_Persistent.produceUnbuilt = [](int32_t classID) -> Object* { return ProduceStandIn(classID); };
        m_Persistent.resetLoadedObjects = true;
    }
    void TearDown() override
    {
        // The slots are emptied before the objects are deleted, so no slot is left pointing at a
        // deleted manager.
        ClearManagerTable();
        // Adds what the phases asked for to the IDs that Store noted. This works on a copy, so the
        // list of the fake is not being walked while the fake is called.
        const auto requests = m_Persistent.pathRequests;
        for (const auto& [path, localIdentifier] : requests)
            m_Known.push_back(m_Persistent.GetInstanceIDFromPathAndFileID(path.c_str(), localIdentifier));
        for (int32_t id : m_Known)
        {
            // Skips IDs that have no object: those not loaded, and those listed twice whose object
            // is already deleted.
            if (Object* object = FindRegisteredObjectOnMainThread(id))
                DeleteObjectImmediately(object);
        }
        m_Known.clear();
    }

    // Every slot's manager of its own class, unless replaced.
    void StoreManagers(int wrongSlot = -1, int32_t wrongClassID = 0)
    {
        // Slot n is stored under local identifier n + 1. A class ID of -1 stores nothing, so
        // StoreManagers(slot, -1) leaves that one manager out, while another class ID puts an
        // object of the wrong class in its place.
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        {
            const int32_t classID = slot == wrongSlot ? wrongClassID : GetManagerSlotClassID(slot);
            if (classID != -1)
                Store(kFile, slot + 1, classID);
        }
    }
    // The preload data, registered at once, listing two assets of the preload file.
    PreloadData* StorePreloadData()
    {
        const int32_t id = Store(kPreloadFile, 1, PreloadData::kClassID);
        // Produced here under the ID of the stored entry, so that the phase finds a live object
        // whose asset list the test has filled.
        PreloadData* preload = static_cast<PreloadData*>(
            ClassRegistry::Produce(PreloadData::kClassID, id, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Assets = {Store(kPreloadFile, 2, 28), Store(kPreloadFile, 3, 21)};
        // The assets are named by instance ID and are not loaded yet; phase two has to do that.
        for (int32_t asset : m_Assets)
            preload->m_Assets.push_back(PPtr<Object>(asset));
        return preload;
    }
    // The local identifiers of the managers file that were asked for, in order.
    std::vector<int64_t> RequestedManagers() const
    {
        std::vector<int64_t> identifiers;
        for (const auto& [path, localIdentifier] : m_Persistent.pathRequests)
        {
            // Requests for the preload file are left out, as its identifiers start at 1 too and
            // would look like managers.
            if (path == kFile)
                identifiers.push_back(localIdentifier);
        }
        return identifiers;
    }
    std::vector<int> FilledSlots() const
    {
        std::vector<int> slots;
        // Scans upwards over all manager slots, not just the global ones, so a manager put in a
        // later slot would show up. The result is in slot order, whatever the loading order was.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
        {
            if (HasManagerInSlot(slot))
                slots.push_back(slot);
        }
        return slots;
    }

    int32_t Store(const char* path, int64_t localIdentifier, int32_t classID)
    {
        const int32_t id = m_Persistent.AddStoredObjectAtPath(path, localIdentifier, classID);
        // Noting the ID here is what lets TearDown delete the object later.
        m_Known.push_back(id);
        return id;
    }

    FakePersistentManager m_Persistent;
    std::vector<int32_t> m_Assets;
    std::vector<int32_t> m_Known;
};

TEST_F(GlobalManagersTest, TheSlotTableKnowsTheClassOfEverySlot)
{
    // -1 stands for a slot whose class is not registered: the name is still known, but there is no
    // manager to load. The class ID must be the same from the function and from the table.
    const struct
    {
        int slot;
        const char* name;
        int32_t classID;
    } rows[] = {{0, "PlayerSettings", 129},
                {2, "TagManager", 78},
                {7, "TimeManager", 5},
                {8, "DelayedCallManager", 98},
                {12, "ResourceManager", 147},
                {15, "NavMeshAreas", -1},
                {17, "KestrumAdsSettings", -1},
                {18, "ClusterInputManager", -1},
                {19, "RuntimeInitializeOnLoadManager", 300},
                {20, "CloudWebServicesManager", -1},
                {21, "KestrumAnalyticsManager", -1},
                {23, "SceneSettings", -1},
                {24, "RenderSettings", 104},
                {26, "NavMeshSettings", -1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(GetManagerSlotClassName(row.slot), row.name);
        EXPECT_EQ(GetManagerSlotClassID(row.slot), row.classID);
        EXPECT_EQ(GetManagerTable().classIDs[row.slot], row.classID);
    }
}

TEST_F(GlobalManagersTest, PhaseOneLoadsItsSixManagersInOrder)
{
    StoreManagers();
    EXPECT_EQ(LoadGlobalManagersNoGraphics(kFile), CoreString(""));
    // Local identifiers are one above the slots, so this order means slots 0, 1, 10, 6, 11, 19.
    // FilledSlots lists the same six in ascending order.
    EXPECT_EQ(RequestedManagers(), (std::vector<int64_t>{1, 2, 11, 7, 12, 20}));
    EXPECT_EQ(FilledSlots(), (std::vector<int>{0, 1, 6, 10, 11, 19}));
    EXPECT_NE(GetRuntimeInitializeOnLoadManager(), nullptr);
}

TEST_F(GlobalManagersTest, PhaseOneStopsAtAManagerOfTheWrongClass)
{
    // An object of class 47 is stored where BuildSettings belongs, so there is something to load
    // but it must not be accepted.
    StoreManagers(kBuildSettingsSlot, 47);
    EXPECT_EQ(LoadGlobalManagersNoGraphics(kFile), CoreString(kBuildSettingsFailure));
    // The third request is the failing one; the three managers after it are not asked for and
    // their slots stay empty.
    EXPECT_EQ(RequestedManagers(), (std::vector<int64_t>{1, 2, 11}));
    EXPECT_FALSE(HasManagerInSlot(kGraphicsSettingsSlot));
    EXPECT_FALSE(HasManagerInSlot(kQualitySettingsSlot));
    EXPECT_FALSE(HasManagerInSlot(kRuntimeInitializeOnLoadManagerSlot));
}

TEST_F(GlobalManagersTest, PhaseOneStopsAtAMissingManager)
{
    // Nothing is stored for this slot, and the failure text is the same as for a wrong class.
    StoreManagers(kBuildSettingsSlot, -1);
    EXPECT_EQ(LoadGlobalManagersNoGraphics(kFile), CoreString(kBuildSettingsFailure));
    EXPECT_FALSE(HasManagerInSlot(kBuildSettingsSlot));
}

TEST_F(GlobalManagersTest, PhaseTwoFillsTheRegisteredSlotsLoadsThePreloadedAssetsAndRaisesTheFloors)
{
    // A missing manager is no failure in phase two: the audio manager is asked for as identifier
    // 4, slot 3 stays empty, and the result is still an empty text.
    StoreManagers(kAudioManagerSlot, -1);
    StorePreloadData();
    EXPECT_EQ(LoadGlobalManagersGraphics(kFile, kPreloadFile, 0xFFFFFFFFu), CoreString(""));
    // The slots of classes this build does not register are never asked for.
    EXPECT_EQ(RequestedManagers(),
              (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 20, 23}));
    // The requested slots without slot 3. Slots 15, 17, 18, 20 and 21 have no registered class, so
    // they are missing from both lists.
    std::vector<int> expected = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 19, 22};
    EXPECT_EQ(FilledSlots(), expected);
    for (int32_t asset : m_Assets)
        EXPECT_NE(FindRegisteredObjectOnMainThread(asset), nullptr) << asset;
    EXPECT_EQ(m_Persistent.loadedFiles, std::vector<std::string>{kPreloadFile});
    // The floor for IDs of stored objects is raised to at least 10000.
    EXPECT_GE(m_Persistent.highestInstanceID, 10000);

    // Objects created at run time get negative IDs, and their floor has moved too: the new ID is
    // -10002 or lower.
    Object* created = ProduceManager<PreloadData>();
    EXPECT_LE(created->GetInstanceID(), -10002);
    // Deleted by hand because its ID was not noted by Store, so TearDown would miss it.
    DeleteObjectImmediately(created);
}

TEST_F(GlobalManagersTest, PhaseTwoLoadsOnlyTheSlotsOfTheMask)
{
    StoreManagers();
    StorePreloadData();
    // One bit for each slot: the tag manager is slot 2, so the mask is 4 and the one request is
    // for identifier 3.
    EXPECT_STREQ(LoadGlobalManagersGraphics(kFile, kPreloadFile, 1u << kTagManagerSlot).c_str(), "");
    EXPECT_EQ(RequestedManagers(), std::vector<int64_t>{3});
    EXPECT_EQ(FilledSlots(), std::vector<int>{kTagManagerSlot});
}

TEST_F(GlobalManagersTest, PhaseTwoFailsWithoutPreloadDataOrItsFile)
{
    StoreManagers();
    // The managers are all stored, but nothing is at identifier 1 of the preload file.
    EXPECT_EQ(LoadGlobalManagersGraphics(kFile, kPreloadFile, 0xFFFFFFFFu),
              CoreString("PreloadData is missing. It should always be there."));

    // Something else at local identifier 1.
    TearDown();
    SetUp();
    Store(kPreloadFile, 1, 28);
    // A mask of 0 selects no managers, yet the preload data is still required, and an object of
    // class 28 does not pass for it.
    EXPECT_EQ(LoadGlobalManagersGraphics(kFile, kPreloadFile, 0),
              CoreString("PreloadData is missing. It should always be there."));

    // Calling TearDown and SetUp by hand deletes the objects and empties the slots, but
    // m_Persistent stays the same fake, with what was stored in it before.
    TearDown();
    SetUp();
    StorePreloadData();
    // The preload data is now present and the load of its file fails, which gives a different
    // message from missing data.
    m_Persistent.failingFiles.push_back(kPreloadFile);
    EXPECT_EQ(LoadGlobalManagersGraphics(kFile, kPreloadFile, 0),
              CoreString("PlayerInitEngineGraphics: Loading game manager assets failed"));
}
}
