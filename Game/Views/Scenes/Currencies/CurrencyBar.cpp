/*
 * Shows the player's currency balances as a row of icons and opens a popup that names a tapped
 * one. CurrencyBar reads the balances, spawns an item for a positive balance that is not itself an
 * item, and connects its own click handler to it. A tap runs from the item's OnClick through that
 * delegate to ShowInfo, which makes the popup on first use and reuses it afterwards. When a
 * balance is added, the bar does not patch single icons but clears and builds the whole row again.
 * Clear must therefore come before Build, as Refresh does it.
 */
#include "Game/Views/Scenes/Currencies/CurrencyBar.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/BalanceEntry.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/TapLoop/ItemInstance.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

namespace
{
// Uses the engine's own object test instead of a plain null compare, so the parts set on a prefab
// and the copies kept between calls go through one check.
bool BarPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Gives null when the copy is not a game object, which the callers check. SetParent with false
// keeps the local values, so the position given at the copy becomes the offset from the parent: a
// parent at x 5 leaves the copy with a local x of 5.
KestrumEngine::GameObject* CopyAt(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent)
{
    const KestrumEngine::Vector3 position = BarPartAlive(parent) ? parent->get_position() : KestrumEngine::Vector3{};
    auto* copy = dynamic_cast<KestrumEngine::GameObject*>(
        KestrumEngine::Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    if (copy != nullptr && BarPartAlive(parent))
        copy->get_transform()->SetParent(parent, false);
    return copy;
}

// Switches the whole game object, not just the component, so anything else on that object appears
// and disappears with it.
void SetShown(KestrumEngine::Component* part, bool shown)
{
    if (BarPartAlive(part))
        part->get_gameObject()->SetActive(shown);
}
}

void CurrencyBarItemClicked::Invoke(CurrencyDefinition* definition)
{
    void* arguments[] = {definition};
    MulticastDelegate::Invoke(arguments);
}

CurrencyBarItem* CurrencyBarItem::Spawn(CurrencyBarItem* prefab, int32_t currencyId, KestrumEngine::Transform* parent,
                                        double amountValue)
{
    if (!BarPartAlive(prefab))
        return nullptr;
    KestrumEngine::GameObject* copy = CopyAt(prefab->get_gameObject(), parent);
    CurrencyBarItem* item = copy != nullptr ? copy->GetComponent<CurrencyBarItem>() : nullptr;
    if (!BarPartAlive(item))
        return nullptr;
    // An id without a definition still reaches Set, which then hides both the icon and the label.
    item->Set(CurrencyDefinition::GetById(static_cast<CurrencyId>(currencyId)), amountValue);
    return item;
}

// Can be called again on the same item: a null definition hides both parts, and a later call with
// a definition brings the icon back.
void CurrencyBarItem::Set(CurrencyDefinition* shown, double amountValue)
{
    definition = shown;
    // Amounts below one count as one, which also hides the label further down: 0.4 becomes 1 and
    // shows the icon alone, while 250 shows the icon with its amount.
    amount = std::max(1.0, amountValue);
    if (definition == nullptr)
    {
        SetShown(icon, false);
        SetShown(amountLabel, false);
        return;
    }
    if (BarPartAlive(icon))
        icon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(definition->Icon));
    SetShown(icon, true);
    if (BarPartAlive(amountLabel))
        amountLabel->set_text(NumberFormat::ToInvariantText(amount));
    SetShown(amountLabel, amount > 1.0);
}

// Clicked is null until Build connects the bar's handler, and can be null again once Clear has
// removed it.
void CurrencyBarItem::OnClick()
{
    if (Clicked != nullptr)
        Clicked->Invoke(definition);
}

CurrencyInfoPopup* CurrencyInfoPopup::Create(CurrencyDefinition* shown, ItemInstance* shownItem,
                                             CurrencyInfoPopup* prefab)
{
    if (!BarPartAlive(prefab))
        return nullptr;
    KestrumEngine::GameObject* copy = CopyAt(prefab->get_gameObject(), nullptr);
    CurrencyInfoPopup* made = copy != nullptr ? copy->GetComponent<CurrencyInfoPopup>() : nullptr;
    if (!BarPartAlive(made))
        return nullptr;
    // The slots come first because Refresh walks the list to hide them. The content is filled in
    // before the opening animation starts, so the popup does not open with the prefab's texts.
    made->SpawnSlots(kSlotCount);
    made->definition = shown;
    made->item = shownItem;
    made->Refresh();
    made->PlayOpen();
    return made;
}

// Serves the member initialisers of the two header strings, so a new popup has headers before any
// other value is set on it.
corvane::String* CurrencyInfoPopup::DefaultHeader(const char* text)
{
    return corvane::String::New(text);
}

void CurrencyInfoPopup::SpawnSlots(int32_t count)
{
    // The list is made even without a slot prefab; it then stays empty and Refresh has nothing to
    // hide.
    slots = System::Collections::Generic::List<KestrumEngine::Component*>::New();
    if (!BarPartAlive(slotPrefab))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        KestrumEngine::GameObject* copy = CopyAt(slotPrefab->get_gameObject(), slotParent);
        if (copy == nullptr)
            continue;
        // The list holds components, so the copy's transform stands for it, and SetShown gets back
        // to the game object from there. The slots start out inactive.
        slots->Add(copy->get_transform());
        copy->SetActive(false);
    }
}

// While the popup is open, a tap on another currency leaves its content as it is; SetContent is
// the way to change an open popup. A null definition opens it again with what it showed last.
void CurrencyInfoPopup::Show(CurrencyDefinition* shown, ItemInstance* shownItem)
{
    if (get_gameObject()->get_activeSelf())
        return;
    if (shown != nullptr)
    {
        definition = shown;
        item = shownItem;
        Refresh();
    }
    // Activated before the trigger is set, so the animator belongs to an active object when it is
    // told to open.
    get_gameObject()->SetActive(true);
    PlayOpen();
}

void CurrencyInfoPopup::SetContent(CurrencyDefinition* shown, ItemInstance* shownItem)
{
    definition = shown;
    item = shownItem;
    Refresh();
}

void CurrencyInfoPopup::Refresh()
{
    if (definition != nullptr)
    {
        // Both conditions are needed: an item definition without an owned item falls back to the
        // currency header and the definition's own name, since there is no item to ask. Taps on
        // the bar pass no item and so take that path.
        const bool showsItem = definition->IsItem && item != nullptr;
        if (BarPartAlive(headerText))
            headerText->set_text(showsItem ? itemHeader : currencyHeader);
        if (BarPartAlive(nameText))
            nameText->set_text(showsItem ? item->GetLocalizedName() : definition->GetName(false));
        if (BarPartAlive(icon))
            icon->set_sprite(dynamic_cast<KestrumEngine::Sprite*>(definition->Icon));
    }
    // A popup that did not come through Create has no list until SpawnSlots runs. With a null
    // definition the texts stay, but the slots are still hidden.
    if (slots == nullptr)
        return;
    for (KestrumEngine::Component* slot : *slots)
        SetShown(slot, false);
}

void CurrencyInfoPopup::PlayOpen()
{
    if (BarPartAlive(animator))
        animator->SetTrigger(corvane::String::New(kOpenTrigger));
}

void CurrencyInfoPopup::Hide()
{
    get_gameObject()->SetActive(false);
}

bool CurrencyInfoPopup::get_IsVisible()
{
    return get_gameObject()->get_activeSelf();
}

// The prefab is checked first, so a missing one gives null even while a bar is alive. A bar that
// no longer counts as alive is replaced by a new copy.
CurrencyBar* CurrencyBar::GetOrCreate(CurrencyBar* prefab)
{
    if (!BarPartAlive(prefab))
        return nullptr;
    if (!BarPartAlive(instance))
    {
        KestrumEngine::GameObject* copy =
            dynamic_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(prefab->get_gameObject()));
        instance = copy != nullptr ? copy->GetComponent<CurrencyBar>() : nullptr;
        if (!BarPartAlive(instance))
            return nullptr;
        // Called on its own because Show returns at once for a copy that is already active, which
        // would leave the new bar without icons.
        instance->Refresh();
        instance->Show();
    }
    return instance;
}

void CurrencyBar::Show()
{
    if (get_gameObject()->get_activeSelf())
        return;
    // Balances may have changed while the bar was hidden, so the row is rebuilt before it becomes
    // visible.
    Refresh();
    get_gameObject()->SetActive(true);
}

void CurrencyBar::Hide()
{
    get_gameObject()->SetActive(false);
}

void CurrencyBar::Refresh()
{
    Clear();
    Build();
}

// Items that are already gone are skipped. Leaving the list null makes a second Clear do nothing
// and is also the state Build leaves when there are no balances.
void CurrencyBar::Clear()
{
    if (items != nullptr)
    {
        for (CurrencyBarItem* item : *items)
        {
            if (!BarPartAlive(item))
                continue;
            // The handler is taken off before the destroy, so a tap on an item on its way out no
            // longer reaches the bar.
            if (clickHandler != nullptr)
                item->Clicked = static_cast<CurrencyBarItemClicked*>(
                    System::MulticastDelegate::Remove(item->Clicked, clickHandler));
            KestrumEngine::Object::Destroy(item->get_gameObject());
        }
    }
    items = nullptr;
}

// Starts a new list without looking at the old one, so calling it without Clear would leave the
// earlier icons on screen with nothing to remove them.
void CurrencyBar::Build()
{
    PlayerProgress* progress = Game::progress;
    CurrencyBalances* balances = progress != nullptr ? progress->get_CurrencyBalances() : nullptr;
    if (balances == nullptr || balances->get_Entries() == nullptr)
        return;
    items = Items::New();
    // One delegate is made on the first build and shared by the items of later builds, so Clear
    // removes the same one that was connected. The method is given by name and parameter count, so
    // a rename or a new parameter of OnItemClicked has to be followed here.
    if (clickHandler == nullptr)
        clickHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<CurrencyBarItemClicked>(), this, "OnItemClicked", 1);
    KestrumEngine::Transform* parent = BarPartAlive(container) ? container->get_transform() : nullptr;
    for (auto pair : *balances->get_Entries())
    {
        BalanceEntry* entry = pair.get_Value();
        // Written as a negated comparison so that a NaN amount is skipped along with zero and
        // negative ones. An amount of 0.5 passes and gets an icon without a label.
        if (entry == nullptr || !(entry->amount > 0.0))
            continue;
        CurrencyDefinition* definition = CurrencyDefinition::GetById(pair.get_Key());
        if (definition != nullptr && definition->IsItem)
            continue;
        CurrencyBarItem* item =
            CurrencyBarItem::Spawn(itemPrefab, static_cast<int32_t>(pair.get_Key()), parent, entry->amount);
        if (item == nullptr)
            continue;
        items->Add(item);
        EventSubscription::Connect(item->Clicked, clickHandler);
    }
}

void CurrencyBar::OnEnable()
{
    if (addedHandler != nullptr)
        return;
    addedHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencyBalanceAdded>(), this, "OnBalanceAdded", 3);
    EventSubscription::Connect(CurrencyBalances::Added, addedHandler);
}

void CurrencyBar::OnDisable()
{
    EventSubscription::Disconnect(CurrencyBalances::Added, addedHandler);
}

// The arguments are not needed: the currency may not have had an icon before, so the row is read
// afresh from the balances.
void CurrencyBar::OnBalanceAdded(CurrencyDefinition*, bool, double)
{
    Refresh();
}

void CurrencyBar::OnItemClicked(CurrencyDefinition* definition)
{
    ShowInfo(definition);
}

// The popup is kept after it is hidden and filled anew on the next tap; it is created again only
// when it no longer counts as alive.
void CurrencyBar::ShowInfo(CurrencyDefinition* definition)
{
    if (!BarPartAlive(popup))
        popup = CurrencyInfoPopup::Create(definition, nullptr, popupPrefab);
    else
        popup->Show(definition, nullptr);
}

// Fields marked as not serialized are running state that the methods above fill in; the public
// ones are the parts and texts a prefab supplies.
CORVANE_DEFINE_CLASS(CurrencyBarItemClicked, GameAssembly, "", "CurrencyBarItemClicked",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CurrencyDefinition*)>("Invoke"))
CORVANE_DEFINE_CLASS(CurrencyBarItem, GameAssembly, "", "CurrencyBarItem", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(amount, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(Clicked, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnClick))
CORVANE_DEFINE_CLASS(CurrencyInfoPopup, GameAssembly, "", "CurrencyInfoPopup", corvane::kClassPublic,
                     CORVANE_FIELD(headerText, corvane::kFieldPublic), CORVANE_FIELD(nameText, corvane::kFieldPublic),
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(slotPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(slotParent, corvane::kFieldPublic),
                     CORVANE_FIELD(currencyHeader, corvane::kFieldPublic),
                     CORVANE_FIELD(itemHeader, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(slots, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(item, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(Hide))
CORVANE_DEFINE_CLASS(CurrencyBar, GameAssembly, "", "CurrencyBar", corvane::kClassPublic,
                     CORVANE_FIELD(container, corvane::kFieldPublic), CORVANE_FIELD(itemPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(popupPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(popup, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(items, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(clickHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Show), CORVANE_METHOD(Hide), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnBalanceAdded), CORVANE_METHOD(OnItemClicked))
