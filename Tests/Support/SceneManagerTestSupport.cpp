/*
 * Gives tests a scene list of their own and an emptied process-wide scene manager.
 * TestSceneBuildList answers lookups from its paths while installed; ScopedEmptySceneManager
 * starts the scene graph, empties the manager and makes it the root provider, then empties it
 * again at the end.
 */
#include "Tests/Support/SceneManagerTestSupport.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
TestSceneBuildList::TestSceneBuildList(std::vector<std::string> paths)
    : m_Paths(std::move(paths)),
      m_Previous(GetSceneBuildList())
{
    SetSceneBuildList(this);
}

TestSceneBuildList::~TestSceneBuildList()
{
    // Restores only if this list is still installed, so a list set later is not overwritten.
    if (GetSceneBuildList() == this)
        SetSceneBuildList(m_Previous);
}

int32_t TestSceneBuildList::GetSceneCount()
{
    return static_cast<int32_t>(m_Paths.size());
}

CoreString TestSceneBuildList::GetScenePath(int32_t buildIndex)
{
    // An index outside the list, including -1, makes at() throw.
    return CoreString(m_Paths.at(static_cast<size_t>(buildIndex)).c_str());
}

CoreString TestSceneBuildList::GetSceneDataFile(int32_t buildIndex)
{
    EXPECT_GE(buildIndex, 0);
    EXPECT_LT(buildIndex, GetSceneCount());
    return CoreString(("level" + std::to_string(buildIndex)).c_str());
}

// Matches the full path or the bare file name: "Scenes/Menu.scene" is found by either that path or
// "Menu". The first match wins; no match gives -1.
int32_t TestSceneBuildList::GetSceneIndex(const char* pathOrName)
{
    for (size_t i = 0; i < m_Paths.size(); ++i)
    {
        const std::string name = DeletePathNameExtension(GetLastPathNameComponent(m_Paths[i]));
        if (m_Paths[i] == pathOrName || name == pathOrName)
            return static_cast<int32_t>(i);
    }
    return -1;
}

ScopedEmptySceneManager::ScopedEmptySceneManager()
{
    EnsureSceneGraphStarted();
    m_Manager = GetSceneManager();
    Empty(*m_Manager);
    SetSceneRootProvider(m_Manager);
}

ScopedEmptySceneManager::~ScopedEmptySceneManager()
{
    Empty(*m_Manager);
}

void ScopedEmptySceneManager::Empty(RuntimeSceneManager& manager)
{
    manager.UnloadAllScenes();
    EXPECT_EQ(manager.GetSceneCount(), 0u) << "a scene of the test is still loading";
    manager.ClearDontDestroyOnLoadObjects();
}
}
