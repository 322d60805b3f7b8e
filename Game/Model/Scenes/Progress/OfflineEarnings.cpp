/*
 * Turns time away from the game into a coin offer that waits to be collected. Initialise hooks the
 * focus and going-away events; a return to the game runs Compute, which works out the offer, saves
 * it and raises Ready. SetDoubled may double it, and Collect hands it out, clears it, saves and
 * raises Collected. The pending amount, the away seconds and the doubling are stored, while
 * whether an offer is available is decided anew by Compute.
 */
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/DateTime.h"

#include <algorithm>
#include <cmath>

using corvane::Required;

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* Short(double x)
{
    return NumberFormat::FormatShort(Text(NumberFormat::kDecimalsFormat), x);
}

// A stored amount that is negative or no finite number is repaired to zero.
double StoredAmount(double x)
{
    return std::isfinite(x) && x > 0.0 ? x : 0.0;
}

// Finds the method by name and parameter count, so every handler must be registered in the class
// definition.
template<class Event>
System::MulticastDelegate* Handler(corvane::Object* target, const char* method, int32_t arguments)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), target,
                                          *corvane::ClassOf<OfflineEarnings>().FindMethod(method, arguments));
}
}

CollectedEarnings* CollectedEarnings::New(double amount, System::TimeSpan awayTime, bool doubled)
{
    auto* earnings = static_cast<CollectedEarnings*>(corvane::NewObject(corvane::ClassOf<CollectedEarnings>()));
    earnings->amount = amount;
    earnings->awayTime = awayTime;
    earnings->doubled = doubled;
    return earnings;
}

void EarningsCollectedHandler::Invoke(CollectedEarnings* earnings)
{
    void* arguments[] = {earnings};
    MulticastDelegate::Invoke(arguments);
}

OfflineEarningsRecord* OfflineEarningsRecord::New(double pending, double totalAwaySeconds, bool doubled)
{
    auto* record = static_cast<OfflineEarningsRecord*>(corvane::NewObject(corvane::ClassOf<OfflineEarningsRecord>()));
    record->pending = pending;
    record->totalAwaySeconds = totalAwaySeconds;
    record->doubled = doubled;
    return record;
}

// The pending amount is kept undoubled and the factor applied on reading, so 150 pending reads as
// 300 once doubled. Until Compute has made an offer the answer is 0, even with an amount loaded.
double OfflineEarnings::get_Amount()
{
    return available ? pending * (doubled ? 2.0 : 1.0) : 0.0;
}

// A negative time away counts as 0.
double OfflineEarnings::AwaySeconds(System::TimeSpan away)
{
    return std::max(0.0, away.get_TotalSeconds());
}

// Adds the new earnings to an uncollected offer. With 50 carried and 120.7 earned the total is
// 170; if that is enough to offer and the coin unit is 200, the offer is raised to 200 and then
// rounded to coins.
void OfflineEarnings::Compute()
{
    System::DateTime from;
    System::DateTime to;
    const double away = AwaySeconds(SessionClock::GetAwayTime(from, to));
    PlayerProgress& progress = Required(get_Progress());
    const double minimum = Required(Required(GameData::get_Instance()).tuningTable).GetValueAt(kMinimumAwayRow);
    const double carried = std::max(0.0, pending);
    // A short absence ends here only when less than one coin is pending; a larger uncollected
    // offer goes on to be offered again. This way out neither saves nor raises Ready.
    if (away < minimum && pending < 1.0)
    {
        available = false;
        pending = 0.0;
        awayTime = System::TimeSpan::get_Zero();
        return;
    }
    const double earned = Required(progress.get_Heroes()).GetCoinsBetween(from, to);
    // Only whole coins count, so a fraction earned is dropped.
    const double total = carried + std::floor(earned);
    Currency& coins = Required(Required(progress.get_Wallet()).get_Coins());
    const double unit = std::max(coins.get_Unit(), 0.0);
    // The total is judged before it is raised to one unit. A total below the limit leaves the
    // offer at 0, so small earnings are not carried over to the next absence.
    available = total >= std::max(unit * kUnitShare, kSmallestOffer);
    double offer = 0.0;
    if (available)
    {
        // An offer worth less than one coin unit is raised to one unit.
        offer = coins.RoundToCoins(std::max(total, unit));
        // The pending amount is still the old one here, so the log has to come before the
        // assignment below.
        GameLog::Info(corvane::String::Concat(corvane::String::Concat(Text(kOfferLogBefore), Short(offer)),
                                              corvane::String::Concat(Text(kOfferLogMiddle), Short(pending))));
    }
    pending = offer;
    // The time covers every absence behind the offer: 3600 seconds from before plus 1800 now show
    // as an hour and a half.
    totalAwaySeconds += away;
    awayTime = System::TimeSpan::FromSeconds(totalAwaySeconds);
    // Saved before Ready is raised, so the offer is already handed on for storing when listeners
    // react.
    Save();
    if (available && Ready != nullptr)
        Ready->Invoke();
}

// Takes effect once per offer and only while there is one. It does not save; the flag is stored
// with the next save, such as the one in OnGoingAway.
void OfflineEarnings::SetDoubled()
{
    if (available && !doubled)
        doubled = true;
}

// Clears the offer as it hands it out, so a second call answers false with an amount of 0. The
// wallet is not touched here: the amount goes to the caller and to the Collected listeners.
bool OfflineEarnings::Collect(double& amount)
{
    if (!available)
    {
        amount = 0.0;
        Reset();
        return false;
    }
    amount = pending * (doubled ? 2.0 : 1.0);
    // Must be made before Reset, which clears the away time and the doubling it copies.
    CollectedEarnings* earnings = CollectedEarnings::New(amount, awayTime, doubled);
    Reset();
    // The cleared state is saved before listeners hear of the collection, so what gets stored no
    // longer holds the offer they are paid for.
    Save();
    if (Collected != nullptr)
        Collected->Invoke(earnings);
    return true;
}

// Leaves totalAwaySeconds alone; OnGoingAway later sets it from the away time cleared here.
void OfflineEarnings::Reset()
{
    available = false;
    pending = 0.0;
    doubled = false;
    awayTime = System::TimeSpan::get_Zero();
}

double OfflineEarnings::get_TimeBonus()
{
    PlayerProgress& progress = Required(get_Progress());
    // The stat is a multiplier and only the part above 1 is the bonus: 1.25 gives 0.25, and 1 or
    // less gives 0.
    return std::max(0.0, static_cast<double>(Required(progress.get_Stats()).GetStat(kTimeBonusStat)) - 1.0);
}

double OfflineEarnings::get_PurchaseBonus()
{
    // The count is held between 0 and the most that are counted, which also caps the bonus.
    const int32_t purchases = std::clamp(PurchaseFlow::GetPurchaseCount(get_Progress()), 0, kMostPurchasesCounted);
    return purchases * kBonusPerPurchase;
}

void OfflineEarnings::Write()
{
    RequireStore()->Set<OfflineEarningsRecord*>(Text(kKey),
                                                OfflineEarningsRecord::New(pending, totalAwaySeconds, doubled));
}

// Without a record everything starts from zero. A loaded amount is not yet on offer: Compute
// carries it over and decides whether it is available.
void OfflineEarnings::Load()
{
    OfflineEarningsRecord* record = RequireStore()->Get<OfflineEarningsRecord*>(Text(kKey), nullptr);
    pending = record != nullptr ? StoredAmount(record->pending) : 0.0;
    totalAwaySeconds = record != nullptr ? StoredAmount(record->totalAwaySeconds) : 0.0;
    doubled = record != nullptr && record->doubled;
}

void OfflineEarnings::Delete()
{
    RequireStore()->DeleteKey<OfflineEarningsRecord*>(Text(kKey));
    Reset();
}

void OfflineEarnings::Initialise()
{
    // The progress raises FocusChanged on every activation, with whether the game came back from
    // the background and the time it was away; the clock raises GoingAway on pause and on quit.
    activatedHandler = Handler<FocusChangedHandler>(this, "OnActivated", 2);
    goingAwayHandler = Handler<GoingAwayHandler>(this, "OnGoingAway", 1);
    PlayerProgress::FocusChanged = static_cast<FocusChangedHandler*>(
        System::MulticastDelegate::Combine(PlayerProgress::FocusChanged, activatedHandler));
    SessionClock::GoingAway =
        static_cast<GoingAwayHandler*>(System::MulticastDelegate::Combine(SessionClock::GoingAway, goingAwayHandler));
}

// Both events are static and hold this object through its handlers, so without this they would go
// on calling it.
void OfflineEarnings::Release()
{
    PlayerProgress::FocusChanged = static_cast<FocusChangedHandler*>(
        System::MulticastDelegate::Remove(PlayerProgress::FocusChanged, activatedHandler));
    SessionClock::GoingAway =
        static_cast<GoingAwayHandler*>(System::MulticastDelegate::Remove(SessionClock::GoingAway, goingAwayHandler));
}

// The time passed in is not used, as Compute asks the clock for the absence itself.
void OfflineEarnings::OnActivated(bool focus, double)
{
    // The progress tells of lost focus too (a pause, the quit): computing then would count the
    // same absence, and pay its coins, a second time.
    if (focus)
        Compute();
}

void OfflineEarnings::OnGoingAway(bool)
{
    // Brings the stored seconds back in line with the offer. After a collection the away time is
    // zero, so the next absence counts from 0; with an offer still waiting, its time is kept and
    // added to.
    totalAwaySeconds = awayTime.get_TotalSeconds();
    Save();
}

// OnActivated and OnGoingAway are looked up by name in Initialise, so their entries here must
// match the methods.
CORVANE_DEFINE_CLASS(CollectedEarnings, GameAssembly, "", "CollectedEarnings", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(awayTime, corvane::kFieldPublic),
                     CORVANE_FIELD(doubled, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EarningsCollectedHandler, GameAssembly, "", "EarningsCollectedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CollectedEarnings*)>("Invoke"))
CORVANE_DEFINE_CLASS(OfflineEarningsRecord, GameAssembly, "", "OfflineEarningsRecord",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(pending, corvane::kFieldPublic),
                     CORVANE_FIELD(totalAwaySeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(doubled, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(OfflineEarnings, GameAssembly, "", "OfflineEarnings", corvane::kClassPublic,
                     CORVANE_FIELD(pending, corvane::kFieldPrivate),
                     CORVANE_FIELD(totalAwaySeconds, corvane::kFieldPrivate),
                     CORVANE_FIELD(available, corvane::kFieldPrivate), CORVANE_FIELD(doubled, corvane::kFieldPrivate),
                     CORVANE_FIELD(awayTime, corvane::kFieldPrivate),
                     CORVANE_FIELD(activatedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(goingAwayHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Ready, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Collected, corvane::kFieldPublic), CORVANE_METHOD(get_Amount),
                     CORVANE_METHOD(get_Available), CORVANE_METHOD(set_Available), CORVANE_METHOD(get_Doubled),
                     CORVANE_METHOD(set_Doubled), CORVANE_METHOD(get_AwayTime), CORVANE_METHOD(set_AwayTime),
                     CORVANE_METHOD(Compute), CORVANE_METHOD(SetDoubled), CORVANE_METHOD(get_TimeBonus),
                     CORVANE_METHOD(get_PurchaseBonus), CORVANE_METHOD(OnActivated), CORVANE_METHOD(OnGoingAway))
