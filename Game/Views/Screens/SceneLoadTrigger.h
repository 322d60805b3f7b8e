#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Placed in a scene, loads another scene when it starts: additively or alone, or opened as a
// popup (which wins over additive), at once or after the end of the first frame plus a delay;
// then destroys its object or only itself.
class SceneLoadTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneLoadTrigger, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    // Asks the popup scene loader when the scene is loadable; it answers at once.
    void Load();
    void OnLoadable(corvane::String* sceneName);

    corvane::String* scene = nullptr;
    bool additive = true;
    bool asPopup = false;
    bool destroyGameObject = true;
    bool defer = true;
    // -1: no wait beyond the end of the frame.
    float delay = -1.0f;

private:
    corvane::Enumerator DeferredLoad();
};
