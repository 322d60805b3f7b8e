#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Settings/BuildSettings.h"

#include <cstring>

namespace
{
// The scene manager reads the build's scenes from the build settings in their manager slot: the
// scene paths, and the data file ("level<index>") of each.
class BuildSettingsSceneList : public SceneBuildList
{
public:
    int32_t GetSceneCount() override
    {
        const BuildSettings* settings = GetBuildSettingsIfAny();
        return settings != nullptr ? static_cast<int32_t>(settings->GetScenes().size()) : 0;
    }

    CoreString GetScenePath(int32_t buildIndex) override
    {
        const BuildSettings* settings = GetBuildSettingsIfAny();
        if (settings == nullptr || buildIndex < 0 || static_cast<size_t>(buildIndex) >= settings->GetScenes().size())
            return CoreString();
        return settings->GetScenes()[static_cast<size_t>(buildIndex)];
    }

    CoreString GetSceneDataFile(int32_t buildIndex) override
    {
        const BuildSettings* settings = GetBuildSettingsIfAny();
        return settings != nullptr ? settings->GetLevelName(buildIndex) : CoreString();
    }

    // A scene's full path, else its name.
    int32_t GetSceneIndex(const char* pathOrName) override
    {
        const BuildSettings* settings = GetBuildSettingsIfAny();
        if (settings == nullptr)
            return -1;
        const BuildSettings::Vector<CoreString>& scenes = settings->GetScenes();
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            if (std::strcmp(scenes[i].c_str(), pathOrName) == 0)
                return static_cast<int32_t>(i);
        }
        return settings->GetSceneIndexFromName(pathOrName);
    }
};

BuildSettingsSceneList s_SceneList;

void InstallSceneList(void*)
{
    SetSceneBuildList(&s_SceneList);
}

void RemoveSceneList(void*)
{
    if (GetSceneBuildList() == &s_SceneList)
        SetSceneBuildList(nullptr);
}

const int s_Registration =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InstallSceneList, &RemoveSceneList, 2, nullptr);
}
