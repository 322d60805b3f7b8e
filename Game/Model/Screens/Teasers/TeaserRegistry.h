#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <cstdint>

class TeaserConfig;
class TeaserItem;
namespace KestrumEngine
{
class CorvaneBehaviour;
class Transform;
}

// The teaser item of every kind, for the process: the built-in ones, and one that is never
// available for each kind without its own. It picks at random among the kinds that are available
// now and that a configuration allows.
class TeaserRegistry : public corvane::Object
{
    CORVANE_CLASS(TeaserRegistry, corvane::Object)

public:
    using Items = System::Collections::Generic::Dictionary<int32_t, TeaserItem*>;

    // The first item of a kind stays; none is nothing.
    static void Register(TeaserItem* item);
    static TeaserItem* Pick(TeaserConfig* config);
    static bool HasAny(TeaserConfig* config) { return Pick(config) != nullptr; }
    static KestrumEngine::CorvaneBehaviour* Find(TeaserConfig* config, TeaserItem*& item);
    static KestrumEngine::CorvaneBehaviour* FindPrefab(TeaserConfig* config);
    static TeaserItem* Get(int32_t kind);

    static inline corvane::Array<int32_t>* kinds = nullptr;
    static inline Items* items = nullptr;

private:
    static void EnsureBuilt();
};
