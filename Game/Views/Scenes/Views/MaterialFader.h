#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Material;
class Renderer;
}

// Fades one shader value of a renderer's own materials between 0 and 1 at a fixed rate per second.
class MaterialFader : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MaterialFader, KestrumEngine::CorvaneBehaviour)

    // Takes the renderer's own material instances and starts at 0.
    void Awake();
    // Moves the value toward the target by the rate, stopping exactly on it.
    void Update();
    void SetImmediate(float value);
    void SetTarget(float value);
    void Apply(float value);
    float get_CurrentValue() { return currentValue; }

    static constexpr char kFadeProperty[] = "_Fade";

    KestrumEngine::Renderer* targetRenderer = nullptr;
    float speed = 0.2f;
    corvane::Array<KestrumEngine::Material*>* materials = nullptr;
    float currentValue = 0.0f;
    float targetValue = 0.0f;
};
