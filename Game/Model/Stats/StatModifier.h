#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class StatModifier;

// What a timed modifier does: the stat it changes, by how much, whether the value is added (or
// multiplied), how long it is in force and how long its cooldown runs from its start.
class StatModifierDefinition : public corvane::Object
{
    CORVANE_CLASS(StatModifierDefinition, corvane::Object)

    static StatModifierDefinition* New(int32_t id, int32_t statId, float value, bool additive,
                                       System::TimeSpan duration, System::TimeSpan cooldown = System::TimeSpan{});

    int32_t id = 0;
    int32_t statId = 0;
    float value = 1.0f;
    bool additive = false;
    System::TimeSpan duration{};
    System::TimeSpan cooldown{};
};

// Takes (the modifier that started).
class StatModifierStarted : public System::MulticastDelegate
{
    CORVANE_CLASS(StatModifierStarted, System::MulticastDelegate)
    void Invoke(StatModifier* modifier);
};

// Where a modifier's time stands: in force, cooling down, or neither.
enum class StatModifierPhase : int32_t
{
    Idle = 0,
    Active = 1,
    Cooldown = 2,
};
CORVANE_DECLARE_ENUM(StatModifierPhase)

// A timed change of one stat, in force from its start for its definition's duration on the game
// clock.
class StatModifier : public corvane::Object
{
    CORVANE_CLASS(StatModifier, corvane::Object)

    static StatModifier* New(StatModifierDefinition* definition);

    // In force: started, and its duration not yet over.
    bool get_IsActive();
    // Starts it now, unless it is in force already; raises Started when it starts.
    bool Start();
    // When in force, moves the start back so that its time is over now.
    void EndNow();
    // Elapsed = now - start: Active with the rest of the duration while elapsed is within it, else
    // Cooldown with the rest of the cooldown while elapsed is within that, else Idle with zero.
    StatModifierPhase GetPhase(System::TimeSpan* remaining);
    float get_Value();
    int32_t get_DefinitionId();
    StatModifierDefinition* get_Definition() { return definition; }
    System::DateTime get_StartTime() { return startTime; }
    void set_StartTime(System::DateTime value) { startTime = value; }

    static inline StatModifierStarted* Started = nullptr;

    StatModifierDefinition* definition = nullptr;
    System::DateTime startTime{};

    // The value as a whole number (half to even): the amount the stat texts show.
    int32_t get_Total();
};
