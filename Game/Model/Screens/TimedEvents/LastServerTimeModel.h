#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"

namespace System
{
class MulticastDelegate;
}

// The latest server time the game has seen, kept for the process and across restarts. It never
// moves backwards: a stored time older than one learned since the start is not taken.
class LastServerTimeModel : public FeatureModel
{
    CORVANE_CLASS(LastServerTimeModel, FeatureModel)

public:
    static System::DateTime get_Value() { return value; }
    static void set_Value(System::DateTime time) { value = time; }
    // Takes the server clock's now once it knows the server's time.
    static void UpdateFromClock();

    void Write() override;
    void Load() override;
    void Delete() override;
    // Hears the server clock's synchronisation while initialised.
    void Initialise() override;
    void Release() override;

    static constexpr char kStorageKey[] = "lastServerTime";
    static inline System::DateTime value = System::DateTime::get_MinValue();

private:
    System::MulticastDelegate* syncedHandler = nullptr;
};
