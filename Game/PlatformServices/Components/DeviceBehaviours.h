#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Behaviour;
class GameObject;
}

// Keeps a target object active exactly while a watched behaviour is active and enabled.
class BehaviourActiveMirror : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BehaviourActiveMirror, KestrumEngine::CorvaneBehaviour)

    void Update();

    KestrumEngine::Behaviour* watched = nullptr;
    KestrumEngine::GameObject* target = nullptr;
};

// Sets the render queue of its renderer's material once, then removes itself. With the shared
// material every renderer drawing with that material changes too.
class RenderQueueSetter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RenderQueueSetter, KestrumEngine::CorvaneBehaviour)

    void Start();

    int32_t renderQueue = 3000;
    bool useSharedMaterial = true;
};
