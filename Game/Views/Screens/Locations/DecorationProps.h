#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Small components that vary the look of a location's decorations: each takes its random pick from
// the engine's random source when it starts, or when the location rolls its props again.

// Moves the object to a random local position inside its box.
class RandomOffsetProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomOffsetProp, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 0.0f;
};

// Shows the object with its chance.
class RandomToggleProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomToggleProp, KestrumEngine::CorvaneBehaviour)

public:
    // Whether the object is shown now.
    bool Roll();

    float chance = 0.5f;
};

// One alternative of a weighted choice.
class WeightedChoiceEntry : public corvane::Object
{
    CORVANE_CLASS(WeightedChoiceEntry, corvane::Object)

public:
    KestrumEngine::GameObject* object = nullptr;
    float weight = 0.0f;
};

// Shows one of several alternatives, chosen by weight, and hides the others.
class WeightedChoiceProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WeightedChoiceProp, KestrumEngine::CorvaneBehaviour)

public:
    void Roll();

    corvane::Array<WeightedChoiceEntry*>* entries = nullptr;
};

// Turns the object to random angles (degrees) inside its ranges.
class RandomRotationProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomRotationProp, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 360.0f;
};

// Turns the object to a random angle about the axes its mask keeps.
class RandomSpinProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomSpinProp, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    KestrumEngine::Vector3 axisMask{0.0f, 1.0f, 0.0f};
};

// Scales the object at random; y and z may follow x to keep its proportions.
class RandomScaleProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomScaleProp, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    bool yFollowsX = false;
    bool zFollowsX = false;
    float minX = 1.0f, maxX = 1.0f, minY = 1.0f, maxY = 1.0f, minZ = 1.0f, maxZ = 1.0f;
};

// A decoration the location shows with its chance each time it is reset, and hides between uses.
class ChanceProp : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChanceProp, KestrumEngine::CorvaneBehaviour)

public:
    void Show(bool show);

    float chance = 0.5f;
};
