/*
 * Makes a small set of slots from a prefab and fills them from the catalog's time warps. The first
 * Refresh builds the slots; later ones refill or hide those that exist. A finished purchase or a
 * change of the free flag leads back to Refresh for as long as the view is enabled. Both handlers
 * are kept in fields so that OnDisable can remove exactly what OnEnable connected.
 */
#include "Game/Views/Shop/TimeWarpListView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <algorithm>

using KestrumEngine::Object;

void TimeWarpListView::OnEnable()
{
    // Catches up with changes made while the view was disabled and not listening.
    Refresh();
    purchasedHandler = System::MulticastDelegate::New(corvane::ClassOf<PurchaseRecordHandler>(), this,
                                                      *GetClass().FindMethod("OnPurchased", 1));
    freeFlagHandler = System::MulticastDelegate::New(corvane::ClassOf<FirstTimeWarpFreeHandler>(), this,
                                                     *GetClass().FindMethod("OnFreeFlagChanged", 1));
    EventSubscription::Connect(PurchaseFlow::Finished, purchasedHandler);
    EventSubscription::Connect(ShopCatalog::FirstTimeWarpFreeChanged, freeFlagHandler);
}

void TimeWarpListView::OnDisable()
{
    EventSubscription::Disconnect(PurchaseFlow::Finished, purchasedHandler);
    EventSubscription::Disconnect(ShopCatalog::FirstTimeWarpFreeChanged, freeFlagHandler);
}

void TimeWarpListView::Build()
{
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    const int32_t warps = catalog != nullptr && catalog->TimeWarps != nullptr ? catalog->TimeWarps->get_Length() : 0;
    // Five warps give three slots, two give two, and a missing catalog or list gives none.
    const int32_t wanted = std::min(warps, MaxItems);
    // The list is made before the prefab check below can return, because Refresh takes a null list
    // as the sign to build and would otherwise call itself without end.
    if (items == nullptr)
        items = SlotList::New();
    if (!Object::op_Implicit(itemPrefab) || !Object::op_Implicit(itemParent))
        return;
    bool first = true;
    // Counts from the slots already there, so a repeated call adds only what is missing.
    while (items->get_Count() < wanted)
    {
        auto* copy = static_cast<KestrumEngine::GameObject*>(Object::Instantiate(itemPrefab->get_gameObject()));
        TimeWarpSlot* slot = copy->GetComponent<TimeWarpSlot>();
        slot->get_transform()->SetParent(itemParent, false);
        items->Add(slot);
        // Only the first copy made in this call gets the name, so a lookup by that name has one
        // target among them.
        if (first)
            NamedObject::Attach(copy, corvane::String::New(FirstItemName));
        first = false;
    }
}

void TimeWarpListView::Refresh()
{
    // Build leaves the list set in every case, so the second call takes the main path and the
    // recursion is one level deep.
    if (items == nullptr)
    {
        Build();
        Refresh();
        return;
    }
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    // An empty list stands in for a missing catalog, and the loop below then hides every slot.
    ShopCatalog::TimeWarpList* warps = catalog != nullptr ? catalog->GetTimeWarps() : ShopCatalog::TimeWarpList::New();
    int32_t filled = 0;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        TimeWarpSlot* slot = items->get_Item(i);
        // A slot destroyed from outside stays in the list as a dead entry and is passed over.
        if (!Object::op_Implicit(slot))
            continue;
        // With three slots and two warps, the first two are set up and shown and the third is
        // hidden. Hidden slots are kept and can be shown again by a later Refresh.
        if (i < warps->get_Count() && filled < MaxItems)
        {
            // Filled before it is activated, so the slot does not appear with its former contents.
            slot->Setup(warps->get_Item(i));
            slot->get_gameObject()->SetActive(true);
            ++filled;
        }
        else
            slot->get_gameObject()->SetActive(false);
    }
}

CORVANE_DEFINE_CLASS(TimeWarpListView, GameAssembly, "", "TimeWarpListView", corvane::kClassPublic,
                     CORVANE_FIELD(itemParent, corvane::kFieldPublic), CORVANE_FIELD(itemPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(items, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(purchasedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(freeFlagHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Build),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnPurchased), CORVANE_METHOD(OnFreeFlagChanged))
