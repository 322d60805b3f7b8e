#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class WWW;
}

namespace Showcase
{
// Downloads the bundles of the streaming assets one after the other, in the order listed (a bundle
// after those it needs), logging "BundleSceneLoader: loaded NAME" for each (or its error); once
// every download is done and a loaded bundle provides the scene, opens the scene by name in place
// of the open ones and logs "BundleSceneLoader: opened NAME".
class BundleSceneLoader : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BundleSceneLoader, KestrumEngine::CorvaneBehaviour)

    void Update();

    corvane::Array<corvane::String*>* bundles = nullptr;
    corvane::String* sceneName = nullptr;
    int32_t next = 0;
    KestrumEngine::WWW* download = nullptr;
    bool opened = false;
};
}
