/*
 * Answers lookups of stage presets, secondary presets and zone themes by key. Each public finder
 * hands Find its static dictionary and the matching list member; BuildOnce fills that dictionary
 * from the current configuration on the first lookup with a key, and later lookups only read it.
 * Since the dictionaries are static, they belong to the process and not to one PresentationConfig.
 */
#include "Game/Model/Configuration/PresentationConfig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace
{
// The dictionary of one list, made on first use; null entries and keys are skipped, and a key met
// twice keeps its first entry.
template<class T>
PresentationConfig::EntryMap* BuildOnce(PresentationConfig::EntryMap*& map,
                                        corvane::Array<T*>* PresentationConfig::*list)
{
    // An empty dictionary counts as built too. The configuration and its list must therefore be in
    // place before the first lookup, and entries added to the list later are not seen.
    if (map != nullptr)
        return map;
    map = PresentationConfig::EntryMap::New();
    PresentationConfig* config = PresentationConfig::get_Current();
    // The member pointer picks the list, so one template serves all three. A missing configuration
    // and a missing list both end as an empty dictionary.
    corvane::Array<T*>* entries = config != nullptr ? config->*list : nullptr;
    if (entries == nullptr)
        return map;
    for (int32_t i = 0; i < entries->get_Length(); ++i)
    {
        T* entry = entries->UncheckedAt(static_cast<size_t>(i));
        if (entry == nullptr || entry->key == nullptr)
            continue;
        // Add raises an exception on a key already present, so the test comes first. With keys A,
        // B, A, the third entry is logged and dropped, and A still leads to the first.
        if (map->ContainsKey(entry->key))
            KestrumEngine::Debug::LogError(corvane::String::New(PresentationConfig::kDuplicateKeyError));
        else
            map->Add(entry->key, entry);
    }
    return map;
}

template<class T>
T* Find(PresentationConfig::EntryMap*& map, corvane::Array<T*>* PresentationConfig::*list, KestrumEngine::Object* key)
{
    // A dictionary does not accept a null key, so it is answered here, before anything is built.
    if (key == nullptr)
        return nullptr;
    PresentationEntry* entry = nullptr;
    BuildOnce(map, list)->TryGetValue(key, &entry);
    // The cast is unchecked. It holds because a dictionary is only ever passed with its own list,
    // so it contains nothing but T entries; pairing a map with another list would break this.
    return static_cast<T*>(entry);
}
}

PresentationConfig* PresentationConfig::get_Current()
{
    // This may load the configuration, so a first lookup can cost a full GameConfig::Load.
    GameConfig* config = GameConfig::get_Instance();
    return config != nullptr ? config->presentationConfig : nullptr;
}

StagePreset* PresentationConfig::FindStagePreset(KestrumEngine::Object* key)
{
    return Find(stagePresetsByKey, &PresentationConfig::stagePresets, key);
}

SecondaryPreset* PresentationConfig::FindSecondary(KestrumEngine::Object* key)
{
    return Find(secondaryPresetsByKey, &PresentationConfig::secondaryPresets, key);
}

ZoneTheme* PresentationConfig::FindTheme(KestrumEngine::Object* key)
{
    return Find(themesByKey, &PresentationConfig::themes, key);
}

// The three derived entry classes register no fields of their own; key, which the dictionaries are
// built from, is registered on the base.
CORVANE_DEFINE_CLASS(PresentationEntry, GameAssembly, "", "PresentationEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(key, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ZoneTheme, GameAssembly, "", "ZoneTheme", corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(StagePreset, GameAssembly, "", "StagePreset", corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(SecondaryPreset, GameAssembly, "", "SecondaryPreset",
                     corvane::kClassPublic | corvane::kClassSerializable)
CORVANE_DEFINE_CLASS(
    PresentationConfig, GameAssembly, "", "PresentationConfig", corvane::kClassPublic,
    CORVANE_FIELD(count, corvane::kFieldPublic), CORVANE_FIELD(spacing, corvane::kFieldPublic),
    CORVANE_FIELD(themes, corvane::kFieldPublic), CORVANE_FIELD(stagePresets, corvane::kFieldPublic),
    CORVANE_FIELD(secondaryPresets, corvane::kFieldPublic), CORVANE_FIELD(cameraRectA, corvane::kFieldPublic),
    CORVANE_FIELD(cameraRectB, corvane::kFieldPublic), CORVANE_FIELD(encounterHolderPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(preferredEnemyIds, corvane::kFieldPublic), CORVANE_STATIC_FIELD(themesByKey, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(stagePresetsByKey, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(secondaryPresetsByKey, corvane::kFieldPrivate), CORVANE_METHOD(FindStagePreset),
    CORVANE_METHOD(FindSecondary), CORVANE_METHOD(FindTheme), CORVANE_METHOD(get_Current))
