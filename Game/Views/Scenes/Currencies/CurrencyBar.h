#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyDefinition;
class CurrencyInfoPopup;
class ItemInstance;
class Text;
namespace KestrumEngine
{
class Animator;
class Component;
class Transform;
}
namespace KestrumEngine::UI
{
class Image;
}

// Takes the definition of the tapped icon.
class CurrencyBarItemClicked : public System::MulticastDelegate
{
    CORVANE_CLASS(CurrencyBarItemClicked, System::MulticastDelegate)
    void Invoke(CurrencyDefinition* definition);
};

// One currency on the bar: its icon, and its amount when above one.
class CurrencyBarItem : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyBarItem, KestrumEngine::CorvaneBehaviour)

public:
    // A copy of the prefab at the parent's position (the origin without one), parented without
    // keeping its world position, showing the currency of the id; none without a prefab or for a
    // prefab without an item.
    static CurrencyBarItem* Spawn(CurrencyBarItem* prefab, int32_t currencyId, KestrumEngine::Transform* parent,
                                  double amount);
    void Set(CurrencyDefinition* shown, double amountValue);
    void OnClick();

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* amountLabel = nullptr;
    CurrencyDefinition* definition = nullptr;
    double amount = 1.0;
    CurrencyBarItemClicked* Clicked = nullptr;
};

// The small popup that names the currency of a tapped icon, or an owned item: shown with an item
// definition and the item, it names the item under the item header. The bar passes no item.
class CurrencyInfoPopup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyInfoPopup, KestrumEngine::CorvaneBehaviour)

public:
    // A copy of the prefab with its slots, showing the definition; none without a prefab.
    static CurrencyInfoPopup* Create(CurrencyDefinition* shown, ItemInstance* shownItem, CurrencyInfoPopup* prefab);
    void SpawnSlots(int32_t count);
    // Nothing while it is shown already.
    void Show(CurrencyDefinition* shown, ItemInstance* shownItem);
    void SetContent(CurrencyDefinition* shown, ItemInstance* shownItem);
    void Refresh();
    void PlayOpen();
    void Hide();
    bool get_IsVisible();

    static constexpr int32_t kSlotCount = 3;
    static constexpr char kOpenTrigger[] = "Open";
    static constexpr char kCurrencyHeader[] = "Currency";
    static constexpr char kItemHeader[] = "Item";

    ::Text* headerText = nullptr;
    ::Text* nameText = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    KestrumEngine::Component* slotPrefab = nullptr;
    KestrumEngine::Transform* slotParent = nullptr;
    corvane::String* currencyHeader = DefaultHeader(kCurrencyHeader);
    corvane::String* itemHeader = DefaultHeader(kItemHeader);
    KestrumEngine::Animator* animator = nullptr;
    System::Collections::Generic::List<KestrumEngine::Component*>* slots = nullptr;
    CurrencyDefinition* definition = nullptr;
    ItemInstance* item = nullptr;

private:
    static corvane::String* DefaultHeader(const char* text);
};

// The strip of the secondary currencies the player holds, one icon each; a tap names the
// currency in the info popup. The bar rebuilds whenever a balance grows while it is enabled.
class CurrencyBar : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyBar, KestrumEngine::CorvaneBehaviour)

public:
    using Items = System::Collections::Generic::List<CurrencyBarItem*>;

    // The one bar, made from the prefab when none lives; none for a missing prefab.
    static CurrencyBar* GetOrCreate(CurrencyBar* prefab);
    void Show();
    void Hide();
    void Refresh();
    void Clear();
    void Build();
    void OnEnable();
    void OnDisable();
    void OnBalanceAdded(CurrencyDefinition* definition, bool isNew, double amount);
    void OnItemClicked(CurrencyDefinition* definition);
    void ShowInfo(CurrencyDefinition* definition);

    KestrumEngine::Component* container = nullptr;
    CurrencyBarItem* itemPrefab = nullptr;
    CurrencyInfoPopup* popupPrefab = nullptr;
    CurrencyInfoPopup* popup = nullptr;
    Items* items = nullptr;

    static inline CurrencyBar* instance = nullptr;

private:
    System::MulticastDelegate* addedHandler = nullptr;
    System::MulticastDelegate* clickHandler = nullptr;
};
