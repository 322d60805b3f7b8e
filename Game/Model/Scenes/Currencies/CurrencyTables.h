#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// The secondary currencies; the six the wallet holds are 100 + the wallet kind.
enum class CurrencyId : int32_t
{
    None = 0,
    EffectBurn = 100,
    EffectFreeze = 101,
    EffectSpark = 102,
    EffectGlow = 103,
    EffectMist = 104,
    EffectShock = 106,
};
CORVANE_DECLARE_ENUM(CurrencyId)

// The items, which are named like currencies but never hold a balance.
enum class ItemId : int32_t
{
    None = 0,
    MapFragment = 1,
    GateKey = 2,
    ChestKey = 3,
};
CORVANE_DECLARE_ENUM(ItemId)

// One secondary currency of the design data.
class CurrencyRow : public corvane::Object
{
    CORVANE_CLASS(CurrencyRow, corvane::Object)
    CurrencyId id = CurrencyId::None;
    KestrumEngine::Object* icon = nullptr;
    corvane::String* nameKey = nullptr;
    corvane::String* nameKeyAlt = nullptr;
    bool keptOnReset = false;
    KestrumEngine::Object* extraArt = nullptr;
    corvane::String* anchorName = nullptr;
    bool consumeOnReceive = false;
    // The picture the gain labels show.
    KestrumEngine::Object* texture = nullptr;
};

class CurrencyTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(CurrencyTable, KestrumEngine::ScriptableObject)
    corvane::Array<CurrencyRow*>* rows = nullptr;
};

// One item of the design data.
class ItemRow : public corvane::Object
{
    CORVANE_CLASS(ItemRow, corvane::Object)
    ItemId id = ItemId::None;
    KestrumEngine::Object* icon = nullptr;
    corvane::String* nameKey = nullptr;
    // The item's own pickup, a LootDrop (declared to the runtime as one); null drops it with the
    // scene's item pickup.
    KestrumEngine::CorvaneBehaviour* pickupPrefab = nullptr;
};

class ItemTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ItemTable, KestrumEngine::ScriptableObject)
    corvane::Array<ItemRow*>* rows = nullptr;
};
