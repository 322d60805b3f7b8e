#pragma once

#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"

// The names of the game's counters; the counter of RunAttempts starts again with every new run.
enum class NamedCounter : int32_t
{
    MissedDrops = 0,
    MissedRares = 1,
    RunAttempts = 10,
};
CORVANE_DECLARE_ENUM(NamedCounter)

// Integer counters under text keys, kept with the progress: a key never written counts 0. The
// counts are not bounded either way.
class NamedCounterModel : public FeatureModel
{
    CORVANE_CLASS(NamedCounterModel, FeatureModel)

public:
    using Counters = StoredDictionary<corvane::String*, int32_t>;

    static NamedCounterModel* New(KeyValueStore* store, bool passive);

    int32_t GetCount(corvane::String* key);
    // Stored, and the store saved shortly after.
    int32_t SetCount(corvane::String* key, int32_t value);
    void Increment(corvane::String* key);
    void Decrement(corvane::String* key);
    void ResetCount(corvane::String* key);
    static corvane::String* KeyOf(NamedCounter counter);

    void Write() override;
    void Load() override;
    void Delete() override;
    // A new run starts the run counter again; every other counter stays.
    void Reset() override;

    static constexpr char storeKey[] = "namedCounters";
    static constexpr float kSaveDelaySeconds = 2.0f;

    Counters* counters = nullptr;
};

// Hands out the content of the running timed event when it is of the kind asked for. It keeps
// nothing of its own.
class ContentLookupModel : public FeatureModel
{
    CORVANE_CLASS(ContentLookupModel, FeatureModel)

public:
    static ContentLookupModel* New(KeyValueStore* store, bool passive);

    // None for a model attached to no progress, without a running event's content, or for
    // content of another kind.
    corvane::Object* GetContentOfKind(int32_t kind);

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
