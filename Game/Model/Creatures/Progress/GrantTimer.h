#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

namespace System
{
class Action;
}

// The running state of a periodic grant: when its current period started and the total banked
// from earlier periods. A record that never started holds the minimum date. Every change is
// announced on Changed.
class GrantTimer : public corvane::Object
{
    CORVANE_CLASS(GrantTimer, corvane::Object)

public:
    static GrantTimer* New();

    bool get_HasStarted() { return startTime.get_Ticks() != System::DateTime::get_MinValue().get_Ticks(); }
    System::DateTime get_StartTime() { return startTime; }
    int32_t get_Total() { return total; }
    // Hands out the banked total, empties it and restarts carryMinutes before now.
    int32_t TakeTotal(int32_t carryMinutes);
    // Adds the amount to the banked total and restarts the time already spent in the period before now.
    void Bank(int32_t amount, System::TimeSpan spentInPeriod);

    System::Action* Changed = nullptr;
    System::DateTime startTime = System::DateTime::get_MinValue();
    int32_t total = 0;

private:
    void RaiseChanged();
};
