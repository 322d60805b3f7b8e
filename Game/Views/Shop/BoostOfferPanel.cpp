/*
 * Fills a panel that sells one boost. Start looks the product up in the catalogue, and later
 * redraws go through Show with the boost it remembered. Buying and restoring pass on callbacks
 * bound to this panel and found by name, so those methods have to stay registered at the bottom.
 * When a purchase ends, the panel celebrates a success, redraws itself and then tells the
 * PurchaseResult listeners. A separate row type writes a product's expiry and remaining time as
 * text.
 */
#include "Game/Views/Shop/BoostOfferPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Screens/UiUtil.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/Shop/ShopViewUtil.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

void BoostPurchaseResult::Invoke(BoostOfferPanel* panel, bool success, corvane::String* message)
{
    // The order and kind of the entries must match the registered signature: objects go in as
    // their own pointers, the bool by its address.
    void* arguments[] = {panel, &success, message};
    MulticastDelegate::Invoke(arguments);
}

void BoostOfferPanel::Start()
{
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    // Without a catalogue the panel is drawn with no boost and both buttons off.
    Show(catalog != nullptr ? catalog->FindBoost(productId) : nullptr);
}

void BoostOfferPanel::OnEnable()
{
    // Purchases may have changed while the panel was disabled and not subscribed, so it redraws
    // first.
    Show(currentBoost);
    // Kept in a field so that OnDisable can disconnect the same delegate. The lookup's result is
    // dereferenced at once, so the name and the count of 0 parameters must match a registered
    // method.
    stateHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                  *GetClass().FindMethod("OnPurchaseStateChanged", 0));
    EventSubscription::Connect(PurchaseStateModel::PurchasesChanged, stateHandler);
}

void BoostOfferPanel::OnDisable()
{
    EventSubscription::Disconnect(PurchaseStateModel::PurchasesChanged, stateHandler);
}

void BoostOfferPanel::Refresh()
{
    Show(currentBoost);
}

void BoostOfferPanel::OnBuyClicked()
{
    // Checked again at the click and by another test than the button's: Show enables the button by
    // CanBuy, while this asks whether the effect is usable.
    if (currentBoost == nullptr || !currentBoost->IsEffectUsable())
        return;
    currentBoost->Buy(purchaseSource,
                      static_cast<PurchaseFlowDone*>(System::MulticastDelegate::New(
                          corvane::ClassOf<PurchaseFlowDone>(), this, *GetClass().FindMethod("OnPurchaseResult", 2))));
}

void BoostOfferPanel::OnRestoreClicked()
{
    // The button's state dates from the last Show, so the question is asked anew.
    if (!PurchaseManager::CanRestore())
        return;
    PurchaseManager::RestorePurchases(static_cast<RestoreCompleted*>(System::MulticastDelegate::New(
        corvane::ClassOf<RestoreCompleted>(), this, *GetClass().FindMethod("OnRestoreFinished", 1))));
}

void BoostOfferPanel::OpenInfoPage()
{
    UrlOpener::Open(corvane::String::New(kInfoPageUrl));
}

void BoostOfferPanel::OnPurchaseResult(bool success, corvane::String* message)
{
    if (success)
        UiUtil::InstantiateUnder(celebrationPrefab, celebrationParent, true);
    // Redrawn after a failure too, and before the listeners run, so a listener that looks at the
    // panel finds it up to date.
    Show(currentBoost);
    // The event is static and shared by the panels, which is why the panel passes itself along.
    if (PurchaseResult != nullptr)
        PurchaseResult->Invoke(this, success, message);
}

// Returns how many effect texts it filled, 0 to 2, and Show switches the text objects by that
// number. The path runs from the product to its linked row, and from that row's id to the player's
// entry, which words the values. The row must not be null.
int32_t BoostOfferPanel::ShowEffectLines(BoostProductDef* row)
{
    GameData* data = GameData::get_Instance();
    LevelledEntryTable* table = data != nullptr ? data->levelledEntryTable : nullptr;
    // An Id of 0 counts as having no linked entry.
    if (table == nullptr || row->Id == 0)
        return 0;
    LevelledEntryTable::RowList* linked = table->RowsForProduct(row->Id);
    if (linked->get_Count() == 0)
        return 0;
    // Only the first linked row is used; the empty check above keeps this index in range.
    LevelledEntryDefinition* definition = linked->get_Item(0);
    LevelledEntry* entry = Game::get_Progress()->get_LevelledEntries()->GetEntry(static_cast<int32_t>(definition->id));
    if (entry == nullptr)
        return 0;
    ShopViewUtil::SetText(effectText1, entry->GetValueText(false));
    // With one stat the second text keeps its old words, and the returned 1 makes Show hide it.
    if (!definition->hasSecondStat)
        return 1;
    ShopViewUtil::SetText(effectText2, entry->GetValueText(true));
    return 2;
}

void BoostOfferPanel::Show(BoostProductDef* row)
{
    // Stored even when null, so Refresh and OnEnable repeat exactly this choice.
    currentBoost = row;
    // These stay false without a boost: both buttons are off, notBuyableObject shows, and neither
    // the active nor the inactive object does. The texts keep what they had.
    bool buyable = false;
    bool restorable = false;
    bool active = false;
    if (row != nullptr)
    {
        buyable = row->CanBuy();
        ShopViewUtil::SetText(priceText, row->GetPriceText());
        // A boost that cannot be bought gets an empty daily price, which clears one left from an
        // earlier draw.
        corvane::String* daily = buyable ? row->GetDailyPriceText() : corvane::String::Empty();
        if (buyable && !corvane::String::IsNullOrEmpty(daily))
        {
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            (*arguments)[0] = daily;
            ShopViewUtil::SetText(dailyPriceText,
                                  Localization::GetWithArgs(corvane::String::New(kDailyPriceKey), arguments));
        }
        else
            ShopViewUtil::SetText(dailyPriceText, corvane::String::Empty());
        // A count of 1 shows the first text and hides the second; 0 hides both, along with any old
        // words in them.
        const int32_t lines = ShowEffectLines(row);
        if (Object::op_Implicit(effectText1))
            ShopViewUtil::SetActive(effectText1->get_gameObject(), lines >= 1);
        if (Object::op_Implicit(effectText2))
            ShopViewUtil::SetActive(effectText2->get_gameObject(), lines >= 2);
        active = row->IsActive();
        // Restoring is offered only while the boost is not active.
        restorable = !active && PurchaseManager::CanRestore();
    }
    ShopViewUtil::SetInteractable(buyButton, buyable);
    ShopViewUtil::SetInteractable(restoreButton, restorable);
    ShopViewUtil::SetActive(buyableObject, buyable);
    ShopViewUtil::SetActive(notBuyableObject, !buyable);
    ShopViewUtil::SetActive(buyableObject2, buyable);
    ShopViewUtil::SetActive(alwaysOnObject, true);
    // The row test is needed because a missing boost also counts as not active.
    ShopViewUtil::SetActive(inactiveObject, row != nullptr && !active);
    ShopViewUtil::SetActive(activeObject, active);
}

void BoostStateRow::ShowName()
{
    // For product 7 the name reads "Boost 7".
    ShopViewUtil::SetText(nameText, corvane::String::New(("Boost " + std::to_string(productId)).c_str()));
}

void BoostStateRow::ShowState()
{
    ShowName();
    const System::DateTime expiry = Game::get_Progress()->get_PurchaseState()->GetExpiry(productId);
    ShopViewUtil::SetText(expiryText, expiry.ToString());
    // Read once, so the comparison and the subtraction below use the same moment and the remaining
    // time cannot come out negative.
    const System::DateTime now = ServerClock::get_Now();
    // An expiry equal to now already counts as expired; one 90 seconds ahead passes 90 seconds to
    // the formatter.
    ShopViewUtil::SetText(remainingText,
                          expiry > now ? TimeFormat::FormatClock(expiry - now) : corvane::String::New(kExpiredText));
}

// The callback lookups above search by name and parameter count, so renaming a handler means
// changing its entry here and the text passed to FindMethod together.
CORVANE_DEFINE_CLASS(BoostPurchaseResult, GameAssembly, "", "BoostPurchaseResult",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BoostOfferPanel*, bool, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    BoostOfferPanel, GameAssembly, "", "BoostOfferPanel", corvane::kClassPublic,
    CORVANE_FIELD(productId, corvane::kFieldPublic), CORVANE_FIELD(dailyPriceText, corvane::kFieldPublic),
    CORVANE_FIELD(priceText, corvane::kFieldPublic), CORVANE_FIELD(effectText1, corvane::kFieldPublic),
    CORVANE_FIELD(effectText2, corvane::kFieldPublic), CORVANE_FIELD(buyButton, corvane::kFieldPublic),
    CORVANE_FIELD(restoreButton, corvane::kFieldPublic), CORVANE_FIELD(inactiveObject, corvane::kFieldPublic),
    CORVANE_FIELD(activeObject, corvane::kFieldPublic), CORVANE_FIELD(buyableObject, corvane::kFieldPublic),
    CORVANE_FIELD(notBuyableObject, corvane::kFieldPublic), CORVANE_FIELD(buyableObject2, corvane::kFieldPublic),
    CORVANE_FIELD(alwaysOnObject, corvane::kFieldPublic), CORVANE_FIELD(celebrationParent, corvane::kFieldPublic),
    CORVANE_FIELD(celebrationPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(currentBoost, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(PurchaseResult, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(purchaseSource, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnPurchaseStateChanged),
    CORVANE_METHOD(OnRestoreFinished), CORVANE_METHOD(OnBuyClicked), CORVANE_METHOD(OnRestoreClicked),
    CORVANE_METHOD(OnPurchaseResult), CORVANE_METHOD(OpenInfoPage))
CORVANE_DEFINE_CLASS(BoostStateRow, GameAssembly, "", "BoostStateRow", corvane::kClassPublic,
                     CORVANE_FIELD(productId, corvane::kFieldPublic), CORVANE_FIELD(nameText, corvane::kFieldPublic),
                     CORVANE_FIELD(expiryText, corvane::kFieldPublic),
                     CORVANE_FIELD(remainingText, corvane::kFieldPublic), CORVANE_METHOD(ShowName),
                     CORVANE_METHOD(ShowState))
