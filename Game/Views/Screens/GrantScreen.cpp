/*
 * Shows an amount and a store price, then adds the amount to the player's wallet on confirmation.
 * A press goes through OnConfirmPressed to Confirm, which starts the GrantSequence coroutine; that
 * switches the button off, pays, refreshes the display and closes the screen after a delay. The
 * granted flag and the button's state both hold back repeated presses.
 */
#include "Game/Views/Screens/GrantScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

void GrantScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* GrantScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void GrantScreen::ShowTexts()
{
    if (Object::op_Implicit(amountText))
        amountText->set_text(corvane::String::New(std::to_string(amount).c_str()));
    // The product is looked up anew each time the texts are shown, so the offer line follows what
    // the purchase manager holds at that moment.
    ShowOffer(PurchaseManager::get_Instance()->GetProduct(corvane::String::New(kProductId)));
}

void GrantScreen::ShowOffer(Product* product)
{
    if (!Object::op_Implicit(offerText))
        return;
    // A product can be present without metadata, and then there is no price to show either.
    if (product == nullptr || product->get_metadata() == nullptr)
    {
        offerText->set_text(Localization::Get(corvane::String::New(kNoOfferKey)));
        return;
    }
    // The price goes in as the only argument of the localized text, so translations decide where
    // it stands in the sentence.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = product->get_metadata()->get_localizedPriceString();
    offerText->set_text(Localization::GetWithArgs(corvane::String::New(kOfferKey), arguments));
}

void GrantScreen::Confirm()
{
    if (granted)
        return;
    // Set before the coroutine starts, so a second call to Confirm returns early even when no
    // button is assigned. Nothing in this class resets it: one screen object grants once.
    granted = true;
    StartCoroutine(GrantSequence());
}

void GrantScreen::OnConfirmPressed()
{
    if (Object::op_Implicit(confirmButton) && confirmButton->get_interactable())
        Confirm();
}

corvane::Enumerator GrantScreen::GrantSequence()
{
    // The button goes off before the grant, so a second press in the same frame finds it off.
    if (Object::op_Implicit(confirmButton))
        confirmButton->set_interactable(false);
    // The wallet is credited before the first yield, so the wait below delays only the close, and
    // a coroutine stopped during it has already paid.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    corvane::Required(progress.get_Wallet())
        .Add(CurrencyAmount::New(kGrantedKind, amount), corvane::String::New(kReason));
    // Comes after the wallet change, so the display is refreshed once the new balance is in place.
    if (Object::op_Implicit(display))
        display->Refresh(OptionalInt{amount, true});
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelaySeconds);
    CloseAnimated(true);
}

CORVANE_DEFINE_CLASS(GrantScreen, GameAssembly, "", "GrantScreen", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(amountText, corvane::kFieldPublic),
                     CORVANE_FIELD(offerText, corvane::kFieldPublic), CORVANE_FIELD(display, corvane::kFieldPublic),
                     CORVANE_FIELD(confirmButton, corvane::kFieldPublic),
                     CORVANE_FIELD(granted, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnShown), CORVANE_METHOD(Confirm), CORVANE_METHOD(OnConfirmPressed))
