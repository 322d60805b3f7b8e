#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// One amount tier of the gain labels: the art shown for amounts up to its threshold.
class GainTier : public corvane::Object
{
    CORVANE_CLASS(GainTier, corvane::Object)

public:
    KestrumEngine::Object* art = nullptr;
    double threshold = 0.0;
};

// The configuration of the gain labels: their prefab and the art of each amount tier.
class GainSettings : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GainSettings, KestrumEngine::ScriptableObject)

public:
    // The game configuration's settings, taken again whenever the cached ones are missing or
    // destroyed; none without a configuration.
    static GainSettings* get_Current();
    // The art of the tier with the smallest threshold that reaches the amount (the later tier on
    // equal thresholds), else of the tier with the largest threshold; none without tiers.
    KestrumEngine::Object* GetTierArt(double amount);

    // In the order the configuration lists them.
    corvane::Array<GainTier*>* tiers = nullptr;
    // A GainLabel: declared to the runtime as one, so the data can hold nothing else.
    KestrumEngine::CorvaneBehaviour* labelPrefab = nullptr;

    static inline GainSettings* current = nullptr;
};
