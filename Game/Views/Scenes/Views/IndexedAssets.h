#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class LevelledEntry;
class StatBonusRow;
class Text;

// The entries of an asset indexed by the values of an enumeration, looked up by a member's name
// or by a value. A name that is no member, or an index outside the entries (an asset with too few
// entries included), logs a warning and answers null.
class IndexedAssetLookup
{
public:
    static KestrumEngine::Object* ByName(corvane::Array<KestrumEngine::Object*>* entries, const corvane::Class& keys,
                                         corvane::String* name);
    static KestrumEngine::Object* ByIndex(corvane::Array<KestrumEngine::Object*>* entries, const corvane::Class& keys,
                                          int32_t index);

    static constexpr char kMissingBefore[] = "No asset is kept for '";
    static constexpr char kMissingAfter[] = "'; none is used";
};

// One asset per zone of the map, by the zone's name or index.
class EnumIndexedAssets : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EnumIndexedAssets, KestrumEngine::ScriptableObject)

public:
    KestrumEngine::Object* Get(corvane::String* name);
    KestrumEngine::Object* Get(int32_t index);

    corvane::Array<KestrumEngine::Object*>* entries = nullptr;
};

// One asset per feature a reward can unlock, by the feature's name or value.
class FeatureAssets : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(FeatureAssets, KestrumEngine::ScriptableObject)

public:
    KestrumEngine::Object* Get(corvane::String* name);
    KestrumEngine::Object* Get(int32_t index);

    corvane::Array<KestrumEngine::Object*>* entries = nullptr;
};

// The effect prefabs of the reward effects, by effect kind: kinds 3 and 5 have one, others none.
class EffectPrefabSet : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(EffectPrefabSet, KestrumEngine::ScriptableObject)

public:
    KestrumEngine::Object* GetForKind(int32_t kind);
    KestrumEngine::Object* get_ExtraPrefab() { return extraPrefab; }

    KestrumEngine::Object* prefabForKind3 = nullptr;
    KestrumEngine::Object* prefabForKind5 = nullptr;
    KestrumEngine::Object* extraPrefab = nullptr;
};

// The four keys of a keyed object set.
enum class ObjectSetKey : int32_t
{
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
};
CORVANE_DECLARE_ENUM(ObjectSetKey)

// Four inspector objects by key, once the component has woken.
class KeyedObjectSet : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KeyedObjectSet, KestrumEngine::CorvaneBehaviour)

public:
    using ByKey = System::Collections::Generic::Dictionary<int32_t, KestrumEngine::Object*>;

    void Awake();
    // Null for a key outside the four, and before the component woke.
    KestrumEngine::Object* Get(ObjectSetKey key);

    KestrumEngine::Object* forKey0 = nullptr;
    KestrumEngine::Object* forKey1 = nullptr;
    KestrumEngine::Object* forKey2 = nullptr;
    KestrumEngine::Object* forKey3 = nullptr;
    ByKey* byKey = nullptr;
};

// The description of the player's owned entry of an effect; empty without an effect.
class EffectDescriptionLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectDescriptionLabel, KestrumEngine::CorvaneBehaviour)

public:
    void Show(StatBonusRow* definition, LevelledEntry* entry);

    ::Text* label = nullptr;
};
