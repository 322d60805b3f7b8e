/*
 * Draws the rows of the shop's lists and runs their purchases. Bind stores the offer and passes
 * its texts, icon and CanBuy result to the shared Show. A press reaches OnBuy, which sets the
 * buying flag and gives the offer a delegate to call when it is done; that call ends in OnBought,
 * which clears the flag and sets the button afresh. Rows are bound again while in use, possibly
 * during a purchase, so Show takes the flag into account.
 */
#include "Game/Views/Shop/ShopOfferRows.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

void ShopOfferRow::Show(KestrumEngine::Sprite* sprite, corvane::String* title, corvane::String* price, bool buyable)
{
    // A missing sprite leaves the previous icon in place, and a null title likewise leaves the
    // previous title; the price is written whatever it is.
    if (Object::op_Implicit(icon) && Object::op_Implicit(sprite))
        icon->set_sprite(sprite);
    if (Object::op_Implicit(titleLabel) && title != nullptr)
        titleLabel->set_text(title);
    if (Object::op_Implicit(priceLabel))
        priceLabel->set_text(price);
    // Testing the flag here keeps a refresh in the middle of a purchase from enabling the button
    // again.
    if (Object::op_Implicit(buyButton))
        buyButton->set_interactable(buyable && !buying);
}

// The outcome is ignored: after success or failure alike, the button follows what CanBuy says of
// the offer now bound.
void ShopOfferRow::OnBought(bool)
{
    buying = false;
    if (Object::op_Implicit(buyButton))
        buyButton->set_interactable(CanBuy());
}

void CoinPackRow::Bind(CoinPackOffer* bound, corvane::String* from)
{
    // Stored before Show is called, because CanBuy reads the field and not the parameter.
    offer = bound;
    source = from;
    Show(offer->get_Icon(), offer->GetTitle(), offer->GetPriceText(), CanBuy());
    // The badge object is on only when the offer has a badge key.
    if (Object::op_Implicit(badge))
        badge->SetActive(!corvane::String::IsNullOrEmpty(offer->get_BadgeKey()));
}

bool CoinPackRow::CanBuy()
{
    // The null test comes first, as a row can be asked before it was ever bound.
    return offer != nullptr && offer->IsAvailable() && offer->IsPurchasable();
}

void CoinPackRow::OnBuy()
{
    if (buying || !CanBuy())
        return;
    // Set before Buy, so that a completion arriving inside that call clears the flag for good
    // instead of having it set again afterwards.
    buying = true;
    if (Object::op_Implicit(buyButton))
        buyButton->set_interactable(false);
    // The store's completion carries a success flag and a message, so it goes to the two-parameter
    // OnStoreBought, which drops the message and forwards to OnBought.
    offer->Buy(source, static_cast<PurchaseFlowDone*>(System::MulticastDelegate::New(
                           corvane::ClassOf<PurchaseFlowDone>(), this,
                           *corvane::ClassOf<ShopOfferRow>().FindMethod("OnStoreBought", 2))));
}

void CurrencyOfferRow::Bind(CurrencyOffer* bound)
{
    offer = bound;
    Show(offer->Def->get_Icon(), offer->GetTitle(), offer->GetPriceText(), CanBuy());
}

bool CurrencyOfferRow::CanBuy()
{
    return offer != nullptr && offer->IsAvailable() && offer->CanAfford();
}

void CurrencyOfferRow::OnBuy()
{
    if (buying || offer == nullptr)
        return;
    buying = true;
    // The wallet's completion has just the success flag and so goes straight to OnBought, found on
    // the base class that declares it.
    offer->Buy(static_cast<WalletDone*>(System::MulticastDelegate::New(
        corvane::ClassOf<WalletDone>(), this, *corvane::ClassOf<ShopOfferRow>().FindMethod("OnBought", 1))));
}

void UpgradeOfferRow::Bind(UpgradeOfferDef* bound)
{
    offer = bound;
    // An upgrade without an item definition shows no title rather than the last one bound.
    corvane::String* title = offer->GetTitle();
    // Show skips a null title, so an empty string is passed to clear the old one.
    Show(offer->get_Icon(), title != nullptr ? title : corvane::String::Empty(), offer->GetPriceText(), CanBuy());
    if (Object::op_Implicit(descriptionLabel))
    {
        corvane::String* description = offer->GetDescription();
        // Clears the text of the previously bound upgrade when this one has no description.
        descriptionLabel->set_text(description != nullptr ? description : corvane::String::Empty());
    }
}

bool UpgradeOfferRow::CanBuy()
{
    return offer != nullptr && offer->IsAvailable() && offer->CanAfford();
}

void UpgradeOfferRow::OnBuy()
{
    // CanBuy is asked again at the press, since the balance or the offer may have changed after
    // the button was last set.
    if (buying || !CanBuy())
        return;
    buying = true;
    offer->Buy(static_cast<WalletDone*>(System::MulticastDelegate::New(
        corvane::ClassOf<WalletDone>(), this, *corvane::ClassOf<ShopOfferRow>().FindMethod("OnBought", 1))));
}

// OnBought and OnStoreBought are found by name and parameter count in the OnBuy methods, so their
// names and signatures must match those lookups.
CORVANE_DEFINE_CLASS(ShopOfferRow, GameAssembly, "", "ShopOfferRow", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(titleLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(priceLabel, corvane::kFieldPublic), CORVANE_FIELD(buyButton, corvane::kFieldPublic),
                     CORVANE_FIELD(badge, corvane::kFieldPublic),
                     CORVANE_FIELD(buying, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnBuy), CORVANE_METHOD(OnBought), CORVANE_METHOD(OnStoreBought))
CORVANE_DEFINE_CLASS(CoinPackRow, GameAssembly, "", "CoinPackRow", corvane::kClassPublic,
                     CORVANE_FIELD(offer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(source, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(Bind))
CORVANE_DEFINE_CLASS(CurrencyOfferRow, GameAssembly, "", "CurrencyOfferRow", corvane::kClassPublic,
                     CORVANE_FIELD(offer, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(Bind))
CORVANE_DEFINE_CLASS(UpgradeOfferRow, GameAssembly, "", "UpgradeOfferRow", corvane::kClassPublic,
                     CORVANE_FIELD(descriptionLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(offer, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(Bind))
