#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

class CurrencyAddedEvent;
class PurchaseRecord;

// What the player did over the whole life of the save: taps, currency bought and earned, play
// time, the first start, a buyer level raised by purchases, and the social actions done.
class PlayerStatistics : public FeatureModel
{
    CORVANE_CLASS(PlayerStatistics, FeatureModel)

public:
    using SocialDoneMap = StoredDictionary<int32_t, int32_t>;

    // Every counter 0, the first start now, buyer level 2, no level change yet.
    void Clear();
    // The start of the game clock's current span once there is one, else UTC now.
    static System::DateTime NowForStart();
    // Takes a stored copy's values; a copy without a bound stamp starts again at buyer level 2 and
    // one without a first start takes now.
    void CopyFrom(PlayerStatistics* stored);
    void CountTap() { ++TapCount; }
    int32_t get_TapCount() { return TapCount; }
    // Kinds 0 and 4 only, and only a positive amount; saved after an addition.
    void AddPurchase(int32_t kind, int32_t ignored, double amount);
    void AddPlaySeconds(double seconds);
    // The play time of earlier spans and of the current one; a span already counted (the game is
    // away) is not counted twice.
    System::TimeSpan GetTotalPlayTime();
    // Zero while the first start lies ahead (a clock set back).
    System::TimeSpan GetTimeSinceFirstStart();
    // Clamped to 0..6; a level held at a bound stamps LastLevelBound with the backend's now.
    void SetBuyerLevel(int32_t level);
    bool IsSocialDone(int32_t kind);
    void MarkSocialDone(int32_t kind);
    // Every social action kind is done.
    bool AreAllSocialDone();
    void OnMainCurrencyAdded(double amount);
    // Adds of the kind-1 account count as earned, but for the store's pack grants: bought
    // currency is counted apart, as a purchase.
    void OnAccountAdded(CurrencyAddedEvent* added);
    // A real-money purchase raises the buyer level by one.
    void OnPurchaseSucceeded(PurchaseRecord* record);
    // Once the backend's time is known, a level held at a bound for a fortnight falls by one for
    // a player flagged for it.
    void OnClockSynced();
    // The game clock's span ends when the game goes away: its play time is added, once, and
    // written with the statistics before the stores are saved.
    void OnGoingAway(bool paused);
    // The taps and the two kinds bought, for the logs.
    corvane::String* ToString();

    void Write() override;
    void Load() override;
    // Wipes the stored statistics: a new game starts now.
    void Delete() override;
    void Reset() override { Clear(); }
    void Activate() override;
    void Shutdown() override;

    static constexpr char kStoreKey[] = "playerStatistics";
    static constexpr char kSocialDoneKey[] = "socialDone";
    static constexpr char kSummaryFormat[] = "Taps {0}, bought {1} and {2}";
    static constexpr int32_t kDefaultBuyerLevel = 2;
    static constexpr int32_t kHighestBuyerLevel = 6;
    static constexpr int32_t kEarnedAccountKind = 1;
    // The id flag that lets the buyer level fall after a fortnight at a bound.
    static constexpr int32_t kLevelFallFlag = 16;
    static constexpr double kLevelFallDays = 14.0;

    static auto PersistedFields()
    {
        using S = PlayerStatistics;
        return std::tuple{Persist("TapCount", &S::TapCount),
                          Persist("PurchasedKind0", &S::PurchasedKind0),
                          Persist("PurchasedKind4", &S::PurchasedKind4),
                          Persist("PlaySeconds", &S::PlaySeconds),
                          Persist("EarnedMain", &S::EarnedMain),
                          Persist("EarnedKind1", &S::EarnedKind1),
                          Persist("FirstStart", &S::FirstStart),
                          Persist("BuyerLevel", &S::BuyerLevel),
                          Persist("LastLevelUp", &S::LastLevelUp),
                          Persist("LastLevelBound", &S::LastLevelBound)};
    }

    int32_t TapCount = 0;
    double PurchasedKind0 = 0.0;
    double PurchasedKind4 = 0.0;
    double PlaySeconds = 0.0;
    double EarnedMain = 0.0;
    double EarnedKind1 = 0.0;
    System::DateTime FirstStart{};
    int32_t BuyerLevel = kDefaultBuyerLevel;
    System::DateTime LastLevelUp{};
    System::DateTime LastLevelBound{};
    SocialDoneMap* SocialDone = nullptr;
    System::MulticastDelegate* mainCurrencyHandler = nullptr;
    System::MulticastDelegate* accountHandler = nullptr;
    System::MulticastDelegate* purchaseHandler = nullptr;
    System::MulticastDelegate* clockHandler = nullptr;
    System::MulticastDelegate* goingAwayHandler = nullptr;
    // The start of the last span whose play time was added; not stored.
    System::DateTime countedSpanStart{};
};
// The progress's timed-state model is the player statistics.
using TimedStateModel = PlayerStatistics;
