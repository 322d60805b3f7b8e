/*
 * Fills a product row from a coin pack offer, starts its purchase and reports the outcome. Setup
 * stores the offer, and Refresh and OnEnable run Setup again on the stored one. A click goes to
 * the offer's Buy with OnPurchaseResult as the callback, which plays the effects and raises the
 * event of the row's class. The base class holds all of this behaviour and reaches the source and
 * the event through virtual accessors, because each concrete class keeps its own pair in statics.
 */
#include "Game/Views/Creatures/Purchases/ProductRows.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace
{
// A missing label is skipped and null text becomes empty text, so Setup can pass its values on
// without checking either.
void SetRowText(::Text* label, corvane::String* text)
{
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(text != nullptr ? text : corvane::String::Empty());
}
}

ProductPurchaseResult* ProductPurchaseResult::New(ProductRowBase* row, bool success, corvane::String* productId)
{
    auto* result = static_cast<ProductPurchaseResult*>(corvane::NewObject(corvane::ClassOf<ProductPurchaseResult>()));
    result->row = row;
    result->success = success;
    result->productId = productId;
    return result;
}

void ProductPurchased::Invoke(ProductPurchaseResult* result)
{
    // The base Invoke takes an untyped argument array, so the single result is wrapped in an array
    // of one.
    void* arguments[] = {result};
    MulticastDelegate::Invoke(arguments);
}

// Can be called repeatedly, and with a null offer, as happens when a row is enabled before it was
// given one. Refresh passes the current source back in, so it leaves the source unchanged.
void ProductRowBase::Setup(CoinPackOffer* offer, corvane::String* source)
{
    item = offer;
    // The source is shared by the whole row class: after one row is set up with a new source,
    // purchases from its sibling rows carry that source as well.
    SetSource(source);
    const bool canUse = KestrumEngine::Object::op_Implicit(buyButton);
    // Without an offer or its definition there is nothing to sell, so the button goes off and the
    // method stops before the definition is read.
    if (offer == nullptr || offer->Def == nullptr)
    {
        if (canUse)
            buyButton->set_interactable(false);
        return;
    }
    CoinPackDef* definition = offer->Def;
    if (KestrumEngine::Object::op_Implicit(icon))
    {
        icon->set_sprite(definition->get_Icon());
        icon->SetNativeSize();
    }
    SetRowText(amountLabel, NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat),
                                                      static_cast<double>(offer->TotalAmount)));
    // The store's localized price, or the fallback text for a product the store does not have.
    SetRowText(priceLabel, offer->GetPriceText());
    // A product without a description key gets a blank label instead of a lookup with an empty
    // key.
    SetRowText(descriptionLabel, corvane::String::IsNullOrEmpty(definition->DescriptionKey)
                                     ? corvane::String::Empty()
                                     : Localization::Get(definition->DescriptionKey));
    // Asked again on each Setup, so a row that is disabled and enabled picks up a change in
    // whether the product can be purchased.
    if (canUse)
        buyButton->set_interactable(PurchaseFlow::CanPurchase(definition->ProductId));
    // The title is optional: without a key the badge is hidden and the title label is not written.
    const bool titled = !corvane::String::IsNullOrEmpty(definition->TitleKey);
    if (KestrumEngine::Object::op_Implicit(titleBadge))
        titleBadge->SetActive(titled);
    if (titled)
        SetRowText(titleLabel, Localization::Get(definition->TitleKey));
}

void ProductRowBase::OnBuyClicked()
{
    // The same test as in Setup, repeated because a click handler can be called whatever the
    // button's state.
    if (item == nullptr || item->Def == nullptr)
        return;
    // Bought through the pack's own purchase, which credits its coins once the store sold it.
    item->Buy(GetSource(), static_cast<PurchaseFlowDone*>(EventSubscription::HandlerOf(
                               corvane::ClassOf<PurchaseFlowDone>(), this, "OnPurchaseResult", 2)));
}

// Called back by the purchase flow. The burst and the sound are for success only, while the event
// is raised either way, so listeners must check the success field.
void ProductRowBase::OnPurchaseResult(bool success, corvane::String* productId)
{
    if (success)
    {
        // The division drops the remainder: an amount of 2550 gives 25 + 10 = 35 particles, and
        // anything from 0 to 99 gives 10. A row without an item counts as 0.
        if (KestrumEngine::Object::op_Implicit(burstEffect))
            burstEffect->Refresh(OptionalInt{BurstCount(item != nullptr ? item->TotalAmount : 0), true});
        if (KestrumEngine::Object::op_Implicit(sounds))
            sounds->PlayAt(0);
    }
    // This is the static slot of the concrete class, so a listener on ProductRow hears nothing
    // from a SecondaryProductRow. It is null while nobody has subscribed.
    ProductPurchased*& purchased = PurchasedEvent();
    if (purchased != nullptr)
        purchased->Invoke(ProductPurchaseResult::New(this, success, productId));
}

// The two concrete classes register only their statics; the instance fields and methods are
// registered once, on the abstract base.
CORVANE_DEFINE_CLASS(ProductPurchaseResult, GameAssembly, "", "ProductPurchaseResult", corvane::kClassPublic,
                     CORVANE_FIELD(row, corvane::kFieldPublic), CORVANE_FIELD(success, corvane::kFieldPublic),
                     CORVANE_FIELD(productId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ProductPurchased, GameAssembly, "", "ProductPurchased",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ProductPurchaseResult*)>("Invoke"))
CORVANE_DEFINE_CLASS(ProductRowBase, GameAssembly, "", "ProductRowBase",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(priceLabel, corvane::kFieldPublic), CORVANE_FIELD(titleBadge, corvane::kFieldPublic),
                     CORVANE_FIELD(titleLabel, corvane::kFieldPublic), CORVANE_FIELD(buyButton, corvane::kFieldPublic),
                     CORVANE_FIELD(burstEffect, corvane::kFieldPublic), CORVANE_FIELD(sounds, corvane::kFieldPublic),
                     CORVANE_FIELD(item, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnBuyClicked), CORVANE_METHOD(OnPurchaseResult),
                     CORVANE_METHOD(Refresh))
CORVANE_DEFINE_CLASS(ProductRow, GameAssembly, "", "ProductRow", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Source, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Purchased, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(SecondaryProductRow, GameAssembly, "", "SecondaryProductRow", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Source, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Purchased, corvane::kFieldPublic))
