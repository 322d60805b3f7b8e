/*
 * Maps a teaser kind to its view prefab and tells whether the configuration allows that kind. Both
 * queries read one dictionary, built from the entries on the first call and then kept. The
 * fallback prefab stays outside the dictionary and is consulted separately.
 */
#include "Game/Model/Screens/Teasers/TeaserConfig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

TeaserConfig::Lookup* TeaserConfig::GetLookup()
{
    // Entries changed after the first query go unseen, since nothing here resets the dictionary.
    if (lookup != nullptr)
        return lookup;
    lookup = Lookup::New();
    if (entries == nullptr)
        return lookup;
    for (TeaserConfigEntry* entry : *entries)
    {
        // A skipped entry leaves its kind free for a later one: if kind 2 comes first without a
        // prefab and then with one, the second counts.
        if (entry == nullptr || !KestrumEngine::Object::op_Implicit(entry->prefab) || lookup->ContainsKey(entry->kind))
            continue;
        lookup->Add(entry->kind, entry->prefab);
    }
    return lookup;
}

KestrumEngine::CorvaneBehaviour* TeaserConfig::GetPrefab(int32_t kind)
{
    KestrumEngine::CorvaneBehaviour* prefab = nullptr;
    if (GetLookup()->TryGetValue(kind, &prefab))
        return prefab;
    return KestrumEngine::Object::op_Implicit(fallbackPrefab) ? fallbackPrefab : nullptr;
}

bool TeaserConfig::Allows(int32_t kind)
{
    return KestrumEngine::Object::op_Implicit(fallbackPrefab) || GetLookup()->ContainsKey(kind);
}

CORVANE_DEFINE_CLASS(TeaserConfigEntry, GameAssembly, "", "TeaserConfigEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(kind, corvane::kFieldPublic),
                     FieldOfGameClass<"TeaserView">(CORVANE_FIELD(prefab, corvane::kFieldPublic)))
CORVANE_DEFINE_CLASS(TeaserConfig, GameAssembly, "", "TeaserConfig", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic),
                     FieldOfGameClass<"TeaserView">(CORVANE_FIELD(fallbackPrefab, corvane::kFieldPublic)),
                     CORVANE_FIELD(lookup, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(GetPrefab), CORVANE_METHOD(Allows))
