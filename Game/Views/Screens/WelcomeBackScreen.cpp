/*
 * Presents the coins earned while the player was away, lets a rewarded video double them and pays
 * them out. Setup copies the offer from OfflineEarnings into fields; the count routines then move
 * shownAmount, from which UpdateAmounts writes the amount labels. WatchAd leads to Double, at once
 * or through OnAdFinished, while Collect runs Close and then CollectSequence, which credits the
 * coins before the screen goes. The closing flag ties these together: once set, it blocks another
 * close, another video and StartAnimation, until Refresh clears it.
 */
#include "Game/Views/Screens/WelcomeBackScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Ads/RewardedAdPrompt.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Screens/UiUtil.h"
#include "Game/Model/Stats/DailyAdAllowance.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Ads/AdManager.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"
#include "Game/Views/TapLoop/CoinTypeLook.h"
#include "Game/Views/TapLoop/SoundTrigger.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <cmath>

namespace
{
using KestrumEngine::Object;

// Progress and its offline state must exist here; Required guards each step, so callers get a
// reference and need no null check.
OfflineEarnings& Earnings()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_OfflineState());
}

PlayerStats& Stats()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_Stats());
}

void ShowOn(::Text* label, corvane::String* text)
{
    if (Object::op_Implicit(label))
        label->set_text(text);
}

// Switches the label's whole game object, not just its text, so anything placed below it goes too.
void ShowObject(::Text* label, bool shown)
{
    if (Object::op_Implicit(label))
        label->get_gameObject()->SetActive(shown);
}

void ShowObject(KestrumEngine::GameObject* object, bool shown)
{
    if (Object::op_Implicit(object))
        object->SetActive(shown);
}

void SetInteractable(Button* button, bool interactable)
{
    // Written only on a change, since UpdateButtons runs often and mostly finds the same state.
    if (Object::op_Implicit(button) && button->get_interactable() != interactable)
        button->set_interactable(interactable);
}

DailyAdAllowance& Allowance()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_DailyAdAllowance());
}

corvane::String* Localized(const char* key)
{
    return Localization::Get(corvane::String::New(key));
}

// Opposite signs are never equal; otherwise equal when both are 0 or they differ by at most 1e-7
// of the larger magnitude.
bool ApproximatelyEqual(double a, double b)
{
    if ((a < 0.0) != (b < 0.0))
        return false;
    // Two zeros are settled first, because the division would be 0 / 0. With 1,000,000 and
    // 1,000,000.05 the ratio is about 5e-8, so they count as equal.
    const double larger = std::max(std::fabs(a), std::fabs(b));
    return larger == 0.0 || std::fabs(a - b) / larger <= 1e-7;
}
}

void WelcomeBackScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

bool WelcomeBackScreen::IsShowing()
{
    auto* screen = static_cast<SceneScreen*>(ScreenLoader::GetScreen(get_StaticSceneName()));
    // The check covers a screen that is not loaded as well as one that is loaded but hidden.
    return Object::op_Implicit(screen) && screen->get_IsVisible();
}

corvane::String* WelcomeBackScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void WelcomeBackScreen::OnStart()
{
    unloadUnusedAssets = false;
    // With no key remembered, the next UpdateButtons is sure to write the caption.
    captionKey = nullptr;
    // Kept in a field because OnDestroy has to disconnect the same delegate. Refresh is found by
    // its name and its lack of parameters.
    readyHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                  *corvane::ClassOf<WelcomeBackScreen>().FindMethod("Refresh", 0));
    EventSubscription::Connect(OfflineEarnings::Ready, readyHandler);
    // This reaches UpdateAmounts, which requires coinType, so Setup has to have run before unless
    // the screen is already closing.
    StartAnimation();
}

void WelcomeBackScreen::OnClosed()
{
    if (ScreenEvents::WelcomeBackClosed != nullptr)
        ScreenEvents::WelcomeBackClosed->Invoke();
}

void WelcomeBackScreen::OnDestroy()
{
    // The event is static and outlives the screen; a handler left on it would call Refresh on a
    // destroyed object.
    EventSubscription::Disconnect(OfflineEarnings::Ready, readyHandler);
    SceneScreen::OnDestroy();
}

// Takes a fresh copy of the offer and fills every part of the screen from it. The order matters:
// the amounts and bonuses are read before UpdateAmounts and UpdateStatBonus, which only use the
// fields.
void WelcomeBackScreen::Setup()
{
    coinType = CoinTypes::GetCurrent(CoinTypes::get_Table());
    OfflineEarnings& earnings = Earnings();
    if (!earnings.get_Available())
    {
        // Set before the buttons are updated, so that the ad button is switched off on a screen
        // with nothing to offer.
        closing = true;
        CloseNow(false);
        UpdateButtons();
        return;
    }
    if (Object::op_Implicit(collectButton))
        collectButton->set_interactable(true);
    // A coin type without a sprite leaves the scene's own.
    if (auto* sprite = coinType != nullptr ? dynamic_cast<KestrumEngine::Sprite*>(coinType->icon) : nullptr;
        Object::op_Implicit(coinIcon) && Object::op_Implicit(sprite))
        coinIcon->set_sprite(sprite);
    UpdateDuration();
    amount = earnings.get_Amount();
    // A stat of zero or below would make the base infinite or no number: it counts as 1.
    const double multiplier = Stats().GetStat(kOfferMultiplierStat);
    // Takes the stat's share back out of the offer: an amount of 300 with a multiplier of 1.5
    // gives a base of 200.
    baseAmount = amount / (multiplier > 0.0 ? multiplier : 1.0);
    // The labels start at zero, from where the count routines raise them.
    shownAmount = 0.0;
    timeBonus = earnings.get_TimeBonus();
    hasTimeBonus = timeBonus > 0.0;
    ShowObject(timeBonusLabel, hasTimeBonus);
    purchaseBonus = earnings.get_PurchaseBonus();
    hasPurchaseBonus = purchaseBonus > 0.0;
    ShowObject(purchaseBonusLabel, hasPurchaseBonus);
    UpdateAmounts();
    awaySeconds = earnings.get_AwayTime().get_TotalSeconds();
    // The cap is the table's value plus the player's stat, both in seconds: 7200 and 1800 give
    // 9000.
    maxAwaySeconds =
        corvane::Required(corvane::Required(GameData::get_Instance()).tuningTable).GetValueAt(kAwayCapRow) +
        Stats().GetStat(kAwayCapStat);
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kWithinCapParameter), maxAwaySeconds >= awaySeconds);
    if (Object::op_Implicit(capLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(std::max(0.0, maxAwaySeconds)),
                                                     TimeFormat::kSecondsUnit, kDurationUnits, false);
        capLabel->set_text(Localization::Format(corvane::String::New(kCapKey), arguments));
    }
    // Needs both amount and baseAmount, as it shows their difference.
    UpdateStatBonus();
    if (Object::op_Implicit(coinCounter))
        coinCounter->ShowCoinType();
    UpdateButtons();
}

void WelcomeBackScreen::Refresh()
{
    // An earlier Setup without an offer leaves the flag set, which would block the offer that has
    // now become ready. Setup sets it again if there is still none.
    closing = false;
    Setup();
}

// Stops any running count and puts the finished values on screen: the full amount, the bar at its
// final fill and the whole time away. The trigger then lets the animator take over.
void WelcomeBackScreen::StartAnimation()
{
    // Has to come before the stop below, which would also end a running CollectSequence and with
    // it the closing of the screen.
    if (closing)
        return;
    StopAllCoroutines();
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kCountUpTrigger));
    shownAmount = Earnings().get_Amount();
    UpdateAmounts();
    // The part of the cap that was used: 3600 seconds of 7200 fill half the bar. A cap of zero or
    // below counts as full, which also avoids dividing by it.
    const double share = maxAwaySeconds > 0.0 ? NumberFormat::Clamp01(awaySeconds / maxAwaySeconds) : 1.0;
    // A very short absence still shows a sliver of bar.
    SetBar(std::max(kSmallestBarFill, share));
    // Reaching the cap exactly counts as capped here. The notice is left out for a player who has
    // either bonus.
    const bool capped = awaySeconds >= maxAwaySeconds;
    ShowObject(capLabel, capped);
    ShowObject(capNotice, capped && !hasTimeBonus && !hasPurchaseBonus);
    UpdateDuration();
}

void WelcomeBackScreen::SetBar(double value)
{
    if (Object::op_Implicit(fillBar))
        fillBar->set_value(static_cast<float>(value));
}

void WelcomeBackScreen::UpdateStatBonus()
{
    // The comparison allows for rounding, so that a tiny remainder from the division in Setup does
    // not count as a bonus.
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kStatBonusParameter), !ApproximatelyEqual(amount, baseAmount));
    if (Object::op_Implicit(statBonusLabel) && coinType != nullptr)
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = coinType->Format(true, amount - baseAmount);
        statBonusLabel->set_text(Localization::Format(corvane::String::New(kStatBonusKey), arguments));
    }
}

corvane::String* WelcomeBackScreen::get_AdPlacement()
{
    static corvane::String* const placement = corvane::String::New(kAdPlacement);
    return placement;
}

// Derives the state of the ad controls afresh from the offer, the daily allowance and the ad
// manager, so it can be called after any change to them.
void WelcomeBackScreen::UpdateButtons()
{
    const bool doubled = Earnings().get_Doubled();
    ShowObject(notDoubledGroup, !doubled);
    ShowObject(doubledGroup, doubled);
    DailyAdAllowance& allowance = Allowance();
    const bool canWatch = allowance.CanUse();
    const int32_t remaining = allowance.get_Remaining();
    corvane::String* placement = get_AdPlacement();
    // A rewarded video must be ready: an interstitial alone cannot double the offer.
    const bool offerAd = !doubled && canWatch && !closing && AdManager::IsRewardedAvailable(placement) &&
                         (AdManager::IsRewardPending(placement) || AdManager::HasViewsLeft(placement));
    SetInteractable(adButton, offerAd);
    // The caption gives the reason when no video is offered: with allowance left but no video
    // ready it says unavailable, with the allowance used up it names the limit. A doubled offer
    // keeps the normal caption although its button is off.
    const char* key = (doubled || offerAd) ? kAdWatchKey : (canWatch ? kAdUnavailableKey : kAdLimitKey);
    // The remembered key saves looking up and setting the same text on every call.
    if (captionKey == nullptr || captionKey->ToUtf8() != key)
    {
        captionKey = corvane::String::New(key);
        ShowOn(adButtonCaption, Localized(key));
    }
    if (Object::op_Implicit(adAllowanceLabel))
    {
        // The allowance decides whether the label is seen; its text is kept current either way.
        adAllowanceLabel->get_gameObject()->SetActive(allowance.get_ShowRemaining());
        if (remaining > 0)
        {
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &remaining);
            adAllowanceLabel->set_text(Localization::Format(corvane::String::New(kAdLeftKey), arguments));
        }
        else
            adAllowanceLabel->set_text(Localized(kAdNoneLeftKey));
    }
}

void WelcomeBackScreen::WatchAd()
{
    if (closing)
        return;
    // Runs before any doubling, because it stops all coroutines and would cut off the count that
    // Double starts.
    StartAnimation();
    OfflineEarnings& earnings = Earnings();
    // A doubled offer, or one already collected, is not doubled again.
    if (!earnings.get_Available() || earnings.get_Doubled() || !Allowance().CanUse())
        return;
    // When this returns false nothing is doubled yet; the outcome arrives in OnAdFinished.
    if (RewardedAdPrompt::ClaimOrShow(get_AdPlacement(), adCallback, corvane::ClassOf<WelcomeBackScreen>(),
                                      "OnAdFinished"))
    {
        // A reward an earlier video left pending doubles now, without another video.
        Double();
        UpdateButtons();
    }
}

bool WelcomeBackScreen::IsRewarded(int32_t result)
{
    // Only a video watched to the end earns the reward; every other result leaves the offer as it
    // is.
    return result == static_cast<int32_t>(AdResult::Completed);
}

void WelcomeBackScreen::OnAdFinished(int32_t result)
{
    // Done first and for every result, whether or not the video earned anything.
    RewardedAdPrompt::Finish(get_AdPlacement());
    // The screen is looked up again rather than remembered, since it may have been closed while
    // the video played.
    auto* screen = static_cast<WelcomeBackScreen*>(ScreenLoader::GetScreen(get_StaticSceneName()));
    if (Object::op_Implicit(screen))
    {
        screen->HandleAdResult(result);
        return;
    }
    // The screen is gone: a watched video still doubles the offer that waits for the next visit.
    if (IsRewarded(result))
    {
        Allowance().TryUse();
        Earnings().SetDoubled();
    }
}

void WelcomeBackScreen::HandleAdResult(int32_t result)
{
    if (IsRewarded(result))
    {
        Allowance().TryUse();
        Double();
    }
    // Also runs after a video that earned nothing, as the availability of the next one may have
    // changed.
    UpdateButtons();
}

void WelcomeBackScreen::Double()
{
    OfflineEarnings& earnings = Earnings();
    // Keeps the doubling to once per offer, whichever path leads here.
    if (!earnings.get_Available() || earnings.get_Doubled())
        return;
    earnings.SetDoubled();
    // The old amount is saved as the start of the count, and the new one is read only after
    // SetDoubled so that it includes the doubling. If it goes from 300 to 600, the label counts
    // through that range.
    const double from = amount;
    amount = earnings.get_Amount();
    StartCoroutine(CountUp(kDoubleCountSeconds, from, amount));
    UiUtil::InstantiateUnder(doubleEffectPrefab, doubleEffectParent, true);
}

float WelcomeBackScreen::Eased(float t)
{
    // Without a curve, or with one that has no keys, progress stays linear: 0.25 gives 0.25.
    return countUpCurve != nullptr && countUpCurve->get_length() > 0 ? countUpCurve->Evaluate(t) : t;
}

void WelcomeBackScreen::ShowRemainingDuration(double seconds)
{
    // A curve that overshoots 1 makes the remaining time negative, which is shown as zero.
    ShowOn(durationLabel, TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(std::max(0.0, seconds)),
                                                     TimeFormat::kSecondsUnit, kDurationUnits, false));
}

void WelcomeBackScreen::CountUpWithinCap(float duration)
{
    StartCoroutine(CountUpWithinCapRoutine(duration));
}

void WelcomeBackScreen::CountUpOverCap(float duration)
{
    StartCoroutine(CountUpOverCapRoutine(duration));
}

void WelcomeBackScreen::CountUpBonus(float duration)
{
    // Picks up where the two cap counts end, at baseAmount, and adds the stat's share on top.
    StartCoroutine(CountUp(duration, baseAmount, amount));
}

// For an absence within the cap: amount and bar rise together while the time away runs down to
// zero. With 3600 of 7200 seconds, a base of 200 and no curve, halfway shows 100 coins, a quarter
// of the bar and 1800 seconds left.
corvane::Enumerator WelcomeBackScreen::CountUpWithinCapRoutine(float duration)
{
    SetBar(0.0);
    const double target =
        maxAwaySeconds > 0.0 ? std::max(std::min(awaySeconds, maxAwaySeconds) / maxAwaySeconds, kSmallestBarFill) : 1.0;
    float t = 0.0f;
    // A duration of zero skips the loop, so t / duration never divides by zero and the end values
    // below appear at once.
    while (t < duration)
    {
        const double e = Eased(t / duration);
        shownAmount = e * baseAmount;
        SetBar(e * target);
        ShowRemainingDuration(awaySeconds * (1.0 - e));
        UpdateAmounts();
        co_yield nullptr;
        t += KestrumEngine::Time::get_deltaTime();
    }
    // Sets the exact end values, which the last step of the loop falls short of.
    SetBar(target);
    ShowRemainingDuration(0.0);
    shownAmount = baseAmount;
    UpdateAmounts();
}

// For an absence over the cap: the bar and the amount finish early, at the threshold, and the time
// away keeps running down with nothing more earned.
corvane::Enumerator WelcomeBackScreen::CountUpOverCapRoutine(float duration)
{
    // The point of the duration at which the bar is full. A cap of 28800 seconds in 36000 away
    // gives 0.8; a cap of 7200 would give 0.2 and is raised to 0.5, so that the filling stays
    // visible. No time away gives 1 and avoids the division.
    const double threshold = awaySeconds > 0.0 ? std::max(0.5, maxAwaySeconds / awaySeconds) : 1.0;
    bool filled = false;
    float t = 0.0f;
    while (t < duration)
    {
        const double d = t / duration;
        if (d < threshold)
        {
            // Scaled so that the base is reached at the threshold: with 0.8 and a base of 200,
            // progress 0.4 shows 100 and half a bar.
            shownAmount = d * baseAmount / threshold;
            SetBar(d / threshold);
        }
        else if (!filled)
        {
            // Lets the notice and the counter's effect happen once, in the first frame past the
            // threshold.
            filled = true;
            shownAmount = baseAmount;
            SetBar(1.0);
            ShowObject(capNotice, !hasTimeBonus && !hasPurchaseBonus);
            if (Object::op_Implicit(coinCounter))
                coinCounter->ApplyEffectColor();
        }
        ShowRemainingDuration(awaySeconds * (1.0 - Eased(static_cast<float>(d))));
        UpdateAmounts();
        co_yield nullptr;
        t += KestrumEngine::Time::get_deltaTime();
    }
    SetBar(1.0);
    // A long frame can jump from below the threshold past the end, and a threshold of 1 is not
    // reached inside the loop. The notice and effect are then made up for here.
    if (!filled)
    {
        ShowObject(capNotice, !hasTimeBonus && !hasPurchaseBonus);
        if (Object::op_Implicit(coinCounter))
            coinCounter->ApplyEffectColor();
    }
    ShowRemainingDuration(0.0);
    shownAmount = baseAmount;
    UpdateAmounts();
}

// Serves both the stat bonus and the doubling; the end value is set outright, so the curve need
// not finish at 1.
corvane::Enumerator WelcomeBackScreen::CountUp(float duration, double from, double to)
{
    float t = 0.0f;
    while (t < duration)
    {
        shownAmount = from + (to - from) * Eased(t / duration);
        UpdateAmounts();
        co_yield nullptr;
        t += KestrumEngine::Time::get_deltaTime();
    }
    shownAmount = to;
    UpdateAmounts();
}

void WelcomeBackScreen::UpdateAmounts()
{
    CoinType& type = corvane::Required(coinType);
    ShowOn(amountLabel, type.Format(true, shownAmount));
    // The bonuses are fractions of the shown amount, so their labels rise with the count: a bonus
    // of 0.25 on 200 shows 50.
    if (hasTimeBonus)
        ShowOn(timeBonusLabel, type.Format(true, shownAmount * timeBonus));
    if (hasPurchaseBonus)
        ShowOn(purchaseBonusLabel, type.Format(true, shownAmount * purchaseBonus));
}

void WelcomeBackScreen::UpdateDuration()
{
    ShowOn(durationLabel,
           TimeFormat::FormatDuration(Earnings().get_AwayTime(), TimeFormat::kSecondsUnit, kDurationUnits, false));
}

void WelcomeBackScreen::Collect()
{
    // Comes before Close, since it does nothing once closing is set. It ends running counts, so
    // the full amount is on screen while the coins are paid.
    StartAnimation();
    Close(true);
}

void WelcomeBackScreen::Close(bool collect)
{
    // A second press while the close runs collects nothing more.
    if (closing)
        return;
    closing = true;
    // Leaving without collecting does not touch the offer and skips the effects and the delay.
    if (!collect)
    {
        CloseNow(false);
        return;
    }
    SetInteractable(collectButton, false);
    SetInteractable(doubleButton, false);
    // With closing already set, this switches the ad button off too.
    UpdateButtons();
    StartCoroutine(CollectSequence());
}

corvane::Enumerator WelcomeBackScreen::CollectSequence()
{
    OfflineEarnings& earnings = Earnings();
    // The offer can be gone by now; the screen then closes without paying.
    if (!earnings.get_Available())
    {
        CloseNow(false);
        co_return;
    }
    // Read before the collection, which clears the offer.
    const bool doubled = earnings.get_Doubled();
    const System::TimeSpan away = earnings.get_AwayTime();
    double total = 0.0;
    earnings.Collect(total);
    // The two fractions are added, not compounded: 0.5 and 0.25 turn 200 into 350.
    const double bonus = (hasTimeBonus ? timeBonus : 0.0) + (hasPurchaseBonus ? purchaseBonus : 0.0);
    if (bonus > 0.0)
        total += bonus * total;
    // Credited the way every coin reward is, so that the wallet's store holds it before the next kill.
    CoinCredit::Credit(total);
    GameLog::Info(corvane::String::Concat(
        corvane::String::Concat(corvane::String::New(kCollectedLogBefore), NumberFormat::ToInvariantText(total)),
        corvane::String::New(kCollectedLogAfter)));
    // Listeners are told after the credit, with the final total including the bonuses.
    if (ScreenEvents::EarningsCollected != nullptr)
        ScreenEvents::EarningsCollected->Invoke(CollectedEarnings::New(total, away, doubled));
    PlayCollectEffects();
    // The wait gives the effects time to show. The coins are credited before it, so a screen
    // destroyed meanwhile loses none.
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelaySeconds);
    CloseAnimated(true);
}

void WelcomeBackScreen::PlayCollectEffects()
{
    // Prefab, look, anchor and sound are each optional; a missing one skips only its own part.
    if (Object::op_Implicit(coinBurstPrefab))
    {
        auto* burst = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(coinBurstPrefab));
        // A template kept inactive in the scene makes an inactive copy: the burst itself plays.
        burst->SetActive(true);
        if (auto* look = burst->GetComponentInChildren<CoinTypeLook>(); Object::op_Implicit(look))
            look->Apply(coinType);
        if (auto* anchored = burst->GetComponent<AttachToAnchor>(); Object::op_Implicit(anchored))
            anchored->Refresh(OptionalInt{0, false});
    }
    if (Object::op_Implicit(collectSounds))
        collectSounds->PlayAt(0);
}

// OnStart finds Refresh by name and WatchAd passes OnAdFinished by name, so the entries here have
// to match those strings.
CORVANE_DEFINE_CLASS(
    WelcomeBackScreen, GameAssembly, "", "WelcomeBackScreen", corvane::kClassPublic,
    CORVANE_FIELD(durationLabel, corvane::kFieldPublic), CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
    CORVANE_FIELD(timeBonusLabel, corvane::kFieldPublic), CORVANE_FIELD(purchaseBonusLabel, corvane::kFieldPublic),
    CORVANE_FIELD(coinIcon, corvane::kFieldPublic), CORVANE_FIELD(collectButton, corvane::kFieldPublic),
    CORVANE_FIELD(doubleButton, corvane::kFieldPublic), CORVANE_FIELD(adButton, corvane::kFieldPublic),
    CORVANE_FIELD(notDoubledGroup, corvane::kFieldPublic), CORVANE_FIELD(doubledGroup, corvane::kFieldPublic),
    CORVANE_FIELD(adButtonCaption, corvane::kFieldPublic), CORVANE_FIELD(adAllowanceLabel, corvane::kFieldPublic),
    CORVANE_FIELD(fillBar, corvane::kFieldPublic), CORVANE_FIELD(countUpCurve, corvane::kFieldPublic),
    CORVANE_FIELD(coinBurstPrefab, corvane::kFieldPublic), CORVANE_FIELD(collectSounds, corvane::kFieldPublic),
    CORVANE_FIELD(doubleEffectPrefab, corvane::kFieldPublic), CORVANE_FIELD(doubleEffectParent, corvane::kFieldPublic),
    CORVANE_FIELD(statBonusLabel, corvane::kFieldPublic), CORVANE_FIELD(capLabel, corvane::kFieldPublic),
    CORVANE_FIELD(capNotice, corvane::kFieldPublic), CORVANE_FIELD(coinCounter, corvane::kFieldPublic),
    CORVANE_FIELD(coinType, corvane::kFieldPrivate), CORVANE_FIELD(baseAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(amount, corvane::kFieldPrivate), CORVANE_FIELD(shownAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(hasTimeBonus, corvane::kFieldPrivate), CORVANE_FIELD(timeBonus, corvane::kFieldPrivate),
    CORVANE_FIELD(hasPurchaseBonus, corvane::kFieldPrivate), CORVANE_FIELD(purchaseBonus, corvane::kFieldPrivate),
    CORVANE_FIELD(awaySeconds, corvane::kFieldPrivate), CORVANE_FIELD(maxAwaySeconds, corvane::kFieldPrivate),
    CORVANE_FIELD(captionKey, corvane::kFieldPrivate), CORVANE_FIELD(closing, corvane::kFieldPrivate),
    CORVANE_FIELD(readyHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(adCallback, corvane::kFieldPrivate),
    CORVANE_METHOD(get_SceneName), CORVANE_METHOD(Refresh), CORVANE_METHOD(Collect), CORVANE_METHOD(WatchAd),
    CORVANE_METHOD(OnAdFinished), CORVANE_METHOD(CountUpWithinCap), CORVANE_METHOD(CountUpOverCap),
    CORVANE_METHOD(CountUpBonus))
