/*
 * Shows what the next two slots cost and switches the buy button on or off. Currency events and
 * the slot unlock event all lead to Refresh, which recomputes everything from the model and the
 * wallet, so the view keeps no prices of its own. Buying only calls the model; the new prices
 * arrive through the subscribed events. The subscriptions last from OnEnable to OnDisable.
 */
#include "Game/Views/Creatures/Slots/SlotPriceView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

void SlotPriceView::OnEnable()
{
    // Handlers are bound by method name and parameter count, so renaming OnSpent, OnAdded or
    // Refresh, or changing their parameters, means changing these arguments too. They are kept in
    // fields because OnDisable must hand back the same objects it disconnects.
    spentHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencySpentHandler>(), this, "OnSpent", 1);
    addedHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencyAddedHandler>(), this, "OnAdded", 1);
    boughtHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Refresh", 0);
    EventSubscription::Connect(CurrencyAccount::Spent, spentHandler);
    EventSubscription::Connect(CurrencyAccount::Added, addedHandler);
    EventSubscription::Connect(LevelledEntriesModel::SlotUnlocked, boughtHandler);
    // Catches up with spending, income and unlocks that happened while the view was disabled and
    // not subscribed.
    Refresh();
}

void SlotPriceView::OnDisable()
{
    EventSubscription::Disconnect(CurrencyAccount::Spent, spentHandler);
    EventSubscription::Disconnect(CurrencyAccount::Added, addedHandler);
    EventSubscription::Disconnect(LevelledEntriesModel::SlotUnlocked, boughtHandler);
}

void SlotPriceView::Refresh()
{
    LevelledEntriesModel* model = SlotEntryView::Model();
    const int32_t slots = model->get_Slots();
    corvane::String* format = corvane::String::New(SlotEntryView::kPriceFormat);
    // UnlockCost takes the number of the slot to be opened: with 3 slots owned, the price is
    // UnlockCost(4) and the one after it UnlockCost(5).
    const double price = LevelledEntriesModel::UnlockCost(slots + 1);
    if (KestrumEngine::Object::op_Implicit(priceText))
        priceText->set_text(NumberFormat::FormatShort(format, price));
    if (KestrumEngine::Object::op_Implicit(buyButton))
    {
        CurrencyAccount* account = Game::get_Progress()->get_Wallet()->get_CurrencyKind1();
        // The null test comes first, so a missing account turns the button off instead of being
        // dereferenced. The comparison uses the full price, not the shortened text.
        buyButton->set_interactable(account != nullptr && account->CanAfford(price) && model->UnlockWorthwhile());
    }
    if (KestrumEngine::Object::op_Implicit(nextPriceText))
        nextPriceText->set_text(NumberFormat::FormatShort(format, LevelledEntriesModel::UnlockCost(slots + 2)));
}

void SlotPriceView::BuySlot()
{
    // No Refresh here: the redraw depends on the events connected in OnEnable.
    SlotEntryView::Model()->UnlockSlot();
}

CORVANE_DEFINE_CLASS(SlotPriceView, GameAssembly, "", "SlotPriceView", corvane::kClassPublic,
                     CORVANE_FIELD(priceText, corvane::kFieldPublic),
                     CORVANE_FIELD(nextPriceText, corvane::kFieldPublic),
                     CORVANE_FIELD(buyButton, corvane::kFieldPublic),
                     CORVANE_FIELD(spentHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(addedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(boughtHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnSpent),
                     CORVANE_METHOD(OnAdded), CORVANE_METHOD(BuySlot), CORVANE_METHOD(OnBuyClicked))
