#pragma once

#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
class Transform;
}

// One secondary currency or item as the game shows and counts it, made from its row of the
// currency or the item table. The catalogue of all of them is built on first use and found by key
// text, by currency id and by item id.
class CurrencyDefinition : public corvane::Object
{
    CORVANE_CLASS(CurrencyDefinition, corvane::Object)

    using ByKey = System::Collections::Generic::Dictionary<corvane::String*, CurrencyDefinition*>;
    using ByCurrencyId = System::Collections::Generic::Dictionary<CurrencyId, CurrencyDefinition*>;
    using ByItemId = System::Collections::Generic::Dictionary<ItemId, CurrencyDefinition*>;
    using DefinitionList = System::Collections::Generic::List<CurrencyDefinition*>;

    // Builds the catalogue from the running game data unless it is built: currencies first, then
    // items. A repeated id or key is logged and the first definition kept.
    static void Build();
    // Null for a null row.
    static CurrencyDefinition* FromCurrencyRow(CurrencyRow* row);
    static CurrencyDefinition* FromItemRow(ItemRow* row);
    // Null for a null or empty key and for a key without definition.
    static CurrencyDefinition* GetByKey(corvane::String* key);
    static CurrencyDefinition* GetById(CurrencyId id);
    static CurrencyDefinition* GetByItemId(ItemId id);
    // Every definition in build order; the catalogue's own list.
    static DefinitionList* GetAll();

    // Where gains of this currency fly to: the transform of the live object registered under the
    // anchor name; null without an anchor name or such an object.
    KestrumEngine::Transform* GetTargetTransform();
    // The localized name, or its second form.
    corvane::String* GetName(bool alt);
    CurrencyRow* get_CurrencyRow() { return currencyRow; }
    void set_CurrencyRow(CurrencyRow* value) { currencyRow = value; }
    ItemRow* get_ItemRow() { return itemRow; }
    void set_ItemRow(ItemRow* value) { itemRow = value; }

    static constexpr char kRepeatedKeyBefore[] = "The currency key \"";
    static constexpr char kRepeatedKeyAfter[] = "\" is defined twice; the first definition is kept";
    static constexpr char kRepeatedCurrencyIdBefore[] = "The currency table repeats the id ";
    static constexpr char kRepeatedItemIdBefore[] = "The item table repeats the id ";
    static constexpr char kRepeatedIdAfter[] = "; its first row is kept";

    KestrumEngine::Object* Icon = nullptr;
    corvane::String* Key = nullptr;
    corvane::String* NameKey = nullptr;
    corvane::String* NameKeyAlt = nullptr;
    bool KeptOnReset = false;
    KestrumEngine::Object* ExtraArt = nullptr;
    corvane::String* AnchorName = nullptr;
    bool ConsumeOnReceive = false;
    bool IsItem = false;
    // 0 for items.
    CurrencyId currencyId = CurrencyId::None;
    // 0 for currencies.
    ItemId itemId = ItemId::None;
    CurrencyRow* currencyRow = nullptr;
    ItemRow* itemRow = nullptr;
    // An item's own pickup, a LootDrop (declared to the runtime as one), or null: the scene's item
    // pickup shows it.
    KestrumEngine::CorvaneBehaviour* PickupPrefab = nullptr;

    // The catalogue: null until the first build.
    static inline ByKey* byKey = nullptr;
    static inline ByCurrencyId* byCurrencyId = nullptr;
    static inline ByItemId* byItemId = nullptr;
    static inline DefinitionList* all = nullptr;
};
