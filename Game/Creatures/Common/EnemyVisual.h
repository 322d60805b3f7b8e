#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class SoundDefinition;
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
    // The look's own hit variants (none: the battle scene's defaults) and its death sound.
    corvane::Array<SoundDefinition*>* hitSounds = nullptr;
    SoundDefinition* deathSound = nullptr;
};
