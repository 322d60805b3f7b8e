#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

namespace System
{
class Action;
}

// What one collection of offline earnings paid: the coins (doubled already when the offer was),
// the time away they were earned in, and whether the offer was doubled.
class CollectedEarnings : public corvane::Object
{
    CORVANE_CLASS(CollectedEarnings, corvane::Object)

    static CollectedEarnings* New(double amount, System::TimeSpan awayTime, bool doubled);

    double amount = 0.0;
    System::TimeSpan awayTime{};
    bool doubled = false;
};

// Takes (what was collected).
class EarningsCollectedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(EarningsCollectedHandler, System::MulticastDelegate)
    void Invoke(CollectedEarnings* earnings);
};

// The stored form of the offline earnings: whether an offer is available and its display time
// are worked out again when the game comes back.
class OfflineEarningsRecord : public corvane::Object
{
    CORVANE_CLASS(OfflineEarningsRecord, corvane::Object)

    static OfflineEarningsRecord* New(double pending, double totalAwaySeconds, bool doubled);
    static auto PersistedFields()
    {
        return std::tuple{Persist("pending", &OfflineEarningsRecord::pending),
                          Persist("totalAwaySeconds", &OfflineEarningsRecord::totalAwaySeconds),
                          Persist("doubled", &OfflineEarningsRecord::doubled)};
    }

    double pending = 0.0;
    double totalAwaySeconds = 0.0;
    bool doubled = false;
};

// The coins the heroes earned while the game was away. When the game comes back the earnings
// between leaving and returning are added to what was still waiting, and the sum is offered once
// it is worth at least one percent of the current coin unit (and at least one coin). The offer can
// be doubled once and is collected by the welcome-back screen; an offer not collected is carried
// into the next absence. Kept in the device's local store.
class OfflineEarnings : public FeatureModel
{
    CORVANE_CLASS(OfflineEarnings, FeatureModel)

    // The offer (doubled when it was), or 0 while nothing is on offer.
    double get_Amount();
    bool get_Available() { return available; }
    void set_Available(bool value) { available = value; }
    bool get_Doubled() { return doubled; }
    void set_Doubled(bool value) { doubled = value; }
    System::TimeSpan get_AwayTime() { return awayTime; }
    void set_AwayTime(System::TimeSpan value) { awayTime = value; }

    // Works the offer out again from the last absence, saves, and raises Ready when there is one.
    void Compute();
    // Doubles an available offer once.
    void SetDoubled();
    // Hands out the offer, saves and raises Collected; without an offer the amount is 0, the state
    // is reset and the answer is false. The caller adds the coins to the wallet.
    bool Collect(double& amount);
    // No offer; the accumulated away seconds stay until the next pause takes them from awayTime.
    void Reset() override;
    // The extra share the player's time stat gives the offer (0 at the stat's neutral 1.0).
    double get_TimeBonus();
    // The extra share the player's purchases give the offer: a tenth for each, at most 50 counted.
    double get_PurchaseBonus();

    void Write() override;
    // Stored values below zero, and values that are no finite number, read as zero.
    void Load() override;
    void Delete() override;
    // Runs Compute when the application comes back, and keeps the away time when it goes away;
    // Release drops both handlers.
    void Initialise() override;
    void Release() override;

    void OnActivated(bool fromBackground, double offlineSeconds);
    void OnGoingAway(bool paused);

    static constexpr char kKey[] = "offlineEarnings";
    // The row of the tuning values that holds the shortest absence worth an offer, in seconds.
    static constexpr int32_t kMinimumAwayRow = 45;
    static constexpr int32_t kTimeBonusStat = 46;
    static constexpr int32_t kMostPurchasesCounted = 50;
    static constexpr double kBonusPerPurchase = 0.1;
    // An offer must be worth this share of the coin unit, and at least kSmallestOffer coins.
    static constexpr double kUnitShare = 0.01;
    static constexpr double kSmallestOffer = 1.0;
    static constexpr char kOfferLogBefore[] = "Offline earnings on offer: ";
    static constexpr char kOfferLogMiddle[] = " coins, pending before: ";

    static inline System::Action* Ready = nullptr;
    static inline EarningsCollectedHandler* Collected = nullptr;

    double pending = 0.0;
    double totalAwaySeconds = 0.0;
    bool available = false;
    bool doubled = false;
    System::TimeSpan awayTime{};
    System::MulticastDelegate* activatedHandler = nullptr;
    System::MulticastDelegate* goingAwayHandler = nullptr;

private:
    // The seconds of an absence; a clock turned back counts as no time away.
    static double AwaySeconds(System::TimeSpan away);
};
