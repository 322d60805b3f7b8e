#pragma once

#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"

#include <string>
#include <vector>

class RuntimeSceneManager;

namespace kestrum::test
{
// A build's scene list for tests: paths by build index, data files "level<index>"; installed while
// it lives, and the list installed before comes back after it.
class TestSceneBuildList : public SceneBuildList
{
public:
    explicit TestSceneBuildList(std::vector<std::string> paths);
    ~TestSceneBuildList() override;

    int32_t GetSceneCount() override;
    CoreString GetScenePath(int32_t buildIndex) override;
    CoreString GetSceneDataFile(int32_t buildIndex) override;
    int32_t GetSceneIndex(const char* pathOrName) override;

private:
    std::vector<std::string> m_Paths;
    SceneBuildList* m_Previous = nullptr;
};

// A test's loading pipeline: installed while it lives, and the loader installed before (the
// player's own, for the tests after this one) comes back after it.
class InstalledSceneLoader : public SceneLoader
{
public:
    InstalledSceneLoader() : m_Previous(GetSceneLoader()) { SetSceneLoader(this); }
    ~InstalledSceneLoader() override
    {
        if (GetSceneLoader() == this)
            SetSceneLoader(m_Previous);
    }
    InstalledSceneLoader(const InstalledSceneLoader&) = delete;
    InstalledSceneLoader& operator=(const InstalledSceneLoader&) = delete;

private:
    SceneLoader* m_Previous;
};

// The process's scene manager (the scene graph started first), emptied before and after a test: every scene record is unloaded and
// freed, the survivors are forgotten, and it is the scene-root provider during the test.
class ScopedEmptySceneManager
{
public:
    ScopedEmptySceneManager();
    ~ScopedEmptySceneManager();
    ScopedEmptySceneManager(const ScopedEmptySceneManager&) = delete;
    ScopedEmptySceneManager& operator=(const ScopedEmptySceneManager&) = delete;

    RuntimeSceneManager& Get() { return *m_Manager; }

private:
    static void Empty(RuntimeSceneManager& manager);

    RuntimeSceneManager* m_Manager;
};
}
