#include "Tests/Runtime/GI/Enlighten/EnlightenRuntimeManagerFixture.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
using EnlightenRuntimeManagerConcurrencyTest = EnlightenRuntimeManagerTest;
}

// While the kit solves on its update thread and workers, scenes come and go: every system leaves
// the kit before its data is freed, and its atlas record ends with no user.
TEST_F(EnlightenRuntimeManagerConcurrencyTest, ScenesComeAndGoWhileTheKitSolvesOnItsThreads)
{
    const ManagedSystem a = ManagedSystemNumber(0x60);
    const ManagedSystem b = ManagedSystemNumber(0x61);
    AddSystemFiles(kFolderOfSceneA, a);
    AddSystemFiles(kFolderOfSceneA, b);
    AddAtlasToMapping(0xF1, 16, 0);
    AddSystemToMapping(a, 0, 0, 0);
    m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
    AtlasTextureRecord* record = m_Manager->FindRegisteredSystem(a.guid)->GetAtlasRecord();
    ASSERT_NE(record, nullptr);
    for (int round = 0; round < 40; ++round)
    {
        // b joins and leaves a's atlas every other round, while the run of the last tick goes on.
        if (round % 2 == 0)
            AddSystemToMapping(b, 0, 8, 8);
        else
            Mapping().m_Systems.resize_uninitialized(1);
        m_Manager->SyncWithSceneMapping(kFolderOfSceneA);
        Kit().Tick();
        ASSERT_EQ(m_Manager->GetRegisteredSystemCount(), round % 2 == 0 ? 2u : 1u) << round;
    }
    Kit().Flush();
    EXPECT_EQ(record->userCount.load(), 1);
    EXPECT_EQ(m_Manager->GetDataStore().FindRadiosityData(b.data), nullptr);

    Mapping().m_Systems.clear();
    Mapping().m_SystemAtlases.clear();
    m_Manager->SyncWithSceneMapping("");
    Kit().Flush();
    EXPECT_EQ(m_Manager->GetRegisteredSystemCount(), 0u);
    EXPECT_EQ(record->userCount.load(), 0);
}
