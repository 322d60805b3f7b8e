/*
 * Holds three process-wide pointers through which higher layers plug into the scene manager; each
 * setter just replaces its pointer without freeing the old one, and each getter returns null until
 * something is installed.
 */
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"

namespace
{
SceneBuildList* s_SceneBuildList = nullptr;
SceneLoader* s_SceneLoader = nullptr;
}

void SetSceneBuildList(SceneBuildList* list)
{
    s_SceneBuildList = list;
}

SceneBuildList* GetSceneBuildList()
{
    return s_SceneBuildList;
}

void SetSceneLoader(SceneLoader* loader)
{
    s_SceneLoader = loader;
}

SceneLoader* GetSceneLoader()
{
    return s_SceneLoader;
}

namespace
{
AssetBundleScenePathLookup s_AssetBundleScenePathLookup = nullptr;
}

void SetAssetBundleScenePathLookup(AssetBundleScenePathLookup lookup)
{
    s_AssetBundleScenePathLookup = lookup;
}

AssetBundleScenePathLookup GetAssetBundleScenePathLookup()
{
    return s_AssetBundleScenePathLookup;
}
