/*
 * Runs the boost offer screen on top of the offer model, which holds the choices and the doubled
 * state; the screen re-reads them in Refresh after each change. Doubling comes from a wallet
 * purchase or a rewarded video, both answered later through callbacks, and ends in
 * DoubleAndRefresh. The purchase callback is bound to this instance, while the video's is static
 * and finds the screen through openInstance. A card click arrives by the static CardChosen
 * delegate, is passed to the model and closes the screen with true.
 */
#include "Game/Views/Screens/BoostOffer/BoostOfferScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Ads/RewardedAdPrompt.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/UiUtil.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Screens/BoostOffer/BoostChoiceCard.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace
{
corvane::String* Key(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* Placement()
{
    return corvane::String::New(BoostOfferModel::kFeatureKey);
}

BoostOfferModel& Offer()
{
    return *corvane::Required(Game::get_Progress()).get_BoostOffer();
}

DailyAdAllowance& Allowance()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_DailyAdAllowance());
}
}

void BoostOfferScreen::Open(ScreenArgs* controller)
{
    // Static, because the new screen's instance is not at hand yet when Open runs; its Update
    // consumes the flag.
    firstFrame = true;
    ScreenLoader::Open(get_StaticSceneName(), controller);
}

corvane::String* BoostOfferScreen::get_StaticSceneName()
{
    return corvane::String::New(kSceneName);
}

BoostOfferScreen* BoostOfferScreen::get_OpenInstance()
{
    // The static pointer can outlive the engine object, so the engine's own validity test is used
    // instead of a plain null comparison.
    return KestrumEngine::Object::op_Implicit(openInstance) ? openInstance : nullptr;
}

void BoostOfferScreen::OnEnable()
{
    openInstance = this;
    unloadUnusedAssets = false;
    // Before its start the screen is not registered with the loader yet: a close then would never
    // reach the opener. The start makes the same check.
    if (started)
        CloseIfNotReady();
    // A handler already stored is not connected again; a second connection would run OnCardChosen
    // twice for one click.
    if (cardHandler == nullptr)
    {
        cardHandler = EventSubscription::HandlerOf(corvane::ClassOf<BoostCardEvent>(), this, "OnCardChosen", 1);
        EventSubscription::Connect(BoostChoiceCard::CardChosen, cardHandler);
    }
    if (restartHandler == nullptr)
    {
        restartHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "CloseIfNotReady", 0);
        EventSubscription::Connect(BoostOfferModel::OfferRestarted, restartHandler);
    }
}

void BoostOfferScreen::OnDisable()
{
    // Another instance may have been enabled meanwhile and have taken the field; clearing it then
    // would hide that one from OnAdFinished.
    if (openInstance == this)
        openInstance = nullptr;
    EventSubscription::Disconnect(BoostChoiceCard::CardChosen, cardHandler);
    EventSubscription::Disconnect(BoostOfferModel::OfferRestarted, restartHandler);
    Unregister();
}

void BoostOfferScreen::OnStart()
{
    // From now on OnEnable makes the ready check itself when the screen is enabled again.
    started = true;
    CloseIfNotReady();
    BoostOfferModel& offer = Offer();
    // Both options are prepared before Refresh asks the cards to describe them.
    offer.PrepareOption(offer.get_ChoiceA());
    offer.PrepareOption(offer.get_ChoiceB());
    Refresh();
}

void BoostOfferScreen::Update()
{
    if (!firstFrame)
        return;
    // A step of zero seconds lets the animator evaluate without moving its time forward; the flag
    // limits this to one Update for each Open.
    if (animator != nullptr)
        animator->Update(0.0f);
    firstFrame = false;
}

void BoostOfferScreen::CloseIfNotReady()
{
    // Also the handler of OfferRestarted, so an offer that stops being ready while the screen is
    // open closes it with false.
    if (!Offer().get_IsReady())
        CloseNow(false);
}

void BoostOfferScreen::OnCardChosen(BoostChoiceCard* card)
{
    // The choice goes to the model before the close, so an opener that reads the offer in its
    // closed callback, as the entry button does, sees the state after the choice.
    Offer().Choose(corvane::Required(card).rowId);
    if (card == cardA || card == cardB)
        CloseNow(true);
}

void BoostOfferScreen::Refresh()
{
    BoostOfferModel& offer = Offer();
    corvane::Required(cardA).Show(offer.get_ChoiceA(), offer.get_IsDoubled());
    corvane::Required(cardB).Show(offer.get_ChoiceB(), offer.get_IsDoubled());
    RefreshPurchase();
    RefreshAdButton();
}

void BoostOfferScreen::RefreshPurchase()
{
    // Kept in the field so that BuyDouble charges the same amount the label shows.
    price = kPrice;
    const bool doubled = Offer().get_IsDoubled();
    corvane::Required(priceText).set_text(corvane::String::New(std::to_string(price).c_str()));
    // The buy control and the doubled mark exclude each other: exactly one is active after this.
    corvane::Required(buyControl).SetActive(!doubled);
    corvane::Required(doubledMark).SetActive(doubled);
    if (animator != nullptr)
        animator->SetBool(Key(kDoubledParameter), doubled);
}

void BoostOfferScreen::RefreshAdButton()
{
    DailyAdAllowance& allowance = Allowance();
    const bool canUse = allowance.CanUse();
    const int32_t remaining = allowance.get_Remaining();
    corvane::String* placement = Placement();
    // A pending reward stands in for views left: with no views left but a reward pending, the
    // button still works, provided the allowance permits it and an ad is available.
    const bool enabled = canUse && AdManager::IsAdAvailable(placement) &&
                         (AdManager::IsRewardPending(placement) || AdManager::HasViewsLeft(placement));
    corvane::Required(adButton).set_interactable(enabled);
    // A used-up allowance takes precedence over a missing ad: the limit text shows whenever canUse
    // is false, and the unavailable text covers the remaining disabled cases.
    const char* labelKey = enabled ? kAdAvailableKey : (!canUse ? kAdLimitKey : kAdUnavailableKey);
    corvane::Required(adLabel).set_text(Localization::Get(Key(labelKey)));
    const bool showCounter = allowance.get_ShowRemaining();
    corvane::Required(remainingCounter).get_gameObject()->SetActive(showCounter);
    if (showCounter)
    {
        if (remaining > 0)
        {
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &remaining);
            remainingCounter->set_text(Localization::Format(Key(kViewsLeftKey), arguments));
        }
        else
            remainingCounter->set_text(Localization::Get(Key(kNoViewsLeftKey)));
    }
    // The hint is only switched off here; a later disabled state doesn't bring it back.
    if (enabled && adHint != nullptr)
        adHint->get_gameObject()->SetActive(false);
}

void BoostOfferScreen::BuyDouble()
{
    // The offer may have been doubled since the control was drawn, by a video for instance; then
    // nothing is spent and just the display is corrected.
    if (Offer().get_IsDoubled())
    {
        RefreshPurchase();
        return;
    }
    auto* done = static_cast<WalletDone*>(
        EventSubscription::HandlerOf(corvane::ClassOf<WalletDone>(), this, "OnPurchaseResult", 1));
    // The spend is only requested here. Doubling waits for OnPurchaseResult, and a failed spend
    // leaves the offer as it was.
    corvane::Required(Game::get_Progress()->get_Wallet())
        .TrySpend(CurrencyAmount::New(kPremiumKind, price), Key(kPurchaseReason), Placement(), done);
}

void BoostOfferScreen::OnPurchaseResult(bool success)
{
    if (success)
        DoubleAndRefresh(false);
}

void BoostOfferScreen::WatchAd()
{
    corvane::String* placement = Placement();
    // Checked again at the click, since the button only reflects the state at the last
    // RefreshAdButton.
    if (!Allowance().CanUse() || !AdManager::IsAdAvailable(placement))
        return;
    // True is treated as a reward that is due at once, so the offer doubles on the spot. Otherwise
    // the outcome comes through OnAdFinished, which is looked up by name: renaming the method
    // means changing this string and its entry in the class definition.
    if (RewardedAdPrompt::ClaimOrShow(placement, adCallback, corvane::ClassOf<BoostOfferScreen>(), "OnAdFinished"))
    {
        DoubleAndRefresh(true);
        RefreshAdButton();
    }
}

void BoostOfferScreen::DoubleAndRefresh(bool byAd)
{
    // The model changes first, because Refresh reads the doubled state back from it for the cards
    // and the buy control.
    Offer().SetDoubled(byAd);
    Refresh();
    PlayDoubleEffect();
}

void BoostOfferScreen::PlayDoubleEffect()
{
    UiUtil::InstantiateUnder(doubleEffectPrefab, effectParent, true);
}

bool BoostOfferScreen::IsRewarded(int32_t code)
{
    return code == static_cast<int32_t>(AdResult::Completed);
}

void BoostOfferScreen::OnAdFinished(int32_t code)
{
    RewardedAdPrompt::Finish(Placement());
    // Done before looking for the screen, so a completed video counts even when the screen is
    // gone; the display work follows only if one is open.
    if (IsRewarded(code))
        Offer().SetDoubled(true);
    if (BoostOfferScreen* screen = get_OpenInstance())
        screen->HandleAdResult(code);
}

void BoostOfferScreen::HandleAdResult(int32_t code)
{
    if (IsRewarded(code))
    {
        // The allowance is used before the refreshes below, so the button and the counter are
        // drawn from the reduced allowance.
        Allowance().TryUse();
        DoubleAndRefresh(true);
        Refresh();
    }
    // Runs for every result code, so the button is also brought up to date after a video that
    // earned nothing.
    RefreshAdButton();
}

CORVANE_DEFINE_CLASS(
    BoostOfferScreen, GameAssembly, "", "BoostOfferScreen", corvane::kClassPublic,
    CORVANE_FIELD(cardA, corvane::kFieldPublic), CORVANE_FIELD(cardB, corvane::kFieldPublic),
    CORVANE_FIELD(buyControl, corvane::kFieldPublic), CORVANE_FIELD(doubledMark, corvane::kFieldPublic),
    CORVANE_FIELD(adButton, corvane::kFieldPublic), CORVANE_FIELD(adLabel, corvane::kFieldPublic),
    CORVANE_FIELD(remainingCounter, corvane::kFieldPublic), CORVANE_FIELD(priceText, corvane::kFieldPublic),
    CORVANE_FIELD(adHint, corvane::kFieldPublic), CORVANE_FIELD(doubleEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(effectParent, corvane::kFieldPublic), CORVANE_FIELD(price, corvane::kFieldPrivate),
    CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(cardHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(restartHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(openInstance, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(firstFrame, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(adCallback, corvane::kFieldPrivate),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(CloseIfNotReady),
    CORVANE_METHOD(OnCardChosen), CORVANE_METHOD(BuyDouble), CORVANE_METHOD(OnPurchaseResult), CORVANE_METHOD(WatchAd),
    CORVANE_METHOD(OnAdFinished), CORVANE_METHOD(get_SceneName))
