/*
 * Finds assets by enumeration member or by number, with two shared lookups doing the checks for
 * the thin classes that own the arrays. A name is parsed to its value and that value is the array
 * position, so the order of the entries must follow the values of ZoneId or FeatureId. A failed
 * lookup there warns, while the prefab set and the keyed set answer null silently. The keyed set
 * reads a dictionary that its Awake fills. A separate label component writes the description of an
 * effect.
 */
#include "Game/Views/Scenes/Views/IndexedAssets.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Rewards/FeatureUnlocks.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace indexed_assets
{
// Puts the text between the two constants: for Foo the log reads "No asset is kept for 'Foo'; none
// is used".
void WarnMissing(const std::string& what)
{
    KestrumEngine::Debug::LogWarning(
        corvane::String::New((IndexedAssetLookup::kMissingBefore + what + IndexedAssetLookup::kMissingAfter).c_str()));
}
}

KestrumEngine::Object* IndexedAssetLookup::ByName(corvane::Array<KestrumEngine::Object*>* entries,
                                                  const corvane::Class& keys, corvane::String* name)
{
    int64_t value = 0;
    // A null name is caught before the parse and is reported with nothing between the quotes.
    if (name == nullptr || !System::EnumServices::TryParse(keys, name, false, value))
    {
        indexed_assets::WarnMissing(name != nullptr ? name->ToUtf8() : std::string());
        return nullptr;
    }
    // A name that parses can still lack an entry: with 3 entries, a member of value 3 ends here.
    // The comparison is made in 64 bits, so a large value is not cut down to a position that looks
    // valid.
    if (entries == nullptr || value < 0 || value >= static_cast<int64_t>(entries->get_Length()))
    {
        indexed_assets::WarnMissing(name->ToUtf8());
        return nullptr;
    }
    return entries->UncheckedAt(static_cast<size_t>(value));
}

KestrumEngine::Object* IndexedAssetLookup::ByIndex(corvane::Array<KestrumEngine::Object*>* entries,
                                                   const corvane::Class& keys, int32_t index)
{
    // Only the array bounds are checked, not the enumeration. A number without a member still gets
    // its entry if the array reaches that far; the enumeration serves just to word the warning.
    if (entries == nullptr || index < 0 || index >= static_cast<int32_t>(entries->get_Length()))
    {
        indexed_assets::WarnMissing(System::EnumServices::ToString(keys, index)->ToUtf8());
        return nullptr;
    }
    return entries->UncheckedAt(static_cast<size_t>(index));
}

KestrumEngine::Object* EnumIndexedAssets::Get(corvane::String* name)
{
    return IndexedAssetLookup::ByName(entries, corvane::ClassOf<ZoneId>(), name);
}

KestrumEngine::Object* EnumIndexedAssets::Get(int32_t index)
{
    return IndexedAssetLookup::ByIndex(entries, corvane::ClassOf<ZoneId>(), index);
}

KestrumEngine::Object* FeatureAssets::Get(corvane::String* name)
{
    return IndexedAssetLookup::ByName(entries, corvane::ClassOf<FeatureId>(), name);
}

KestrumEngine::Object* FeatureAssets::Get(int32_t index)
{
    return IndexedAssetLookup::ByIndex(entries, corvane::ClassOf<FeatureId>(), index);
}

// The extra prefab belongs to no kind and is reached through its own getter.
KestrumEngine::Object* EffectPrefabSet::GetForKind(int32_t kind)
{
    if (kind == 5)
        return prefabForKind5;
    if (kind == 3)
        return prefabForKind3;
    return nullptr;
}

void KeyedObjectSet::Awake()
{
    // The dictionary takes the four fields as they are now, so assigning a field later does not
    // change what Get answers. A field left null is stored too, and Get then returns null for a
    // key it has found.
    byKey = ByKey::New();
    byKey->set_Item(0, forKey0);
    byKey->set_Item(1, forKey1);
    byKey->set_Item(2, forKey2);
    byKey->set_Item(3, forKey3);
}

KestrumEngine::Object* KeyedObjectSet::Get(ObjectSetKey key)
{
    KestrumEngine::Object* found = nullptr;
    if (byKey == nullptr || !byKey->TryGetValue(static_cast<int32_t>(key), &found))
        return nullptr;
    return found;
}

void EffectDescriptionLabel::Show(StatBonusRow* definition, LevelledEntry* entry)
{
    // Without a usable label the description is not even built.
    if (!KestrumEngine::Object::op_Implicit(label))
        return;
    label->set_text(definition != nullptr ? definition->DescribeOwned(entry) : corvane::String::Empty());
}

// Get has two overloads, so the cast picks the one taking a number for registration. The one
// taking a name is not registered here.
CORVANE_DEFINE_CLASS(EnumIndexedAssets, GameAssembly, "", "EnumIndexedAssets", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED("Get", static_cast<KestrumEngine::Object* (EnumIndexedAssets::*)(int32_t)>(
                                                     &EnumIndexedAssets::Get)))
CORVANE_DEFINE_CLASS(FeatureAssets, GameAssembly, "", "FeatureAssets", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EffectPrefabSet, GameAssembly, "", "EffectPrefabSet", corvane::kClassPublic,
                     CORVANE_FIELD(prefabForKind3, corvane::kFieldPublic),
                     CORVANE_FIELD(prefabForKind5, corvane::kFieldPublic),
                     CORVANE_FIELD(extraPrefab, corvane::kFieldPublic), CORVANE_METHOD(GetForKind),
                     CORVANE_METHOD(get_ExtraPrefab))
CORVANE_DEFINE_ENUM(ObjectSetKey, GameAssembly, "", "ObjectSetKey", corvane::kClassPublic, CORVANE_ENUM_VALUE(First),
                    CORVANE_ENUM_VALUE(Second), CORVANE_ENUM_VALUE(Third), CORVANE_ENUM_VALUE(Fourth))
CORVANE_DEFINE_CLASS(KeyedObjectSet, GameAssembly, "", "KeyedObjectSet", corvane::kClassPublic,
                     CORVANE_FIELD(forKey0, corvane::kFieldPublic), CORVANE_FIELD(forKey1, corvane::kFieldPublic),
                     CORVANE_FIELD(forKey2, corvane::kFieldPublic), CORVANE_FIELD(forKey3, corvane::kFieldPublic),
                     CORVANE_FIELD(byKey, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Get))
CORVANE_DEFINE_CLASS(EffectDescriptionLabel, GameAssembly, "", "EffectDescriptionLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_METHOD(Show))
