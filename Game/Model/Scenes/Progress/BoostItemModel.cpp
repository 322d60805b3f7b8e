/*
 * Holds the player's boost items by id, counts their units and turns them into stat factors.
 * AddUnit raises the static Changed event, which a model hears between Initialise and Release; it
 * then saves if the item is its own. A finished progress reset comes in through the second handler
 * and drops the items that are not kept. Item limits and effects are not stored with the items but
 * read from the game data tables through the item's definition.
 */
#include "Game/Model/Scenes/Progress/BoostItemModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/BoostItemTable.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericList.h"

void BoostItemChanged::Invoke(BoostItem* item)
{
    // One slot for each parameter of the delegate; the item pointer itself is the argument.
    void* arguments[] = {item};
    MulticastDelegate::Invoke(arguments);
}

BoostItem* BoostItem::New(int32_t id)
{
    auto* item = static_cast<BoostItem*>(corvane::NewObject(corvane::ClassOf<BoostItem>()));
    item->id = id;
    return item;
}

BoostItemDefinition* BoostItem::get_Definition()
{
    // A row found once is returned from then on without a look at the id, so the id has to be
    // right before the first call.
    if (definition != nullptr)
        return definition;
    // Without game data nothing is kept, so a later call, once the tables are there, still finds
    // the row.
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->boostItemTable == nullptr)
        return nullptr;
    definition = data->boostItemTable->GetRow(id);
    return definition;
}

bool BoostItem::get_CanAdd()
{
    BoostItemDefinition* known = get_Definition();
    // With a maxCount of 3, a count of 2 allows one more unit and a count of 3 allows none.
    return known != nullptr && count < known->maxCount;
}

void BoostItem::AddUnit()
{
    if (!get_CanAdd())
        return;
    // Tested before the count goes up, so that only the step from 0 to 1 sets the time.
    if (count == 0)
        acquiredAt = System::DateTime::get_UtcNow();
    ++count;
    // Raised after the count has changed, because the model's handler saves the item as it is at
    // that moment.
    if (Changed != nullptr)
        Changed->Invoke(this);
}

StatBonusRow* BoostItem::GetEffect()
{
    BoostItemDefinition* known = get_Definition();
    GameData* data = GameData::get_Instance();
    if (known == nullptr || data == nullptr || data->rowTable == nullptr)
        return nullptr;
    return data->rowTable->GetRow(known->effectIndex);
}

float BoostItem::GetValue(int32_t units)
{
    // 1 is the neutral factor: an item with no units leaves a product of values as it was.
    if (units == 0)
        return 1.0f;
    StatBonusRow* effect = GetEffect();
    if (effect == nullptr)
        return 1.0f;
    const float perUnit = effect->baseValue;
    // Comes to units times the base value: 3 units of 1.5 give 1.5 + 2 * 1.5 = 4.5.
    return perUnit + static_cast<float>(units - 1) * perUnit;
}

BoostItemModel* BoostItemModel::New(KeyValueStore* store, bool passive)
{
    BoostItemModel* model = FeatureModel::Create<BoostItemModel>(store, passive);
    model->items = Items::New(model->get_Store(), corvane::String::New(storeKey));
    return model;
}

void BoostItemModel::Write()
{
    RequireStore();
    items->Save();
}

void BoostItemModel::Load()
{
    RequireStore();
    // Emptied first, so that items held before the load do not linger among the stored ones.
    items->Items::Base::Clear();
    items->Load();
    for (auto entry : *items)
    {
        // The key decides the id. OnItemChanged looks an item up by its own id, so an item whose
        // id differed from its key would not be saved on a change.
        if (entry.value != nullptr)
            entry.value->id = entry.key;
    }
}

void BoostItemModel::Delete()
{
    RequireStore();
    items->Delete();
}

void BoostItemModel::Initialise()
{
    // Both handlers are kept in fields because Release has to disconnect the same ones.
    changedHandler = EventSubscription::HandlerOf(corvane::ClassOf<BoostItemChanged>(), this, "OnItemChanged", 1);
    EventSubscription::Connect(BoostItem::Changed, changedHandler);
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "RemoveNotKept", 0);
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
}

void BoostItemModel::Release()
{
    EventSubscription::Disconnect(BoostItem::Changed, changedHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

BoostItem* BoostItemModel::Find(int32_t id)
{
    BoostItem* item = nullptr;
    if (items->Items::Base::TryGetValue(id, &item))
        return item;
    return nullptr;
}

BoostItem* BoostItemModel::GetOrCreate(int32_t id)
{
    if (BoostItem* found = Find(id))
        return found;
    BoostItem* made = BoostItem::New(id);
    // The base class's set_Item only changes the entries in memory; the new item reaches the store
    // with the next save.
    items->Items::Base::set_Item(id, made);
    return made;
}

void BoostItemModel::Put(int32_t id, BoostItem* item)
{
    if (item == nullptr)
        return;
    // Replaces an item already under the id. The item's own id should equal this key, or its later
    // changes are not recognised as this model's.
    items->Items::Base::set_Item(id, item);
    Write();
}

bool BoostItemModel::Has(int32_t id)
{
    BoostItem* item = Find(id);
    return item != nullptr && item->count > 0;
}

void BoostItemModel::OnItemChanged(BoostItem* item)
{
    // Changed is shared by all items, so the item may belong to another model with the same id;
    // comparing pointers rather than ids tells them apart.
    if (item != nullptr && item == Find(item->id))
        Save();
}

void BoostItemModel::RemoveNotKept()
{
    // The ids are gathered first and removed in a second loop, so that the dictionary does not
    // change while it is being walked. An entry with a null item is dropped too.
    auto* dropped = System::Collections::Generic::List<int32_t>::New();
    for (auto entry : *items)
    {
        BoostItemDefinition* known = entry.value != nullptr ? entry.value->get_Definition() : nullptr;
        if (known == nullptr || !known->keptOnReset)
            dropped->Add(entry.key);
    }
    for (int32_t id : *dropped)
        items->Remove(id);
    Save();
}

float BoostItemModel::GetStatFactor(int32_t statId)
{
    float factor = 1.0f;
    for (auto entry : *items)
    {
        BoostItem* item = entry.value;
        if (item == nullptr || !item->get_IsOwned())
            continue;
        StatBonusRow* effect = item->GetEffect();
        // Values of different items multiply, while units within one item add up: 2 units of 1.5
        // and 1 unit of 2 on the same stat give 3 * 2 = 6.
        if (effect != nullptr && effect->statId == statId)
            factor *= item->get_Value();
    }
    return factor;
}

// OnItemChanged and RemoveNotKept are bound by name in Initialise, so a rename has to be made
// there and in the method list below.
CORVANE_DEFINE_CLASS(BoostItemChanged, GameAssembly, "", "BoostItemChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(BoostItem*)>("Invoke"))
CORVANE_DEFINE_CLASS(BoostItem, GameAssembly, "", "BoostItem", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(acquiredAt, corvane::kFieldPrivate), CORVANE_FIELD(count, corvane::kFieldPrivate),
                     CORVANE_FIELD(id, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Id), CORVANE_METHOD(set_Id), CORVANE_METHOD(get_Definition),
                     CORVANE_METHOD(get_IsOwned), CORVANE_METHOD(get_CanAdd), CORVANE_METHOD(AddUnit),
                     CORVANE_METHOD(GetValue), CORVANE_METHOD(get_Value))
CORVANE_DEFINE_CLASS(BoostItemModel, GameAssembly, "", "BoostItemModel", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(Find),
                     CORVANE_METHOD(GetOrCreate), CORVANE_METHOD(Put), CORVANE_METHOD(Has),
                     CORVANE_METHOD(OnItemChanged), CORVANE_METHOD(RemoveNotKept), CORVANE_METHOD(GetStatFactor))
