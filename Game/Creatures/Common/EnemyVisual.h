#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class GameObject;
}

// One enemy look: the body prefab and how its clips are played.
class EnemyVisual : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EnemyVisual, KestrumEngine::ScriptableObject)

public:
    // What encounter definitions name this look by.
    corvane::String* key = nullptr;
    KestrumEngine::GameObject* prefab = nullptr;
    // 0: the idle variation has a clip of its own; otherwise it plays the idle clip.
    int32_t variationMode = 0;
    // 2 or more give the clips a wound suffix that grows as health falls.
    int32_t woundLevels = 1;
};
