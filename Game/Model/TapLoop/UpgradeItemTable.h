#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The ids of the upgrade items; an item's id is its row in the upgrade-item table.
enum class UpgradeItemId : int32_t
{
    SharpBlade = 0,
    HeavyArmor = 1,
    QuickHands = 2,
};
CORVANE_DECLARE_ENUM(UpgradeItemId)

// What an upgrade item is: its name key, its price and how far it goes.
class UpgradeItemDefinition : public corvane::Object
{
    CORVANE_CLASS(UpgradeItemDefinition, corvane::Object)
    UpgradeItemId id = UpgradeItemId::SharpBlade;
    corvane::String* nameKey = nullptr;
    double price = 0.0;
    int32_t maximumLevel = 0;
};

class UpgradeItemTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(UpgradeItemTable, KestrumEngine::ScriptableObject)
    corvane::Array<UpgradeItemDefinition*>* rows = nullptr;

    // Row index, or null after the warning.
    UpgradeItemDefinition* GetByIndex(int32_t index);
};
