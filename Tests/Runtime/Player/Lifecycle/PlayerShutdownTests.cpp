// Everything goes at shutdown, in passes: scene game objects, then kept ones, then every other
// object, then the managers from the last slot down, the player settings of slot 0 last.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
std::vector<std::string>& Deletions()
{
    static std::vector<std::string> deletions;
    return deletions;
}

void RecordDeletion(void* userData, Object*, int32_t eventKind)
{
    if (eventKind == kDidDeleteObjectEvent)
        Deletions().push_back(static_cast<const char*>(userData));
}

template<class T>
T* Named(T* object, const char* name)
{
    object->AddEvent(&RecordDeletion, const_cast<char*>(name));
    return object;
}

size_t PositionOf(const char* name)
{
    return static_cast<size_t>(std::find(Deletions().begin(), Deletions().end(), name) - Deletions().begin());
}

// Deletes every object of the process: each test of this file runs in its own process under CTest.
TEST(PlayerShutdownTest, DestroysEveryObjectInPassesWithThePlayerSettingsLast)
{
    EnsureSceneGraphStarted();
    InitializeManagerSlotTable();
    ClearManagerTable();
    SetManagerInSlot(kPlayerSettingsSlot, Named(ProduceManager<PlayerSettings>(), "PlayerSettings"));
    SetManagerInSlot(kTagManagerSlot, Named(ProduceManager<TagManager>(), "TagManager"));
    SetManagerInSlot(kTimeManagerSlot, Named(ProduceManager<TimeManager>(), "TimeManager"));
    Named(ProduceManager<TextAsset>(), "asset");
    Named(NewGameObject("Plain"), "Plain");
    Kestrum::GameObject* kept = Named(NewGameObject("Kept"), "Kept");
    kept->SetHideFlags(4);
    Kestrum::GameObject* fromFile = Named(NewGameObject("FromFile"), "FromFile");
    fromFile->SetIsPersistent(true);
    // A stored prefab's component: its clean-up may still look at its game object.
    Named(AddNewComponent<RecordingComponent>(*fromFile), "FromFile's component")->SetIsPersistent(true);
    Deletions().clear();

    DestroyAllObjectsAtShutdown();

    dynamic_array<int32_t> left(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Object::kClassID, left, FoundObjectOrder::kUnsorted);
    EXPECT_TRUE(left.empty());
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_FALSE(HasManagerInSlot(slot)) << slot;
    ASSERT_EQ(Deletions().size(), 8u);
    EXPECT_LT(PositionOf("FromFile's component"), PositionOf("FromFile"));
    EXPECT_LT(PositionOf("Plain"), PositionOf("Kept"));
    EXPECT_LT(PositionOf("Kept"), PositionOf("FromFile"));
    EXPECT_LT(PositionOf("Kept"), PositionOf("asset"));
    EXPECT_LT(PositionOf("FromFile"), PositionOf("TimeManager"));
    EXPECT_LT(PositionOf("asset"), PositionOf("TimeManager"));
    EXPECT_LT(PositionOf("TimeManager"), PositionOf("TagManager"));
    EXPECT_EQ(Deletions().back(), "PlayerSettings");
}
}
