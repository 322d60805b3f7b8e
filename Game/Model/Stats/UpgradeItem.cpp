/*
 * Holds an item's level and turns it into a value, a price or a started stat modifier. The events
 * are static, so one subscriber hears of all items and is told which one by the argument. TryUse
 * joins the parts: it starts the modifier, takes one off the level through set_Level and then
 * raises Used.
 */
#include "Game/Model/Stats/UpgradeItem.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Platform/Corvane/Exceptions.h"

void UpgradeItemEvent::Invoke(UpgradeItem* item)
{
    void* arguments[] = {item};
    MulticastDelegate::Invoke(arguments);
}

UpgradeItem* UpgradeItem::New(int32_t id, ItemDefinition* definition, int32_t level)
{
    auto* item = static_cast<UpgradeItem*>(corvane::NewObject(corvane::ClassOf<UpgradeItem>()));
    item->id = id;
    item->definitionId = id;
    item->definition = definition;
    // Written straight to the field, so creating an item raises no LevelChanged.
    item->level = level;
    return item;
}

void UpgradeItem::set_Level(int32_t value)
{
    if (value == level)
        return;
    // Stored before the event, so handlers that read the item see the new level.
    level = value;
    if (UpgradeItemEvent* handlers = LevelChanged)
        handlers->Invoke(this);
}

bool UpgradeItem::get_BelowMaximum()
{
    // Without a definition there is no cap to compare with and the answer is false. With a
    // maxLevel of 5, level 4 is below the maximum and level 5 is not.
    return definition != nullptr && level < definition->maxLevel;
}

float UpgradeItem::GetValue()
{
    return definition != nullptr ? static_cast<float>(definition->ValueAt(level)) : 0.0f;
}

double UpgradeItem::GetPrice(Currency* coins)
{
    if (definition == nullptr)
        return 0.0;
    // The currency is required only here, so an item without a definition has price 0 even when
    // coins is null.
    return corvane::Required(coins).RoundToCoins(definition->ValueAt(level));
}

bool UpgradeItem::TryUse()
{
    // Start stands last because it has an effect: it must not run when there is nothing to use up.
    // While the modifier is still in force it does not start again, and the count is kept.
    if (level <= 0 || modifier == nullptr || !modifier->Start())
        return false;
    // From a count of 3, LevelChanged is raised with the level at 2, and Used follows.
    set_Level(level - 1);
    if (UpgradeItemEvent* handlers = Used)
        handlers->Invoke(this);
    return true;
}

CORVANE_DEFINE_CLASS(UpgradeItemEvent, GameAssembly, "", "UpgradeItemEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(UpgradeItem*)>("Invoke"))
CORVANE_DEFINE_CLASS(UpgradeItem, GameAssembly, "", "UpgradeItem", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(definitionId, corvane::kFieldPublic),
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(definition, corvane::kFieldPublic),
                     CORVANE_FIELD(modifier, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LevelChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Used, corvane::kFieldPublic), CORVANE_METHOD(get_Id),
                     CORVANE_METHOD(get_Level), CORVANE_METHOD(set_Level), CORVANE_METHOD(get_Definition),
                     CORVANE_METHOD(get_IsOwned), CORVANE_METHOD(GetValue), CORVANE_METHOD(GetPrice),
                     CORVANE_METHOD(TryUse))
