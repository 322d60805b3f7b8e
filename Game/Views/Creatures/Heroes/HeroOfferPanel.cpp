/*
 * Runs the hero offer's panel by polling and by events. Tick redraws from the model each time
 * refreshTimer runs out, and the model's events and ad results call the same Refresh in between.
 * The open flag ties drawing to the gameplay lock: Open sets it and takes the lock, ReleaseLock
 * clears it and gives the lock back. The transitionBusy flag spans a reroll from StartTransition
 * through ApplyReroll to EndTransition, and taking, buying and watching are refused meanwhile. An
 * ad's result arrives in a static method and reaches panels through the static AdResultShown
 * delegate.
 */
#include "Game/Views/Creatures/Heroes/HeroOfferPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Ads/RewardedAdPrompt.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Creatures/Heroes/HeroOfferCard.h"
#include "Game/Views/Screens/BoostOffer/BoostTimerPanel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using KestrumEngine::Object;

// Callers need a model to exist. Code that can run before there is one asks HasModel first, as
// Tick and RefreshIcon do.
HeroOfferModel* HeroOfferPanel::Model()
{
    return &corvane::Required(HeroOfferHolder::get_Instance()->get_Model());
}

bool HeroOfferPanel::HasModel()
{
    return HeroOfferHolder::get_Instance()->get_Model() != nullptr;
}

corvane::String* HeroOfferPanel::Placement()
{
    return corvane::String::New(kAdPlacement);
}

void HeroOfferPanel::ComputeHashes()
{
    transitionHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kTransitionTrigger));
    cardsHash = KestrumEngine::Animator::StringToHash(corvane::String::New(kCardsParameter));
}

void HeroOfferPanel::Bind()
{
    ComputeHashes();
    badgeShown = false;
}

void HeroOfferPanel::Attach()
{
    // Must come before SetCards, which addresses the animator's parameter by cardsHash.
    ComputeHashes();
    HideFollowers();
    SetCards(0);
    if (changedHandler == nullptr)
    {
        // The handler names its method by a string and an argument count, here zero, so renaming
        // OnOfferChanged or changing its parameters means changing this call too.
        changedHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroOfferChanged>(), this, "OnOfferChanged", 0);
        EventSubscription::Connect(HeroOfferModel::OfferChanged, changedHandler);
    }
    if (acceptedHandler == nullptr)
    {
        acceptedHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<HeroOfferAcceptedEvent>(), this, "OnOfferAccepted", 1);
        EventSubscription::Connect(HeroOfferModel::Accepted, acceptedHandler);
    }
    if (resultHandler == nullptr)
    {
        resultHandler = EventSubscription::HandlerOf(corvane::ClassOf<AdResultCallback>(), this, "OnAdResultShown", 1);
        EventSubscription::Connect(AdResultShown, resultHandler);
    }
    // Zero makes the next Tick that has a model refresh at once instead of waiting out the
    // interval.
    refreshTimer = 0.0f;
    ReleaseLock();
    // Also clears badgeShown, so the next Refresh that finds an offer waiting counts as a new
    // appearance and raises BadgeShown.
    SetBadge(false);
    transitionBusy = false;
    RefreshIcon();
}

void HeroOfferPanel::Detach()
{
    EventSubscription::Disconnect(HeroOfferModel::OfferChanged, changedHandler);
    EventSubscription::Disconnect(HeroOfferModel::Accepted, acceptedHandler);
    EventSubscription::Disconnect(AdResultShown, resultHandler);
    open = false;
    // Released directly, because open has just been cleared and ReleaseLock would return early.
    if (PlayerProgress* progress = Game::progress)
        progress->get_GameplayLocks()->Release(corvane::String::New(kLockKey));
    // Ends a running AdCountdown, the one coroutine this class starts.
    StopAllCoroutines();
}

void HeroOfferPanel::Tick()
{
    // Before the game runs there is no offer to show.
    if (!HasModel())
        return;
    refreshTimer -= KestrumEngine::Time::get_deltaTime();
    if (refreshTimer <= 0.0f)
    {
        // The timer restarts from the full interval and drops any overshoot: with 0.5 s, a frame
        // of 0.7 s gives one refresh, not two.
        refreshTimer = refreshInterval;
        Refresh();
    }
    // Runs every frame, outside the interval, so the effect's clock and root do not lag behind the
    // model.
    RefreshActiveEffect();
}

// Draws the whole panel from the model's current offer and is meant to be called again at will.
// While closed it counts no cards and only the badge can show the offer. The second card depends
// on the first: with only the second hero available the count stays 0. An open panel that finds no
// first hero closes itself through ReleaseLock, and open then stays false until Open runs again.
void HeroOfferPanel::Refresh()
{
    HeroOfferModel* model = Model();
    HeroOffer* offer = &corvane::Required(model->GetOffer());
    SetBadge(offer->firstAvailable && !open);
    int32_t cards = 0;
    if (open)
    {
        if (offer->firstAvailable)
        {
            corvane::Required(firstCard).Show(offer->first, offer->firstEffect, model->get_IsBoosted());
            cards = 1;
            if (offer->secondAvailable)
            {
                corvane::Required(secondCard).Show(offer->second, offer->secondEffect, model->get_IsBoosted());
                cards = 2;
            }
        }
        else
            ReleaseLock();
    }
    SetCards(cards);
    ShowCards(cards);
}

// Switches the card objects by count: 1 shows the first alone, 2 shows both. The rest explains an
// empty panel and returns early once a card is on show.
void HeroOfferPanel::ShowCards(int32_t cards)
{
    if (Object::op_Implicit(firstCard))
        firstCard->get_gameObject()->SetActive(cards >= 1);
    if (Object::op_Implicit(secondCard))
        secondCard->get_gameObject()->SetActive(cards >= 2);
    // A new pair is dealt while two heroes of one kind wait their turn; a pair on show can always be
    // dealt again.
    HeroOfferModel* model = Model();
    const bool offerable = model->HasSharedGroup();
    if (Object::op_Implicit(newPairButton))
        newPairButton->set_interactable(offerable || cards > 0);
    if (!Object::op_Implicit(noOfferLabel))
        return;
    noOfferLabel->get_gameObject()->SetActive(cards == 0);
    if (cards != 0)
        return;
    if (!offerable)
    {
        noOfferLabel->set_text(Localization::Get(corvane::String::New(kHireFirstKey)));
        return;
    }
    // This refreshTimer is the model's time to the next pair, not the panel's field of the same
    // name. It is clamped at 0 so that the clock never shows a negative time.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::FormatClock(System::TimeSpan::FromSeconds(std::max(0.0f, model->refreshTimer)));
    noOfferLabel->set_text(Localization::Format(corvane::String::New(kNextPairKey), arguments));
}

void HeroOfferPanel::SetBadge(bool value)
{
    if (Object::op_Implicit(badgeAnimator) && badgeAnimator->get_isInitialized())
        badgeAnimator->SetBool(corvane::String::New(kBadgeParameter), value);
    // BadgeShown fires only on the change from hidden to shown. Refresh passes the same value
    // again on every interval, so without the remembered state listeners would be called each
    // time.
    const bool wasShown = badgeShown;
    badgeShown = value;
    if (value && !wasShown && BadgeShown != nullptr)
        BadgeShown->Invoke();
}

void HeroOfferPanel::RefreshActiveEffect()
{
    HeroOfferModel* model = Model();
    const bool active = model->IsEffectActive();
    if (Object::op_Implicit(activeRoot))
        activeRoot->SetActive(active);
    if (Object::op_Implicit(activeTimeLabel))
        activeTimeLabel->set_text(
            TimeFormat::FormatClock(System::TimeSpan::FromSeconds(std::max(0.0f, model->get_ActiveRemaining()))));
}

// Picks the icon of the running effect from the first card's icon list, whichever hero was taken.
// With no running effect, no first card or no matching sprite, the default icon is used.
void HeroOfferPanel::RefreshIcon()
{
    if (!Object::op_Implicit(effectIcon) || !HasModel())
        return;
    KestrumEngine::Sprite* icon = nullptr;
    HeroOfferModel* model = Model();
    if (model->IsEffectActive() && Object::op_Implicit(firstCard))
        icon = HeroOfferCard::EffectIcon(firstCard->icons, model->activeEffect);
    effectIcon->set_sprite(icon != nullptr ? icon : defaultIcon);
}

void HeroOfferPanel::OnOfferChanged()
{
    Refresh();
    RefreshIcon();
}

void HeroOfferPanel::OnOfferAccepted(HeroOfferAccepted*)
{
    Refresh();
    RefreshIcon();
}

void HeroOfferPanel::Open()
{
    // Set before Refresh below, which draws cards only while this is true.
    open = true;
    // A countdown left from an earlier opening is stopped first, so two never write to the same
    // label.
    StopAllCoroutines();
    RefreshAdButton();
    // The countdown is for an ad that exists but has neither a view left nor a reward pending;
    // with no ad at all there is nothing to count down to.
    if (AdManager::IsAdAvailable(Placement()) && !AdIsUsable())
        StartCoroutine(AdCountdown());
    ShowPrice();
    // The lock is taken before the cards are shown, so a panel with nothing to offer lets it go at
    // once: it is held exactly while the panel is open.
    corvane::Required(Game::get_Progress()).get_GameplayLocks()->Acquire(corvane::String::New(kLockKey));
    Refresh();
    // Raised even if Refresh has just found no offer and cleared open again.
    if (Opened != nullptr)
        Opened->Invoke();
}

// Only the animator's count goes to 0 here; the card objects are switched off by the next Refresh.
void HeroOfferPanel::Close()
{
    HideFollowers();
    SetCards(0);
    ReleaseLock();
}

// The open flag makes this a no-op on a second call, so repeated empty refreshes give back the
// lock once per opening.
void HeroOfferPanel::ReleaseLock()
{
    if (!open)
        return;
    open = false;
    if (PlayerProgress* progress = Game::progress)
        progress->get_GameplayLocks()->Release(corvane::String::New(kLockKey));
}

// Only hands the choice to the model. The redraw comes from OnOfferAccepted when the model's
// Accepted event fires.
void HeroOfferPanel::TakeFirst()
{
    if (!transitionBusy)
        Model()->AcceptFirst();
}

void HeroOfferPanel::TakeSecond()
{
    if (!transitionBusy)
        Model()->AcceptSecond();
}

void HeroOfferPanel::BuyBoost()
{
    // An offer already boosted is not charged a second time.
    if (transitionBusy || Model()->get_IsBoosted())
        return;
    auto* done = static_cast<WalletDone*>(
        EventSubscription::HandlerOf(corvane::ClassOf<WalletDone>(), this, "OnBoostBought", 1));
    // The price field is 0 until ShowPrice has filled it, which Open does, so the purchase relies
    // on the panel having been opened. The outcome comes back through OnBoostBought.
    corvane::Required(Game::get_Progress()->get_Wallet())
        .TrySpend(CurrencyAmount::New(kPriceKind, price), corvane::String::New(kPurchaseContext),
                  corvane::String::New(kPurchaseItem), done);
}

void HeroOfferPanel::OnBoostBought(bool spent)
{
    if (spent)
        ApplyBoost(false);
}

// First of three steps: this sets the flag and fires the trigger, ApplyReroll swaps the pair
// during the animation, and EndTransition lifts the block. A second press while busy is ignored,
// so one transition rerolls from one press.
void HeroOfferPanel::StartTransition()
{
    if (transitionBusy)
        return;
    transitionBusy = true;
    if (Object::op_Implicit(animator))
        animator->SetTrigger(transitionHash);
}

void HeroOfferPanel::ApplyReroll()
{
    // Ignores a call that no StartTransition preceded, so the pair cannot change outside a
    // transition.
    if (!transitionBusy)
        return;
    HeroOfferModel* model = Model();
    model->Reroll();
    // Read after Reroll so that the cards get the new pair. Only their contents change here; which
    // cards are visible is left to Refresh.
    HeroOffer* offer = &corvane::Required(model->GetOffer());
    if (offer->firstAvailable)
        corvane::Required(firstCard).Show(offer->first, offer->firstEffect, model->get_IsBoosted());
    if (offer->secondAvailable)
        corvane::Required(secondCard).Show(offer->second, offer->secondEffect, model->get_IsBoosted());
}

void HeroOfferPanel::EndTransition()
{
    transitionBusy = false;
}

void HeroOfferPanel::WatchAd()
{
    if (transitionBusy)
        return;
    // A true result boosts the offer on the spot. Otherwise the outcome is delivered later to
    // OnAdResult, which is named here by string and is static, so it needs no living panel.
    if (RewardedAdPrompt::ClaimOrShow(Placement(), adCallback, corvane::ClassOf<HeroOfferPanel>(), "OnAdResult"))
    {
        ApplyBoost(true);
        RefreshAdButton();
    }
}

// The prompt is finished for every code, but only a completed video uses up a view and boosts. The
// boost is stored before AdResultShown is raised, because the panels listening to it redraw from
// the model.
void HeroOfferPanel::OnAdResult(int32_t code)
{
    corvane::String* placement = Placement();
    RewardedAdPrompt::Finish(placement);
    if (code == static_cast<int32_t>(AdResult::Completed))
    {
        // The manager leaves counting views to its callers: a watched video uses one up.
        AdManager::RecordView(placement);
        if (HeroOfferModel* model = HeroOfferHolder::get_Instance()->get_Model())
            model->SetBoosted(true);
    }
    if (AdResultShown != nullptr)
        AdResultShown->Invoke(code);
}

bool HeroOfferPanel::RefreshesAfter(int32_t code)
{
    return code != static_cast<int32_t>(AdResult::NoInternet) && code != static_cast<int32_t>(AdResult::NotAvailable);
}

void HeroOfferPanel::OnAdResultShown(int32_t code)
{
    if (RefreshesAfter(code))
    {
        ShowPrice();
        Refresh();
    }
    // Done for every code, even when price and cards stay as they were.
    RefreshAdButton();
}

void HeroOfferPanel::ApplyBoost(bool value)
{
    // Stored first, since ShowPrice and Refresh both read the model's boosted state.
    Model()->SetBoosted(value);
    ShowPrice();
    Refresh();
}

void HeroOfferPanel::ShowPrice()
{
    // Fills the field that BuyBoost later charges, so the label and the charge use the same
    // number.
    price = kPrice;
    if (Object::op_Implicit(priceLabel))
        priceLabel->set_text(corvane::String::New(std::to_string(price).c_str()));
    if (Object::op_Implicit(boostedHidden))
        boostedHidden->SetActive(!Model()->get_IsBoosted());
}

// A pending reward stands in for a remaining view: with 0 views left and a reward pending the
// button still works, provided an ad is available.
bool HeroOfferPanel::AdIsUsable()
{
    corvane::String* placement = Placement();
    return AdManager::IsAdAvailable(placement) &&
           (AdManager::HasViewsLeft(placement) || AdManager::IsRewardPending(placement));
}

void HeroOfferPanel::RefreshAdButton()
{
    corvane::String* placement = Placement();
    const bool available = AdIsUsable();
    const std::string note =
        std::string("Hero offer ad: available ") + (AdManager::IsAdAvailable(placement) ? "yes" : "no") +
        ", views left " + std::to_string(AdManager::GetViewsLeft(placement)) + ", reward pending " +
        (AdManager::IsRewardPending(placement) ? "yes" : "no") + ", usable " + (available ? "yes" : "no");
    KestrumEngine::Debug::Log(corvane::String::New(note.c_str()));
    if (Object::op_Implicit(adButton))
        adButton->set_interactable(available);
    // The countdown is hidden only when the ad is usable; otherwise its state is left to
    // AdCountdown.
    if (available && Object::op_Implicit(adCountdown))
        adCountdown->SetActive(false);
}

// Rechecks about once a second and ends as soon as the ad is usable, letting RefreshAdButton
// enable the button and hide the countdown.
corvane::Enumerator HeroOfferPanel::AdCountdown()
{
    if (Object::op_Implicit(adCountdown))
        adCountdown->SetActive(true);
    if (Object::op_Implicit(adButton))
        adButton->set_interactable(false);
    while (true)
    {
        if (AdIsUsable())
        {
            RefreshAdButton();
            co_return;
        }
        const double wait = std::max(0.0, AdManager::GetTimeUntilNextView(Placement()).get_TotalSeconds());
        // Rounding up keeps the clock above zero while any time is left: 89.2 s becomes 90 and
        // reads 01:30, and 0.3 s reads 00:01. Minutes are not split into hours, so 3725 s reads
        // 62:05.
        const auto seconds = static_cast<int64_t>(std::ceil(wait));
        char text[32];
        std::snprintf(text, sizeof text, "%02lld%s%02lld", static_cast<long long>(seconds / 60), kCountdownSeparator,
                      static_cast<long long>(seconds % 60));
        if (Object::op_Implicit(adCountdownLabel))
            adCountdownLabel->set_text(corvane::String::New(text));
        co_yield KestrumEngine::WaitForSeconds::New(1.0f);
    }
}

void HeroOfferPanel::SetCards(int32_t cards)
{
    // A count that arrives before the animator is initialized is dropped; a later Refresh sends it
    // again.
    if (Object::op_Implicit(animator) && animator->get_isInitialized())
        animator->SetInteger(cardsHash, cards);
}

void HeroOfferPanel::HideFollowers()
{
    if (Object::op_Implicit(firstFollower))
        firstFollower->SetActive(false);
    if (Object::op_Implicit(secondFollower))
        secondFollower->SetActive(false);
}

// Methods named by string above, such as OnAdResult and OnBoostBought, are listed here as well, so
// a rename touches the method, the string and this table.
CORVANE_DEFINE_CLASS(
    HeroOfferPanel, GameAssembly, "", "HeroOfferPanel", corvane::kClassPublic,
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(badgeAnimator, corvane::kFieldPublic),
    CORVANE_FIELD(activeRoot, corvane::kFieldPublic), CORVANE_FIELD(activeTimeLabel, corvane::kFieldPublic),
    CORVANE_FIELD(firstCard, corvane::kFieldPublic), CORVANE_FIELD(firstFollower, corvane::kFieldPublic),
    CORVANE_FIELD(secondCard, corvane::kFieldPublic), CORVANE_FIELD(secondFollower, corvane::kFieldPublic),
    CORVANE_FIELD(boostedHidden, corvane::kFieldPublic), CORVANE_FIELD(adButton, corvane::kFieldPublic),
    CORVANE_FIELD(priceLabel, corvane::kFieldPublic), CORVANE_FIELD(adCountdown, corvane::kFieldPublic),
    CORVANE_FIELD(adCountdownLabel, corvane::kFieldPublic), CORVANE_FIELD(effectIcon, corvane::kFieldPublic),
    CORVANE_FIELD(defaultIcon, corvane::kFieldPublic), CORVANE_FIELD(newPairButton, corvane::kFieldPublic),
    CORVANE_FIELD(noOfferLabel, corvane::kFieldPublic), CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate),
    CORVANE_FIELD(price, corvane::kFieldPrivate), CORVANE_FIELD(badgeShown, corvane::kFieldPrivate),
    CORVANE_FIELD(open, corvane::kFieldPrivate), CORVANE_FIELD(transitionBusy, corvane::kFieldPrivate),
    CORVANE_FIELD(changedHandler, corvane::kFieldPrivate), CORVANE_FIELD(acceptedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(resultHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(refreshInterval, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(AdResultShown, corvane::kFieldPublic), CORVANE_STATIC_FIELD(BadgeShown, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Opened, corvane::kFieldPublic), CORVANE_STATIC_FIELD(transitionHash, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(cardsHash, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(adCallback, corvane::kFieldPrivate),
    CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update),
    CORVANE_METHOD(Open), CORVANE_METHOD(Close), CORVANE_METHOD(TakeFirst), CORVANE_METHOD(TakeSecond),
    CORVANE_METHOD(BuyBoost), CORVANE_METHOD(OnBoostBought), CORVANE_METHOD(StartTransition),
    CORVANE_METHOD(ApplyReroll), CORVANE_METHOD(EndTransition), CORVANE_METHOD(WatchAd), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(OnOfferChanged), CORVANE_METHOD(OnOfferAccepted), CORVANE_METHOD(OnAdResultShown),
    CORVANE_METHOD(OnAdResult), CORVANE_METHOD(get_IsOpen))
