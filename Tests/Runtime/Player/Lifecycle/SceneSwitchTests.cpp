// The end of the loaded scenes before a replacing load: roots with their hierarchies first, then
// what is left; objects kept across the load and objects of data files stay.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Scenes/UnloadLoadedScenes.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
// The registered callback takes no arguments, so its count has to live at file scope; SetUp zeroes
// it for each test.
int s_ObjectsDestroyedCalls = 0;

void CountObjectsDestroyed()
{
    ++s_ObjectsDestroyedCalls;
}

// Looks the object up by ID because a pointer taken before the unload dangles once the object is
// destroyed.
bool IsAlive(int32_t instanceID)
{
    return FindRegisteredObjectOnMainThread(instanceID) != nullptr;
}

class UnloadSceneObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_ObjectsDestroyedCalls = 0;
        // The registry outlives the fixture, so TearDown must unregister the same function, or
        // later tests would go on counting calls.
        GetEngineCallbackRegistry().sceneObjectsDestroyed.Register(&CountObjectsDestroyed);
    }
    void TearDown() override { GetEngineCallbackRegistry().sceneObjectsDestroyed.Unregister(&CountObjectsDestroyed); }

    ScopedEmptySceneManager m_Scenes;
};

TEST_F(UnloadSceneObjectsTest, DestroysTheSceneHierarchiesButKeepsMarkedAndFileObjects)
{
    GameObject* root = NewGameObject("Root");
    GameObject* child = NewGameObject("Child");
    TransformOf(*child).SetParent(&TransformOf(*root), false);
    GameObject* kept = NewGameObject("Kept");
    kept->SetHideFlags(4);
    GameObject* fromFile = NewGameObject("FromFile");
    fromFile->SetIsPersistent(true);
    // The IDs are read while all four objects exist; after the unload, root and child may no
    // longer be dereferenced.
    const int32_t rootID = root->GetInstanceID();
    const int32_t childID = child->GetInstanceID();
    const int32_t keptID = kept->GetInstanceID();
    const int32_t fromFileID = fromFile->GetInstanceID();

    dynamic_array<int32_t> collected(MemoryLabel::TempAlloc);
    CollectSceneGameObjects(collected);
    // The child is no root, yet it is collected, so the list covers whole hierarchies. The kept
    // and the persistent object are missing from it, which is why they survive below.
    EXPECT_NE(std::find(collected.begin(), collected.end(), childID), collected.end());
    EXPECT_EQ(std::find(collected.begin(), collected.end(), keptID), collected.end());
    EXPECT_EQ(std::find(collected.begin(), collected.end(), fromFileID), collected.end());

    // The time line is written only with this switch on; the last test expects a count of 0
    // without it.
    ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    UnloadSceneObjects();
    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(childID));
    EXPECT_TRUE(IsAlive(keptID));
    EXPECT_TRUE(IsAlive(fromFileID));
    EXPECT_EQ(s_ObjectsDestroyedCalls, 1);
    EXPECT_EQ(console.Count("UnloadTime: "), 1) << console.Text();

    // Both objects outlived the unload, so the test has to destroy them itself. Their marks are
    // cleared first, which makes them ordinary scene objects again.
    kept->SetHideFlags(0);
    fromFile->SetIsPersistent(false);
    DestroyHierarchy(kept);
    DestroyHierarchy(fromFile);
}

TEST_F(UnloadSceneObjectsTest, AChildLeftUnderAKeptRootIsDestroyedInTheSecondPass)
{
    GameObject* keptRoot = NewGameObject("KeptRoot");
    keptRoot->SetHideFlags(4);
    GameObject* child = NewGameObject("Child");
    // Only the root carries the hide flag. The child does not inherit that protection, and with
    // its root spared it is not destroyed as part of the root's hierarchy.
    TransformOf(*child).SetParent(&TransformOf(*keptRoot), false);
    const int32_t childID = child->GetInstanceID();

    ConsoleCapture console;
    UnloadSceneObjects();
    EXPECT_FALSE(IsAlive(childID));
    EXPECT_TRUE(IsAlive(keptRoot->GetInstanceID()));
    // The surviving transform must have dropped its child, or it would still refer to a destroyed
    // object.
    EXPECT_EQ(TransformOf(*keptRoot).GetChildrenCount(), 0u);

    keptRoot->SetHideFlags(0);
    DestroyHierarchy(keptRoot);
}

TEST_F(UnloadSceneObjectsTest, AnEmptySceneStillRunsTheCallbacksAndReportsTheTimeWhenVerbose)
{
    {
        // The inner scope ends this capture before the verbose switch is set, so the two unloads
        // are counted apart.
        ConsoleCapture console;
        UnloadSceneObjects();
        EXPECT_EQ(s_ObjectsDestroyedCalls, 1);
        EXPECT_EQ(console.Count("UnloadTime: "), 0) << console.Text();
    }
    ScopedCommandLine verbose({"verbose"});
    ConsoleCapture console;
    UnloadSceneObjects();
    // The counter is not reset between the two unloads: one call from the first and one from the
    // second make 2.
    EXPECT_EQ(s_ObjectsDestroyedCalls, 2);
    EXPECT_EQ(console.Count("UnloadTime: "), 1);
}
}
