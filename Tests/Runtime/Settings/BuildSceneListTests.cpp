/*
 * Checks that the scene manager's list of scenes is answered from the build settings held in a
 * manager slot. The list is first queried with the slot empty, then with two scenes in it.
 */
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::Produced;

// Has to be the slot that the scene list reads, or the settings placed here would go unnoticed.
constexpr int kBuildSettingsSlot = 10;

// The scene manager's view of the build's scenes comes from the build settings in their slot.
TEST(BuildSceneListTest, ScenesComeFromTheBuildSettingsInTheirSlot)
{
    kestrum::test::EnsureObjectModelStarted();
    SceneBuildList* list = GetSceneBuildList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSceneCount(), 0) << "no build settings loaded";
    EXPECT_EQ(list->GetSceneIndex("Menu"), -1);

    Produced<BuildSettings> settings;
    for (const char* path : {"Assets/Boot.kestrum", "Assets/Scenes/Menu.kestrum"})
        settings->scenes.push_back(CoreString(path));
    // Awaking builds the level names, which the data file lookup below needs: scene 1 becomes
    // "level1".
    settings->AwakeFromLoad(0);
    SetManagerInSlot(kBuildSettingsSlot, settings.object);

    EXPECT_EQ(list->GetSceneCount(), 2);
    EXPECT_STREQ(list->GetScenePath(1).c_str(), "Assets/Scenes/Menu.kestrum");
    EXPECT_STREQ(list->GetSceneDataFile(1).c_str(), "level1");
    // With two scenes the valid indices are 0 and 1, so 2 gives an empty path.
    EXPECT_STREQ(list->GetScenePath(2).c_str(), "");
    // The list takes a bare name as well as the full stored path with its extension.
    // BuildSettings::GetSceneIndexFromName is narrower and does not match a path that starts at
    // the first folder.
    const std::pair<const char*, int32_t> lookups[] = {
        {"Menu", 1}, {"Assets/Scenes/Menu.kestrum", 1}, {"Assets/Boot.kestrum", 0}, {"Missing", -1}};
    for (const auto& [text, index] : lookups)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(list->GetSceneIndex(text), index);
    }
    // The slot is shared by the whole process. Left filled, it would break the checks for an empty
    // slot at the top of this test when it runs again.
    SetManagerInSlot(kBuildSettingsSlot, nullptr);
}
}
