#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

class CollectedEarnings;
class PlayerStats;
class StatModifier;
class TapHit;
namespace System
{
class Action;
class MulticastDelegate;
}

// A process-wide gauge of 0 to 15 units that fills with playing time, one unit a second, while the
// player does not tap quickly: two taps less than 2 seconds apart empty it, and so does any stat
// modifier that starts; collecting offline earnings fills it at once. While it is full the player
// stats multiply stat 8 by stat 43 and stat 40 by stat 42. Nothing of it is saved.
class ChargeMeter : public corvane::Object
{
    CORVANE_CLASS(ChargeMeter, corvane::Object)

public:
    static float get_Value() { return value; }
    static void set_Value(float units) { value = units; }
    static float get_Fraction();
    static bool get_IsFull() { return get_Fraction() >= 1.0f; }
    // Raises Filled when the amount makes the meter full.
    static void Add(float amount);
    // Full at once; Filled unless it was full already. The record is not read.
    static void Fill(CollectedEarnings* record);
    // Empty; Emptied every time, also when it was empty.
    static void Reset();
    // A tap less than 2 seconds (UTC) after the one before empties the meter.
    static void OnTap(TapHit* hit);
    static void OnModifierStarted(StatModifier*) { Reset(); }
    // The factor the meter gives the stat of these stats: stat 43 for stat 8 and stat 42 for stat
    // 40 while it is full, 1 otherwise and for every other stat.
    static float StatFactor(int32_t statId, PlayerStats* stats);

    // Empty, no tap yet, and listening to the frame tick, the taps, the modifier starts and the
    // offline earnings' collection. A second call listens anew instead of twice.
    static void Initialize();
    static void SubscribeTapEvents();
    // Leaves every event the meter listens to.
    static void Unsubscribe();

    static constexpr float kFullValue = 15.0f;
    static constexpr double kQuickTapSeconds = 2.0;

    static inline System::Action* filled = nullptr;
    static inline System::Action* emptied = nullptr;
    static inline System::DateTime lastTapTime{};
    static inline float value = 0.0f;

    static inline System::MulticastDelegate* tickHandler = nullptr;
    static inline System::MulticastDelegate* tapHandler = nullptr;
    static inline System::MulticastDelegate* modifierHandler = nullptr;
    static inline System::MulticastDelegate* collectedHandler = nullptr;
};
