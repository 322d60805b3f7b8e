/*
 * Keeps lifetime counters in one persisted record and updates them from events. Activate
 * subscribes five handlers, which raise the earned amounts, move the buyer level or add play time;
 * Write then puts the whole object in the store under one key and saves the social map under its
 * own. Load goes the other way through CopyFrom, which clears first so that a missing record
 * leaves the defaults. Play time is split in two: finished spans sit in PlaySeconds, the running
 * one is read from SessionClock, and countedSpanStart marks the span that has already moved from
 * one to the other.
 */
#include "Game/Model/Screens/PlayerStatistics.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Screens/Social/SocialActionKind.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

// Leaves the event handlers and countedSpanStart as they are, so a load neither drops the
// subscriptions nor forgets that the current span was added.
void PlayerStatistics::Clear()
{
    TapCount = 0;
    PurchasedKind0 = PurchasedKind4 = PlaySeconds = EarnedMain = EarnedKind1 = 0.0;
    FirstStart = NowForStart();
    BuyerLevel = kDefaultBuyerLevel;
    LastLevelUp = LastLevelBound = System::DateTime::get_MinValue();
}

System::DateTime PlayerStatistics::NowForStart()
{
    // A span start at MinValue means that no span has begun, and only then does the system clock
    // decide.
    const System::DateTime spanStart = SessionClock::GetSpanStart();
    return spanStart > System::DateTime::get_MinValue() ? spanStart : System::DateTime::get_UtcNow();
}

void PlayerStatistics::CopyFrom(PlayerStatistics* stored)
{
    // Clearing first gives a null record the full set of defaults and leaves no value of an
    // earlier load behind.
    Clear();
    if (stored == nullptr)
        return;
    TapCount = stored->TapCount;
    PurchasedKind0 = stored->PurchasedKind0;
    PurchasedKind4 = stored->PurchasedKind4;
    PlaySeconds = stored->PlaySeconds;
    EarnedMain = stored->EarnedMain;
    EarnedKind1 = stored->EarnedKind1;
    LastLevelUp = stored->LastLevelUp;
    LastLevelBound = stored->LastLevelBound;
    // The stored level counts only together with its stamp: level 5 without one comes back as 2.
    // The default lies inside the range, so SetBuyerLevel adds no stamp here.
    if (stored->LastLevelBound > System::DateTime::get_MinValue())
        BuyerLevel = stored->BuyerLevel;
    else
        SetBuyerLevel(kDefaultBuyerLevel);
    FirstStart = stored->FirstStart > System::DateTime::get_MinValue() ? stored->FirstStart : NowForStart();
}

void PlayerStatistics::AddPurchase(int32_t kind, int32_t, double amount)
{
    // Written as a negation so that NaN is turned away along with zero and negative amounts; one
    // NaN would spoil the running sum for good.
    if (!(amount > 0.0))
        return;
    if (kind == 4)
        PurchasedKind4 += amount;
    else if (kind == 0)
        PurchasedKind0 += amount;
    else
        return;
    // Reached only when a counter has changed, so other kinds cost no save.
    Write();
    SaveStore();
}

void PlayerStatistics::AddPlaySeconds(double seconds)
{
    // A negative span adds nothing, so the total never shrinks through it.
    PlaySeconds += std::max(seconds, 0.0);
}

System::TimeSpan PlayerStatistics::GetTotalPlayTime()
{
    // With 100 stored seconds and a running span of 20 the total is 120. Once OnGoingAway has
    // moved the 20 into PlaySeconds the span starts match, zero is added, and the total is still
    // 120.
    const bool counted = SessionClock::GetSpanStart() == countedSpanStart;
    return System::TimeSpan::FromSeconds(PlaySeconds) +
           (counted ? System::TimeSpan::get_Zero() : SessionClock::GetCurrentSpan());
}

System::TimeSpan PlayerStatistics::GetTimeSinceFirstStart()
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    return now > FirstStart ? now - FirstStart : System::TimeSpan::get_Zero();
}

void PlayerStatistics::SetBuyerLevel(int32_t level)
{
    BuyerLevel = std::clamp(level, 0, kHighestBuyerLevel);
    // Only a request outside the range differs after the clamp. Going from 5 to 6 sets no stamp;
    // asking for 7 while at 6 stays at 6 and stamps the time.
    if (BuyerLevel != level)
        LastLevelBound = ServerClock::get_Now();
}

bool PlayerStatistics::IsSocialDone(int32_t kind)
{
    // Before the map exists every kind counts as not done, so asking never creates it.
    return SocialDone != nullptr && SocialDone->Get(kind, 0) > 0;
}

void PlayerStatistics::MarkSocialDone(int32_t kind)
{
    // Either this or Load makes the map, whichever comes first; both must use the same key, or
    // marks made before a load would land elsewhere.
    if (SocialDone == nullptr)
        SocialDone = SocialDoneMap::New(RequireStore(), corvane::String::New(kSocialDoneKey));
    SocialDone->Set(kind, 1);
}

bool PlayerStatistics::AreAllSocialDone()
{
    // Relies on the kinds being numbered from 0 without gaps up to the count.
    for (int32_t kind = 0; kind < kSocialActionKindCount; ++kind)
        if (!IsSocialDone(kind))
            return false;
    return true;
}

void PlayerStatistics::OnMainCurrencyAdded(double amount)
{
    EarnedMain += amount;
}

corvane::String* PlayerStatistics::ToString()
{
    return corvane::String::Format(corvane::String::New(kSummaryFormat),
                                   corvane::Box(corvane::ClassOf<int32_t>(), &TapCount),
                                   corvane::Box(corvane::ClassOf<double>(), &PurchasedKind0),
                                   corvane::Box(corvane::ClassOf<double>(), &PurchasedKind4));
}

void PlayerStatistics::Write()
{
    // The object itself is the stored value, so a new counter needs an entry in PersistedFields
    // and a line in CopyFrom to survive a restart.
    RequireStore()->Set<PlayerStatistics*>(corvane::String::New(kStoreKey), this);
    if (SocialDone != nullptr)
        SocialDone->Save();
}

void PlayerStatistics::Load()
{
    KeyValueStore* store = RequireStore();
    // The stored copy is only a source of values: this object stays the live one, with its
    // handlers still connected.
    CopyFrom(store->Get<PlayerStatistics*>(corvane::String::New(kStoreKey), nullptr));
    if (SocialDone == nullptr)
        SocialDone = SocialDoneMap::New(store, corvane::String::New(kSocialDoneKey));
    SocialDone->Load();
}

void PlayerStatistics::Delete()
{
    KeyValueStore* store = RequireStore();
    store->DeleteKey<PlayerStatistics*>(corvane::String::New(kStoreKey));
    Clear();
    // Clear may have taken the start of the running span, which lies before the wipe; the new game
    // must not inherit that time.
    FirstStart = System::DateTime::get_UtcNow();
    if (SocialDone != nullptr)
        SocialDone->Delete();
}

void PlayerStatistics::OnAccountAdded(CurrencyAddedEvent* added)
{
    if (added == nullptr || added->account == nullptr || added->account->get_Kind() != kEarnedAccountKind)
        return;
    // The source can be an object of another type; the cast then gives null and the amount counts
    // as earned.
    auto* reason = dynamic_cast<corvane::String*>(added->source);
    if (reason != nullptr && corvane::String::op_Equality(reason, corvane::String::New(CoinPackOffer::kGrantReason)))
        return;
    EarnedKind1 += added->amount;
}

void PlayerStatistics::OnPurchaseSucceeded(PurchaseRecord*)
{
    // At level 6 this asks for 7, which keeps 6 and renews LastLevelBound, putting off the fall in
    // OnClockSynced. LastLevelUp is stamped in either case.
    SetBuyerLevel(BuyerLevel + 1);
    LastLevelUp = ServerClock::get_Now();
}

void PlayerStatistics::OnClockSynced()
{
    PlayerProgress* progress = get_Progress();
    if (progress == nullptr || !progress->get_IdFlags()->Contains(kLevelFallFlag))
        return;
    // Total days carry a fraction, so 13.9 days are not enough. At level 0 the request for -1 is
    // clamped back to 0 and stamps the time anew.
    if ((ServerClock::get_Now() - LastLevelBound).get_TotalDays() >= kLevelFallDays)
        SetBuyerLevel(BuyerLevel - 1);
}

void PlayerStatistics::OnGoingAway(bool)
{
    // A quit while paused ends the span that the pause already counted.
    const System::DateTime spanStart = SessionClock::GetSpanStart();
    if (spanStart == countedSpanStart)
        return;
    AddPlaySeconds(SessionClock::GetCurrentSpan().get_TotalSeconds());
    // From here GetTotalPlayTime leaves this span out, and a second call within the same span
    // returns early. The mark must follow the addition, never stand without it.
    countedSpanStart = spanStart;
    Write();
}

void PlayerStatistics::Activate()
{
    // A second start keeps one subscription of each.
    Shutdown();
    // Handlers are named as text with their argument count, so renaming a method means changing
    // its string here and its entry in the class definition below.
    mainCurrencyHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<CurrencyAmountHandler>(), this, "OnMainCurrencyAdded", 1);
    accountHandler = EventSubscription::HandlerOf(corvane::ClassOf<CurrencyAddedHandler>(), this, "OnAccountAdded", 1);
    purchaseHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<PurchaseRecordHandler>(), this, "OnPurchaseSucceeded", 1);
    clockHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnClockSynced", 0);
    goingAwayHandler = EventSubscription::HandlerOf(corvane::ClassOf<GoingAwayHandler>(), this, "OnGoingAway", 1);
    EventSubscription::Connect(Currency::AmountAdded, mainCurrencyHandler);
    EventSubscription::Connect(CurrencyAccount::Added, accountHandler);
    EventSubscription::Connect(PurchaseFlow::Succeeded, purchaseHandler);
    EventSubscription::Connect(ServerClock::Synced, clockHandler);
    EventSubscription::Connect(SessionClock::GoingAway, goingAwayHandler);
}

// Disconnects the very delegates that Activate stored. It also runs before the first subscription,
// when the handler fields are still null.
void PlayerStatistics::Shutdown()
{
    EventSubscription::Disconnect(Currency::AmountAdded, mainCurrencyHandler);
    EventSubscription::Disconnect(CurrencyAccount::Added, accountHandler);
    EventSubscription::Disconnect(PurchaseFlow::Succeeded, purchaseHandler);
    EventSubscription::Disconnect(ServerClock::Synced, clockHandler);
    EventSubscription::Disconnect(SessionClock::GoingAway, goingAwayHandler);
}

// The five methods that Activate names as text are listed here. countedSpanStart is not, and it is
// absent from PersistedFields too: it has meaning only within the running session.
CORVANE_DEFINE_CLASS(
    PlayerStatistics, GameAssembly, "", "PlayerStatistics", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(TapCount, corvane::kFieldPublic), CORVANE_FIELD(PurchasedKind0, corvane::kFieldPublic),
    CORVANE_FIELD(PurchasedKind4, corvane::kFieldPublic), CORVANE_FIELD(PlaySeconds, corvane::kFieldPublic),
    CORVANE_FIELD(EarnedMain, corvane::kFieldPublic), CORVANE_FIELD(EarnedKind1, corvane::kFieldPublic),
    CORVANE_FIELD(FirstStart, corvane::kFieldPublic), CORVANE_FIELD(BuyerLevel, corvane::kFieldPublic),
    CORVANE_FIELD(LastLevelUp, corvane::kFieldPublic), CORVANE_FIELD(LastLevelBound, corvane::kFieldPublic),
    CORVANE_FIELD(SocialDone, corvane::kFieldPrivate), CORVANE_FIELD(mainCurrencyHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(accountHandler, corvane::kFieldPrivate), CORVANE_FIELD(purchaseHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(clockHandler, corvane::kFieldPrivate), CORVANE_FIELD(goingAwayHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(CountTap), CORVANE_METHOD(OnMainCurrencyAdded), CORVANE_METHOD(OnAccountAdded),
    CORVANE_METHOD(OnPurchaseSucceeded), CORVANE_METHOD(OnClockSynced), CORVANE_METHOD(OnGoingAway),
    CORVANE_METHOD(AreAllSocialDone))
