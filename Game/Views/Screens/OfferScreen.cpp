/*
 * Shows one shop offer for confirmation, and offers as rows of a list. A click on an OfferRow
 * wraps its offer in OfferScreenArgs and opens the scene; SetArgs stores it and Refresh draws it
 * through ShowOffer, which both classes share. OnBuy starts the purchase and OnBuyResult receives
 * the outcome: success disables the controls, triggers the animation if there is an animator, and
 * is finished by OnSuccessShown, which closes with true. Row toggles go out separately through the
 * static Toggled delegate.
 */
#include "Game/Views/Screens/OfferScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ShopOffer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace
{
// Goes by the engine's own conversion instead of a plain null comparison; a part that fails it is
// skipped, so a layout may leave parts out.
bool OfferPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// The offer's look on a row or on the screen.
void ShowOffer(ShopOffer* offer, KestrumEngine::UI::Image* icon, ::Text* priceLabel, ::Text* nameLabel,
               KestrumEngine::GameObject* bonusMarker, ::Text* bonusLabel)
{
    if (OfferPartAlive(icon))
        icon->set_sprite(offer->get_Icon());
    if (OfferPartAlive(priceLabel))
        priceLabel->set_text(offer->GetPriceText());
    if (OfferPartAlive(nameLabel))
        nameLabel->set_text(offer->get_Name());
    if (OfferPartAlive(bonusMarker))
        ObjectActivation::SetActiveIfChanged(bonusMarker, offer->get_HasBonus());
    // Without a bonus the label's text is left untouched; the marker above is what gets switched
    // off.
    if (OfferPartAlive(bonusLabel) && offer->get_HasBonus())
        bonusLabel->set_text(offer->GetBonusText());
}
}

OfferScreenArgs* OfferScreenArgs::New(ShopOffer* offer, ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<OfferScreenArgs*>(corvane::NewObject(corvane::ClassOf<OfferScreenArgs>()));
    args->offer = offer;
    args->onClosed = onClosed;
    return args;
}

void OfferScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* OfferScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void OfferScreen::SetArgs(ScreenArgs* received)
{
    auto* offerArgs = dynamic_cast<OfferScreenArgs*>(received);
    // Returning here keeps the earlier args and offer, so the screen goes on showing them.
    if (offerArgs == nullptr)
        return;
    args = offerArgs;
    offer = offerArgs->offer;
    Refresh();
}

void OfferScreen::Refresh()
{
    if (args == nullptr || offer == nullptr)
        return;
    ShowOffer(offer, icon, priceLabel, nameLabel, bonusMarker, bonusLabel);
}

void OfferScreen::OnBuy()
{
    if (offer == nullptr)
        return;
    // The callback is found by name and parameter count, and the result is dereferenced at once.
    // OnBuyResult must therefore stay in the method list of the class definition below, with one
    // parameter, and a rename has to change the string too.
    offer->Buy(static_cast<WalletDone*>(System::MulticastDelegate::New(
        corvane::ClassOf<WalletDone>(), this, *corvane::ClassOf<OfferScreen>().FindMethod("OnBuyResult", 1))));
}

void OfferScreen::OnBuyResult(bool success)
{
    if (success)
        PlaySuccess();
}

void OfferScreen::PlaySuccess()
{
    // Disabled before the animation so that the controls cannot start a second purchase while it
    // plays. With an animator this method ends at the trigger, and the controls stay off until
    // OnSuccessShown or EnableControls runs.
    SetControlsInteractable(false);
    if (OfferPartAlive(animator))
        animator->SetTrigger(corvane::String::New(kSuccessTrigger));
    else
        OnSuccessShown();
}

void OfferScreen::OnSuccessShown()
{
    SetControlsInteractable(true);
    Refresh();
    CloseAnimated(true);
}

void OfferScreen::SetControlsInteractable(bool value)
{
    corvane::Array<Selectable*>* controls = GetComponentsInChildren<Selectable>(true);
    if (controls == nullptr)
        return;
    // Each control found gets the same value, with no memory of its earlier state: one that was
    // off for another reason is on after a call with true.
    for (Selectable* control : *controls)
        if (OfferPartAlive(control))
            control->set_interactable(value);
}

void OfferRow::Set(ShopOffer* shown)
{
    // Stored even when null: the row then keeps its old look, but a click on it does nothing.
    offer = shown;
    if (offer == nullptr)
        return;
    ShowOffer(offer, icon, priceLabel, nameLabel, bonusMarker, bonusLabel);
}

void OfferRow::OnClick()
{
    if (offer != nullptr)
        OfferScreen::Open(OfferScreenArgs::New(offer));
}

void OfferRow::OnToggle(bool isOn)
{
    // Toggled is shared by all rows, so listeners tell them apart by the record's row. With no
    // delegate set, no record is made.
    if (Toggled == nullptr)
        return;
    auto* toggle = static_cast<OfferRowToggle*>(corvane::NewObject(corvane::ClassOf<OfferRowToggle>()));
    toggle->row = this;
    toggle->offer = offer;
    toggle->isOn = isOn;
    Toggled->Invoke(toggle);
}

void OfferRowToggled::Invoke(OfferRowToggle* toggle)
{
    // The base class takes its arguments as an array of untyped pointers, one slot for the one
    // parameter here.
    void* arguments[] = {toggle};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(OfferScreenArgs, GameAssembly, "", "OfferScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(offer, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(OfferScreen, GameAssembly, "", "OfferScreen", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(priceLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameLabel, corvane::kFieldPublic), CORVANE_FIELD(bonusMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(bonusLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(offer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnBuy),
                     CORVANE_METHOD(OnBuyResult), CORVANE_METHOD(OnSuccessShown), CORVANE_METHOD(OnCancel),
                     CORVANE_METHOD(OnConfirmClose), CORVANE_METHOD(EnableControls))
CORVANE_DEFINE_CLASS(OfferRowToggle, GameAssembly, "", "OfferRowToggle", corvane::kClassPublic,
                     CORVANE_FIELD(row, corvane::kFieldPublic), CORVANE_FIELD(offer, corvane::kFieldPublic),
                     CORVANE_FIELD(isOn, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(OfferRowToggled, GameAssembly, "", "OfferRowToggled",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(OfferRowToggle*)>("Invoke"))
CORVANE_DEFINE_CLASS(OfferRow, GameAssembly, "", "OfferRow", corvane::kClassPublic,
                     CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(nameLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(priceLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(bonusMarker, corvane::kFieldPublic),
                     CORVANE_FIELD(bonusLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(offer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnClick), CORVANE_METHOD(OnToggle))
