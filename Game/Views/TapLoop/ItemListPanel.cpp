#include "Game/Views/TapLoop/ItemListPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/TapLoop/ItemCard.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <algorithm>

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace
{
constexpr int32_t kItemCategories[] = {0, 1, 2, 3, 4};
}

void ItemListPanel::OnEnable()
{
    if (itemHandler == nullptr)
    {
        itemHandler = EventSubscription::HandlerOf(corvane::ClassOf<UpgradeItemEvent>(), this, "OnItemChanged", 1);
        EventSubscription::Connect(ItemCollection::ItemChanged, itemHandler);
    }
    if (statsHandler == nullptr)
    {
        statsHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnStatsChanged", 0);
        EventSubscription::Connect(PlayerStats::Changed, statsHandler);
    }
    RefreshAll();
}

void ItemListPanel::OnDisable()
{
    EventSubscription::Disconnect(ItemCollection::ItemChanged, itemHandler);
    EventSubscription::Disconnect(PlayerStats::Changed, statsHandler);
    RefreshAll();
}

void ItemListPanel::Build()
{
    BuildFrom(corvane::Required(corvane::Required(Game::get_Progress()).get_OwnedItems()).get_Items());
}

void ItemListPanel::BuildFrom(Items* items)
{
    auto* prefabRect = corvane::Required(cardPrefab).GetComponent<KestrumEngine::RectTransform>();
    const float unit = prefabRect != nullptr ? prefabRect->get_sizeDelta().y : 0.0f;
    const int32_t itemCount = items != nullptr ? items->get_Count() : 0;
    cards = corvane::Array<ItemCard*>::New(itemCount);
    groups = Groups::New();
    KestrumEngine::RectTransform& list = corvane::Required(content);
    for (int32_t category : kItemCategories)
    {
        auto* instance = static_cast<GameObject*>(Object::Instantiate(groupPrefab));
        instance->get_transform()->SetParent(list.get_transform(), false);
        instance->get_transform()->set_localPosition(KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
        auto* group = static_cast<ItemCardGroup*>(corvane::NewObject(corvane::ClassOf<ItemCardGroup>()));
        group->group = instance;
        groups->set_Item(category, group);
    }
    int32_t largest = 0;
    for (int32_t i = 0; i < itemCount; ++i)
    {
        UpgradeItem* item = items->get_Item(i);
        ItemDefinition* definition = corvane::Required(item).get_Definition();
        const int32_t category = definition != nullptr ? definition->category : 0;
        ItemCardGroup* group = nullptr;
        if (!groups->TryGetValue(category, &group))
            group = groups->get_Item(0);
        ItemCard* card = ItemCard::Create(cardPrefab, category, item, group->group->get_transform());
        if (auto* rect = card != nullptr ? card->GetComponent<KestrumEngine::RectTransform>() : nullptr)
            rect->set_anchoredPositionXYZ(KestrumEngine::Vector3(0.0f, -unit * group->count, 0.0f));
        (*cards)[i] = card;
        ++group->count;
        list.set_sizeDelta(KestrumEngine::Vector2(list.get_sizeDelta().x, unit * largest));
        largest = std::max(largest, group->count);
    }
    const KestrumEngine::Vector2 size(list.get_sizeDelta().x, unit * largest);
    for (int32_t category : kItemCategories)
    {
        if (auto* rect = groups->get_Item(category)->group->GetComponent<KestrumEngine::RectTransform>())
        {
            rect->set_sizeDelta(size);
            rect->set_anchoredPosition(KestrumEngine::Vector2(0.0f, 0.0f));
        }
    }
    list.set_sizeDelta(size);
    ShowCategory(kOpeningCategory);
}

void ItemListPanel::ShowCategory(int32_t category)
{
    if (groups == nullptr)
        return;
    for (int32_t member : kItemCategories)
    {
        ItemCardGroup* group = nullptr;
        if (groups->TryGetValue(member, &group) && Object::op_Implicit(group->group))
            group->group->SetActive(member == category);
    }
}

ItemListPanel::Cards* ItemListPanel::CardsOfCategory(int32_t category)
{
    Cards* found = Cards::New();
    if (cards != nullptr)
        for (ItemCard* card : *cards)
            if (Object::op_Implicit(card) && card->category == category)
                found->Add(card);
    return found;
}

void ItemListPanel::RefreshAll()
{
    if (cards == nullptr)
        return;
    for (ItemCard* card : *cards)
        if (Object::op_Implicit(card))
            card->Refresh();
}

CORVANE_DEFINE_CLASS(ItemCardGroup, GameAssembly, "", "ItemCardGroup", corvane::kClassPublic,
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ItemListPanel, GameAssembly, "", "ItemListPanel", corvane::kClassPublic,
                     CORVANE_FIELD(cardPrefab, corvane::kFieldPublic), CORVANE_FIELD(content, corvane::kFieldPublic),
                     CORVANE_FIELD(groupPrefab, corvane::kFieldPublic), CORVANE_FIELD(cards, corvane::kFieldPrivate),
                     CORVANE_FIELD(groups, corvane::kFieldPrivate), CORVANE_FIELD(itemHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(statsHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Build), CORVANE_METHOD(ShowCategory),
                     CORVANE_METHOD(CardsOfCategory), CORVANE_METHOD(RefreshAll), CORVANE_METHOD(OnItemChanged),
                     CORVANE_METHOD(OnStatsChanged))
