#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class EnemyVisual;

// The game configuration's enemy settings: every enemy look and the scale bodies are shown at.
class EnemySettings : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EnemySettings, KestrumEngine::ScriptableObject)

public:
    corvane::Array<EnemyVisual*>* visuals = nullptr;
    // Every body's scale, unless its look overrides it.
    float enemyScale = 1.0f;
};
