/*
 * Fills the shop's lists through one cycle in the base class. Refresh takes the current offers
 * from the subclass, binds them to the leading rows, hides the other rows and then calls
 * AfterRefresh. Build makes the row objects, on the first Refresh or on Rebuild, and they are
 * reused from then on. Enabling a list refreshes it and connects it to the events its Follows
 * methods choose, whose handlers lead back to Refresh; disabling it disconnects them. Offers
 * travel as a plain Object, so a subclass's TakeOffers, CountOf and BindRow must agree on the real
 * list type.
 */
#include "Game/Views/Shop/ShopListPanels.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Views/Shop/ShopOfferRows.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;

namespace
{
// Can be null, so each TakeOffers tests it before asking for offers.
ShopCatalog* Catalog()
{
    return ShopCatalog::get_Instance();
}
}

void ShopListPanel::OnEnable()
{
    // Runs before anything is connected, to catch up with changes made while the list was disabled
    // and heard no events.
    Refresh();
    if (FollowsPurchases())
    {
        // The method is looked up on ShopListPanel, where it is declared, though this may be any
        // of the subclasses.
        finishedHandler = System::MulticastDelegate::New(corvane::ClassOf<PurchaseRecordHandler>(), this,
                                                         *corvane::ClassOf<ShopListPanel>().FindMethod("OnRecord", 1));
        EventSubscription::Connect(PurchaseFlow::Finished, finishedHandler);
    }
    if (FollowsPurchaseState())
    {
        stateHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                      *corvane::ClassOf<ShopListPanel>().FindMethod("Refresh", 0));
        EventSubscription::Connect(PurchaseStateModel::PurchasesChanged, stateHandler);
    }
    if (FollowsShopBalance())
    {
        addedHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencyAddedHandler>(), this, "OnAdded", 1);
        spentHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencySpentHandler>(), this, "OnSpent", 1);
        // Both directions matter: a gain can make an offer affordable and a spend can put it out
        // of reach.
        EventSubscription::Connect(CurrencyAccount::Added, addedHandler);
        EventSubscription::Connect(CurrencyAccount::Spent, spentHandler);
    }
}

void ShopListPanel::OnDisable()
{
    // All four are disconnected without asking the Follows methods again; a handler the list did
    // not need was left null by OnEnable.
    EventSubscription::Disconnect(PurchaseFlow::Finished, finishedHandler);
    EventSubscription::Disconnect(PurchaseStateModel::PurchasesChanged, stateHandler);
    EventSubscription::Disconnect(CurrencyAccount::Added, addedHandler);
    EventSubscription::Disconnect(CurrencyAccount::Spent, spentHandler);
    finishedHandler = nullptr;
    stateHandler = nullptr;
}

void ShopListPanel::OnAdded(CurrencyAddedEvent* added)
{
    if (added != nullptr)
        RefreshOnChangeOf(added->account);
}

void ShopListPanel::OnSpent(CurrencySpentEvent* spent)
{
    if (spent != nullptr)
        RefreshOnChangeOf(spent->account);
}

void ShopListPanel::RefreshOnChangeOf(CurrencyAccount* account)
{
    PlayerProgress* progress = Game::get_Progress();
    // The events are shared by all accounts, so only the account that is the wallet's
    // CurrencyKind0 object itself causes a refresh. Without progress there is no wallet to compare
    // with.
    if (progress != nullptr && account == progress->get_Wallet()->get_CurrencyKind0())
        Refresh();
}

// Refresh alone builds only while there is no row list, so a grown offer list needs this. With a
// cap of 6 and a rise from 3 offers to 5, Build lifts shownMax to 5 and adds two rows, which
// Refresh then binds.
void ShopListPanel::Rebuild()
{
    Build();
    Refresh();
}

void ShopListPanel::Build()
{
    // The offers first: the currency list's cap is its offer count.
    const int32_t count = CountOf(TakeOffers());
    // With a cap of 6, 8 offers give 6 rows and 4 offers give 4.
    shownMax = std::min(count, Cap());
    if (rows == nullptr)
        rows = RowList::New();
    // Without a prefab the row list stays empty but is no longer null, so Refresh has nothing to
    // loop over and does not build again.
    if (!Object::op_Implicit(rowPrefab))
        return;
    // Adds just the missing rows. When shownMax has dropped, the surplus rows are kept and Refresh
    // hides them.
    while (rows->get_Count() < shownMax)
    {
        auto* copy = static_cast<KestrumEngine::GameObject*>(Object::Instantiate(rowPrefab->get_gameObject()));
        ShopOfferRow* row = copy->GetComponent<ShopOfferRow>();
        row->get_transform()->SetParent(container, false);
        rows->Add(row);
    }
}

void ShopListPanel::Refresh()
{
    // Must come before the loop, which needs both the row list and shownMax.
    if (rows == nullptr)
        Build();
    corvane::Object* offers = TakeOffers();
    const int32_t count = CountOf(offers);
    int32_t bound = 0;
    for (int32_t i = 0; i < rows->get_Count(); ++i)
    {
        // Row i shows offer i. A row whose object is gone is passed over and does not count as
        // bound.
        ShopOfferRow* row = rows->get_Item(i);
        if (!Object::op_Implicit(row))
            continue;
        // Both limits are needed, as offers can change after Build. With 5 rows and shownMax 3, 2
        // offers fill rows 0 and 1; 6 offers still fill only rows 0 to 2, and rows 3 and 4 are
        // hidden.
        if (i < count && bound < shownMax)
        {
            // Bound before it is activated, so a hidden row does not appear with its former offer.
            BindRow(row, offers, i);
            row->get_gameObject()->SetActive(true);
            ++bound;
        }
        else
            row->get_gameObject()->SetActive(false);
    }
    // Reached with no offers too, so a label outside the rows stays current.
    AfterRefresh();
}

corvane::Object* CoinPackList::TakeOffers()
{
    return Catalog() != nullptr ? Catalog()->GetCoinPackOffers() : nullptr;
}

int32_t CoinPackList::CountOf(corvane::Object* offers)
{
    return offers != nullptr ? static_cast<ShopCatalog::PackOfferList*>(offers)->get_Count() : 0;
}

void CoinPackList::BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index)
{
    // The cast picks out rows that can show a pack; a row of another type keeps its contents.
    if (auto* packRow = dynamic_cast<CoinPackRow*>(row))
        packRow->Bind(static_cast<ShopCatalog::PackOfferList*>(offers)->get_Item(index), ShopScreen::GetOpenSource());
}

// CountOf and BindRow are inherited from CoinPackList, so this has to return the same
// PackOfferList type.
corvane::Object* SecondCoinPackList::TakeOffers()
{
    return Catalog() != nullptr ? Catalog()->GetSecondCoinPackOffers() : nullptr;
}

corvane::Object* CurrencyOfferList::TakeOffers()
{
    // Null counts as 0 offers, which hides all rows of a locked list.
    if (locked || Catalog() == nullptr)
        return nullptr;
    ShopCatalog::PricedOfferList* offers = Catalog()->GetCurrencyOffers();
    // Cap returns this number, so TakeOffers has to run before Cap is read, as it does in Build.
    // With 7 offers the cap is 7 and none is cut off.
    offerCount = offers->get_Count();
    return offers;
}

int32_t CurrencyOfferList::CountOf(corvane::Object* offers)
{
    return offers != nullptr ? static_cast<ShopCatalog::PricedOfferList*>(offers)->get_Count() : 0;
}

void CurrencyOfferList::BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index)
{
    if (auto* offerRow = dynamic_cast<CurrencyOfferRow*>(row))
        offerRow->Bind(static_cast<ShopCatalog::PricedOfferList*>(offers)->get_Item(index));
}

void CurrencyOfferList::AfterRefresh()
{
    // The label is optional and needs both the text object and its key.
    if (!Object::op_Implicit(balanceText) || balanceTextKey == nullptr)
        return;
    // A locked list shows a balance of 0 and does not touch the wallet.
    const double balance = locked ? 0.0 : Game::get_Progress()->get_Wallet()->get_CurrencyKind0()->get_Balance();
    // The balance is boxed as the single argument of the localized text.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<double>(), &balance);
    balanceText->set_text(Localization::GetWithArgs(balanceTextKey, arguments));
}

void UpgradeOfferList::OnEnable()
{
    // The base call does the first refresh and the shared subscriptions; without it the list would
    // follow upgrade levels only.
    ShopListPanel::OnEnable();
    levelHandler = EventSubscription::HandlerOf(corvane::ClassOf<UpgradeItemEvent>(), this, "OnLevelChanged", 1);
    EventSubscription::Connect(UpgradeItem::LevelChanged, levelHandler);
}

void UpgradeOfferList::OnDisable()
{
    // The base call drops the shared subscriptions; the level handler belongs to this class and is
    // disconnected here.
    ShopListPanel::OnDisable();
    EventSubscription::Disconnect(UpgradeItem::LevelChanged, levelHandler);
}

corvane::Object* UpgradeOfferList::TakeOffers()
{
    if (Catalog() == nullptr)
        return nullptr;
    // Both groups come as the same UpgradeList type, so CountOf and BindRow need not know which
    // was chosen.
    return secondSet ? Catalog()->GetUpgradeOffersB() : Catalog()->GetUpgradeOffersA();
}

int32_t UpgradeOfferList::CountOf(corvane::Object* offers)
{
    return offers != nullptr ? static_cast<ShopCatalog::UpgradeList*>(offers)->get_Count() : 0;
}

void UpgradeOfferList::BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index)
{
    if (auto* upgradeRow = dynamic_cast<UpgradeOfferRow*>(row))
        upgradeRow->Bind(static_cast<ShopCatalog::UpgradeList*>(offers)->get_Item(index));
}

// OnRecord, Refresh, OnAdded, OnSpent and OnLevelChanged are looked up by name and parameter count
// when the lists are enabled, so a rename has to reach those strings too.
CORVANE_DEFINE_CLASS(ShopListPanel, GameAssembly, "", "ShopListPanel", corvane::kClassPublic,
                     CORVANE_FIELD(container, corvane::kFieldPublic), CORVANE_FIELD(rowPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(rows, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownMax, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(finishedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(stateHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(spentHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Rebuild),
                     CORVANE_METHOD(Build), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnRecord), CORVANE_METHOD(OnAdded),
                     CORVANE_METHOD(OnSpent))
CORVANE_DEFINE_CLASS(CoinPackList, GameAssembly, "", "CoinPackList", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SecondCoinPackList, GameAssembly, "", "SecondCoinPackList", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(CurrencyOfferList, GameAssembly, "", "CurrencyOfferList", corvane::kClassPublic,
                     CORVANE_FIELD(locked, corvane::kFieldPublic), CORVANE_FIELD(balanceTextKey, corvane::kFieldPublic),
                     CORVANE_FIELD(balanceText, corvane::kFieldPublic),
                     CORVANE_FIELD(offerCount, corvane::kFieldPrivate | corvane::kFieldNotSerialized))
CORVANE_DEFINE_CLASS(UpgradeOfferList, GameAssembly, "", "UpgradeOfferList", corvane::kClassPublic,
                     CORVANE_FIELD(secondSet, corvane::kFieldPublic),
                     CORVANE_FIELD(levelHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnLevelChanged))
