#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// One kind's view prefab in a teaser configuration. The prefabs are TeaserViews, declared to the
// runtime as such, so the data can hold nothing else.
class TeaserConfigEntry : public corvane::Object
{
    CORVANE_CLASS(TeaserConfigEntry, corvane::Object)

    int32_t kind = 0;
    KestrumEngine::CorvaneBehaviour* prefab = nullptr;
};

// Which teasers a slot may show and the view prefab of each: a kind's first entry, else the
// fallback prefab, which allows every kind.
class TeaserConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TeaserConfig, KestrumEngine::ScriptableObject)

public:
    using Lookup = System::Collections::Generic::Dictionary<int32_t, KestrumEngine::CorvaneBehaviour*>;

    KestrumEngine::CorvaneBehaviour* GetPrefab(int32_t kind);
    bool Allows(int32_t kind);

    corvane::Array<TeaserConfigEntry*>* entries = nullptr;
    KestrumEngine::CorvaneBehaviour* fallbackPrefab = nullptr;
    // Built on first use; not stored.
    Lookup* lookup = nullptr;

private:
    Lookup* GetLookup();
};
