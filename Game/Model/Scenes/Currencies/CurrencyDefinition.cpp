/*
 * Builds one catalogue of currencies and items from the design tables and answers lookups by key
 * text, currency id and item id. Rows become definitions, which enter the dictionary of their own
 * id type and the common list; a second pass over that list fills the key dictionary. The lookups
 * start the build themselves when their index is missing. The game data must be available by the
 * first lookup, because a catalogue built without it is empty but still counts as built.
 */
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace
{
CurrencyDefinition* NewDefinition()
{
    return static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
}

// The enum text goes between the two parts, for example: The currency table repeats the id
// EffectBurn; its first row is kept.
template<class Id>
void LogRepeatedId(const char* before, Id id)
{
    GameLog::Error(corvane::String::New(
        (before + System::EnumServices::ToString(id)->ToUtf8() + CurrencyDefinition::kRepeatedIdAfter).c_str()));
}

// Appends the definition to the list and the id dictionary, or logs the id it repeats.
template<class Id>
void AddUnique(System::Collections::Generic::Dictionary<Id, CurrencyDefinition*>* byId, Id id,
               CurrencyDefinition* definition, const char* repeatedText)
{
    // Setting an existing id would replace the earlier definition, so the test comes first. A
    // rejected definition also stays out of the common list and therefore never reaches the key
    // dictionary.
    if (byId->ContainsKey(id))
    {
        LogRepeatedId(repeatedText, id);
        return;
    }
    byId->set_Item(id, definition);
    CurrencyDefinition::all->Add(definition);
}
}

void CurrencyDefinition::Build()
{
    // All four collections must exist to skip the build; if one is missing, all are made anew, and
    // definitions handed out earlier are no longer those in the catalogue.
    if (byKey != nullptr && byCurrencyId != nullptr && byItemId != nullptr && all != nullptr)
        return;
    byKey = ByKey::New();
    byCurrencyId = ByCurrencyId::New(EnumComparers::For<CurrencyId>());
    byItemId = ByItemId::New(EnumComparers::For<ItemId>());
    all = DefinitionList::New();
    GameData* data = GameData::get_Instance();
    // Each table is checked separately, so a missing currency table does not keep the items from
    // being loaded.
    if (data != nullptr && data->currencyTable != nullptr && data->currencyTable->rows != nullptr)
    {
        for (CurrencyRow* row : *data->currencyTable->rows)
        {
            if (CurrencyDefinition* definition = FromCurrencyRow(row))
                AddUnique(byCurrencyId, definition->currencyId, definition, kRepeatedCurrencyIdBefore);
        }
    }
    if (data != nullptr && data->itemTable != nullptr && data->itemTable->rows != nullptr)
    {
        for (ItemRow* row : *data->itemTable->rows)
        {
            if (CurrencyDefinition* definition = FromItemRow(row))
                AddUnique(byItemId, definition->itemId, definition, kRepeatedItemIdBefore);
        }
    }
    // Keys are checked across both tables, which the id checks cannot do: a currency row and an
    // item row that both have the id None share one key text. The currency wins because it stands
    // earlier in the list.
    for (CurrencyDefinition* definition : *all)
    {
        if (byKey->ContainsKey(definition->Key))
        {
            GameLog::Error(
                corvane::String::New((kRepeatedKeyBefore + definition->Key->ToUtf8() + kRepeatedKeyAfter).c_str()));
            // The definition loses just its key entry; it can still be found by its id and in the
            // full list.
            continue;
        }
        byKey->set_Item(definition->Key, definition);
    }
}

CurrencyDefinition* CurrencyDefinition::FromCurrencyRow(CurrencyRow* row)
{
    if (row == nullptr)
        return nullptr;
    // Values are taken from the row once. Giving the definition another row through
    // set_CurrencyRow later does not refresh them.
    CurrencyDefinition* definition = NewDefinition();
    definition->Icon = row->icon;
    definition->Key = System::EnumServices::ToString(row->id);
    definition->NameKey = row->nameKey;
    definition->NameKeyAlt = row->nameKeyAlt;
    definition->KeptOnReset = row->keptOnReset;
    definition->ExtraArt = row->extraArt;
    // A missing anchor name is replaced, so the field is not null in definitions made from rows.
    definition->AnchorName = row->anchorName != nullptr ? row->anchorName : corvane::String::Empty();
    definition->ConsumeOnReceive = row->consumeOnReceive;
    definition->IsItem = false;
    definition->currencyId = row->id;
    definition->currencyRow = row;
    return definition;
}

CurrencyDefinition* CurrencyDefinition::FromItemRow(ItemRow* row)
{
    if (row == nullptr)
        return nullptr;
    CurrencyDefinition* definition = NewDefinition();
    definition->Icon = row->icon;
    definition->Key = System::EnumServices::ToString(row->id);
    definition->NameKey = row->nameKey;
    // An item row has a single name key, so both forms of GetName give the same text for items.
    definition->NameKeyAlt = row->nameKey;
    // Item rows carry no reset flag; every item counts as kept. ExtraArt and ConsumeOnReceive have
    // no source in the row either and keep their defaults.
    definition->KeptOnReset = true;
    definition->AnchorName = corvane::String::Empty();
    definition->IsItem = true;
    definition->itemId = row->id;
    definition->itemRow = row;
    definition->PickupPrefab = row->pickupPrefab;
    return definition;
}

CurrencyDefinition* CurrencyDefinition::GetByKey(corvane::String* key)
{
    // Build creates every index even when no table is available, so the lookup below needs no
    // second null test.
    if (byKey == nullptr)
        Build();
    CurrencyDefinition* definition = nullptr;
    // The key is tested before the lookup because a dictionary does not accept a null key.
    return !corvane::String::IsNullOrEmpty(key) && byKey->TryGetValue(key, &definition) ? definition : nullptr;
}

CurrencyDefinition* CurrencyDefinition::GetById(CurrencyId id)
{
    if (byCurrencyId == nullptr)
        Build();
    CurrencyDefinition* definition = nullptr;
    return byCurrencyId->TryGetValue(id, &definition) ? definition : nullptr;
}

CurrencyDefinition* CurrencyDefinition::GetByItemId(ItemId id)
{
    if (byItemId == nullptr)
        Build();
    CurrencyDefinition* definition = nullptr;
    return byItemId->TryGetValue(id, &definition) ? definition : nullptr;
}

CurrencyDefinition::DefinitionList* CurrencyDefinition::GetAll()
{
    // Callers receive the list itself, so adding or removing entries would change the catalogue
    // without updating its dictionaries.
    if (all == nullptr)
        Build();
    return all;
}

KestrumEngine::Transform* CurrencyDefinition::GetTargetTransform()
{
    // The lookup runs on every call and its result is not stored, so the answer follows the
    // objects registered at that moment.
    return corvane::String::IsNullOrEmpty(AnchorName) ? nullptr : NamedObjectRegistry::FindTransform(AnchorName);
}

corvane::String* CurrencyDefinition::GetName(bool alt)
{
    return Localization::Get(alt ? NameKeyAlt : NameKey);
}

CORVANE_DEFINE_CLASS(CurrencyDefinition, GameAssembly, "", "CurrencyDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(Icon, corvane::kFieldPublic), CORVANE_FIELD(Key, corvane::kFieldPublic),
                     CORVANE_FIELD(NameKey, corvane::kFieldPublic), CORVANE_FIELD(NameKeyAlt, corvane::kFieldPublic),
                     CORVANE_FIELD(KeptOnReset, corvane::kFieldPublic), CORVANE_FIELD(ExtraArt, corvane::kFieldPublic),
                     CORVANE_FIELD(AnchorName, corvane::kFieldPublic),
                     CORVANE_FIELD(ConsumeOnReceive, corvane::kFieldPublic),
                     CORVANE_FIELD(IsItem, corvane::kFieldPublic), CORVANE_FIELD(currencyId, corvane::kFieldPublic),
                     CORVANE_FIELD(itemId, corvane::kFieldPublic), CORVANE_FIELD(currencyRow, corvane::kFieldPrivate),
                     CORVANE_FIELD(itemRow, corvane::kFieldPrivate),
                     FieldOfGameClass<"LootDrop">(CORVANE_FIELD(PickupPrefab, corvane::kFieldPublic)),
                     CORVANE_METHOD(GetTargetTransform), CORVANE_STATIC_FIELD(byKey, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(byCurrencyId, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(byItemId, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(all, corvane::kFieldPrivate), CORVANE_METHOD(Build), CORVANE_METHOD(GetByKey),
                     CORVANE_METHOD(GetById), CORVANE_METHOD(GetByItemId), CORVANE_METHOD(GetAll))
