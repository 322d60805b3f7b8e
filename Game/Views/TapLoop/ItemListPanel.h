#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ItemCard;
class UpgradeItem;
namespace KestrumEngine
{
class GameObject;
class RectTransform;
}
namespace System
{
class MulticastDelegate;
}

// One category's column of cards in the item list and how many cards it holds.
class ItemCardGroup : public corvane::Object
{
    CORVANE_CLASS(ItemCardGroup, corvane::Object)

    KestrumEngine::GameObject* group = nullptr;
    int32_t count = 0;
};

// The list of the player's upgradable items: one card per item, stacked in a group per item
// category, one category shown at a time. Every card refreshes when an item or the stats change.
class ItemListPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemListPanel, KestrumEngine::CorvaneBehaviour)

public:
    using Items = System::Collections::Generic::List<UpgradeItem*>;
    using Groups = System::Collections::Generic::Dictionary<int32_t, ItemCardGroup*>;
    using Cards = System::Collections::Generic::List<ItemCard*>;

    void OnEnable();
    void OnDisable();
    // The items model's items as cards, once (its owner builds it); the list opens on the third
    // category.
    void Build();
    void BuildFrom(Items* items);
    void ShowCategory(int32_t category);
    Cards* CardsOfCategory(int32_t category);
    void RefreshAll();
    void OnItemChanged(UpgradeItem*) { RefreshAll(); }
    void OnStatsChanged() { RefreshAll(); }

    static constexpr int32_t kOpeningCategory = 2;

    KestrumEngine::GameObject* cardPrefab = nullptr;
    KestrumEngine::RectTransform* content = nullptr;
    KestrumEngine::GameObject* groupPrefab = nullptr;
    corvane::Array<ItemCard*>* cards = nullptr;
    Groups* groups = nullptr;

private:
    System::MulticastDelegate* itemHandler = nullptr;
    System::MulticastDelegate* statsHandler = nullptr;
};
