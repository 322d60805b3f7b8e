/*
 * Keeps a label in step with the heroes' combined damage. While enabled, the counter listens to
 * ten game events, each of which ends in OnDamageChanged; that compares the new total with
 * startValue and either triggers the increase animation or starts CountUp directly. CountUp moves
 * shownValue from startValue to targetValue over several frames and then makes all three equal,
 * which is the resting state that Refresh(false) also sets. FormatValue turns shownValue into the
 * label's text.
 */
#include "Game/Views/Screens/TotalDamageCounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

namespace
{
corvane::String* Text_(const char* text)
{
    return corvane::String::New(text);
}

// Joins or leaves one event with the counter's handler in slot `slot`.
template<class Event>
void Wire(bool connect, Event*& event, TotalDamageCounter* counter, int32_t slot, const char* method, int arguments)
{
    // A reference into the array, so the delegate made below is stored in the slot and the same
    // object is there to disconnect later.
    System::MulticastDelegate*& handler = (*counter->handlers)[static_cast<size_t>(slot)];
    if (!connect)
    {
        EventSubscription::Disconnect(event, handler);
        return;
    }
    // A filled slot counts as connected, so connecting twice does not add the handler twice.
    if (handler != nullptr)
        return;
    handler = EventSubscription::HandlerOf(corvane::ClassOf<Event>(), counter, method, arguments);
    EventSubscription::Connect(event, handler);
}
}

void TotalDamageCounter::Subscribe(bool connect)
{
    if (handlers == nullptr)
        handlers = corvane::Array<System::MulticastDelegate*>::New(kHandlerCount);
    // Each event needs a slot number of its own below kHandlerCount. The first three share a
    // method but not a slot, as each delegate is made for its event's own type. The method name
    // and its parameter count are plain values that the compiler does not check against the
    // handlers.
    Wire(connect, LevelledEntriesModel::EntryLevelled, this, 0, "OnEntryChanged", 1);
    Wire(connect, LevelledEntriesModel::EntryTaken, this, 1, "OnEntryChanged", 1);
    Wire(connect, LevelledEntriesModel::EntryReset, this, 2, "OnEntryChanged", 1);
    Wire(connect, HeroRoster::HeroUnlocked, this, 3, "OnHeroUnlocked", 1);
    Wire(connect, HeroState::StatsChanged, this, 4, "OnHeroChanged", 1);
    Wire(connect, StatModifier::Started, this, 5, "OnModifierStarted", 1);
    Wire(connect, PlayerStats::Changed, this, 6, "OnStatsChanged", 0);
    Wire(connect, StageProgressModel::HighestStageChanged, this, 7, "OnStageChanged", 0);
    Wire(connect, BoostOfferModel::BoostChosen, this, 8, "OnBoostChosen", 1);
    Wire(connect, BoostOfferModel::BoostEnded, this, 9, "OnBoostEnded", 0);
}

void TotalDamageCounter::OnEnable()
{
    Subscribe(true);
    Refresh(false);
}

void TotalDamageCounter::OnDisable()
{
    Subscribe(false);
    if (animator != nullptr)
    {
        animator->SetTrigger(Text_(kResetTrigger));
        // An update of zero seconds lets the animator act on the trigger without moving its time
        // forward.
        animator->Update(0.0f);
    }
}

// Without progress or a roster the total is 0, so the label can be filled before a game is loaded.
double TotalDamageCounter::GetTotal()
{
    PlayerProgress* progress = Game::progress;
    HeroRoster* roster = progress != nullptr ? progress->get_Heroes() : nullptr;
    if (roster == nullptr)
        return 0.0;
    return useStats ? roster->GetTotalDamage() : roster->GetTotalBaseDamage();
}

void TotalDamageCounter::Refresh(bool animate)
{
    if (animate)
    {
        StartCountUp();
        return;
    }
    // With all three values equal no count is pending, and the next change is measured from this
    // total.
    startValue = shownValue = targetValue = GetTotal();
    corvane::Required(valueText).set_text(FormatValue());
}

void TotalDamageCounter::OnDamageChanged(bool withAnimation)
{
    const double total = GetTotal();
    // Measured from startValue, which moves only when a count ends or on a plain refresh. With
    // startValue 100 and a total of 150 the difference is 50, even if a count is still under way.
    const double difference = total - startValue;
    if (difference == 0.0)
        return;
    corvane::String* delta = NumberFormat::FormatShort(Text_(kShortFormat), difference);
    // Only an animated gain gets the plus sign; a loss or a change without animation shows the
    // bare formatted difference.
    if (difference > 0.0 && withAnimation)
        delta = corvane::String::Concat(Text_(kGainPrefix), delta);
    // The increase animation starts the count from its event; without one the count starts now.
    if (difference > 0.0 && withAnimation && animator != nullptr)
        animator->SetTrigger(Text_(kIncreaseTrigger));
    else
        StartCountUp();
    if (deltaText != nullptr)
        deltaText->set_text(delta);
}

void TotalDamageCounter::StartCountUp()
{
    StartCoroutine(CountUp());
}

void TotalDamageCounter::StartRefreshNextFrame()
{
    StartCoroutine(RefreshNextFrame());
}

corvane::Enumerator TotalDamageCounter::CountUp()
{
    float elapsed = 0.0f;
    // Read once when the count begins, so a total that changes during the count does not bend it.
    targetValue = GetTotal();
    while (elapsed <= kCountSeconds)
    {
        // Linear in time: from 100 to 200, after 0.25 of the 0.5 seconds, it shows 150.
        shownValue = startValue + elapsed * (targetValue - startValue) / kCountSeconds;
        corvane::Required(valueText).set_text(FormatValue());
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // The last frame rarely lands on exactly half a second, so the end value is set outright.
    startValue = shownValue = targetValue;
    corvane::Required(valueText).set_text(FormatValue());
}

corvane::Enumerator TotalDamageCounter::RefreshNextFrame()
{
    co_yield nullptr;
    // One frame later the total is read afresh, and a difference is counted without the increase
    // animation.
    OnDamageChanged(false);
}

corvane::String* TotalDamageCounter::FormatValue()
{
    const bool unboosted = HeroRoster::get_IsUnboosted();
    // The text is rebuilt only when the shown value or the boost state differs from the cached
    // one. The exact comparison works because cachedShown is a plain copy of shownValue.
    if (cachedText != nullptr && unboosted == cachedUnboosted && shownValue == cachedShown)
        return cachedText;
    corvane::String* value = NumberFormat::FormatShort(Text_(kShortFormat), shownValue);
    cachedText = corvane::String::Format(Text_(unboosted ? kPlainFormat : kBoostedFormat), value);
    cachedShown = shownValue;
    cachedUnboosted = unboosted;
    return cachedText;
}

// The methods that Subscribe names by string are listed here; a rename has to change both places.
CORVANE_DEFINE_CLASS(
    TotalDamageCounter, GameAssembly, "", "TotalDamageCounter", corvane::kClassPublic,
    CORVANE_FIELD(valueText, corvane::kFieldPublic), CORVANE_FIELD(deltaText, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(useStats, corvane::kFieldPublic),
    CORVANE_FIELD(startValue, corvane::kFieldPrivate), CORVANE_FIELD(shownValue, corvane::kFieldPrivate),
    CORVANE_FIELD(targetValue, corvane::kFieldPrivate), CORVANE_FIELD(cachedShown, corvane::kFieldPrivate),
    CORVANE_FIELD(cachedText, corvane::kFieldPrivate), CORVANE_FIELD(cachedUnboosted, corvane::kFieldPrivate),
    CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(Refresh), CORVANE_METHOD(OnDamageChanged), CORVANE_METHOD(StartCountUp),
    CORVANE_METHOD(StartRefreshNextFrame), CORVANE_METHOD(OnEntryChanged), CORVANE_METHOD(OnHeroUnlocked),
    CORVANE_METHOD(OnHeroChanged), CORVANE_METHOD(OnModifierStarted), CORVANE_METHOD(OnStatsChanged),
    CORVANE_METHOD(OnStageChanged), CORVANE_METHOD(OnBoostChosen), CORVANE_METHOD(OnBoostEnded))
