#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// Components that scene objects carry to end or keep their own lifetime; the engine's messages
// drive them.

// Destroys its object in the first frame in which the object's legacy animation is not playing (the
// first frame when it never started). The object must have an animation component.
class DestroyAfterAnimation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DestroyAfterAnimation, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
};

// At start, deactivates and destroys its object when the program runs on one of the platforms
// (codes as the application reports its platform).
class DestroyOnPlatforms : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DestroyOnPlatforms, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    System::Collections::Generic::List<int32_t>* Platforms = nullptr;
};

// At start, marks its object to survive scene loads.
class KeepAcrossScenes : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KeepAcrossScenes, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
};
